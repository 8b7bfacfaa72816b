#pragma once
// The pictures of the content's sprites, drawn from the content itself when the window first
// shows them: a car model's side ("Lobby/Car<i>", and "icon<i>" on the race's player panels)
// from its race car template, in the paint the sprite carries (else the template's own), a
// track ("Lobby/Track<i>") from above as its race scene lays it out, the name plate's
// stand-in for a player's own picture ("Avatars/Default"), the padlock of what is locked
// ("Garage/Lock") and the weapons of the HUD ("Weapons/*"). Other names have no picture.

#include <optional>
#include <string>

#include "engine/ContentLibrary.h"
#include "front/SpritePictures.h"
#include "platform/ComponentRegistry.h"

namespace chicane::app {

class SpriteArt : public front::SpritePictures {
 public:
  // Both outlive this.
  SpriteArt(const ContentLibrary& content, const ComponentRegistry& registry) : content_(content), registry_(registry) {}

  [[nodiscard]] std::optional<front::SpritePixels> Draw(const Sprite& sprite) override;

 private:
  [[nodiscard]] std::optional<front::SpritePixels> Car(int model, std::optional<CarPaint> paint, int width,
                                                       int height) const;
  [[nodiscard]] std::optional<front::SpritePixels> Track(int track) const;

  const ContentLibrary& content_;
  const ComponentRegistry& registry_;
};

}  // namespace chicane::app
