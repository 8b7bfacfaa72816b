#pragma once
// A full-screen overlay that fades a colour over the view or away from it, for the steps
// between two views of one scene. Each fade advances one step per frame, over the length
// asked; a new fade replaces the one running.
//
// Out: the overlay shows in the colour at alpha 0 and rises to 1; one second after it is
// opaque it hides, by which time the view behind it has changed. In: the overlay shows in the
// colour, opaque, and falls to alpha 0, then hides; it waits while the scene has been loaded
// for less than kSettleSeconds, so a fade-in at a scene's start is not spent on its loading.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Image.h"
#include "platform/Math.h"

namespace chicane {

enum class FadeDirection : std::uint8_t {
  Out,  // the overlay comes up over the view
  In,   // the overlay goes away, uncovering the view
};

class OverlayFader : public Component {
 public:
  static constexpr float kHoldAfterOutSeconds = 1;
  static constexpr double kSettleSeconds = 0.8;

  Image* overlay = nullptr;  // on its own object, hidden while no fade shows it

  static void Fields(auto& f) { f.Field("overlay", &OverlayFader::overlay); }

  // The colour's own alpha is not used: the direction decides where the alpha starts.
  void Fade(Color colour, float seconds, FadeDirection direction);

  // The overlay shows now.
  [[nodiscard]] bool Showing() const;

 private:
  Routine FadeOut(Color colour, float seconds);
  Routine FadeIn(Color colour, float seconds);
  void Show(Color colour, float alpha);
  void Hide();
};

}  // namespace chicane
