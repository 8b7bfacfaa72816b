#pragma once
// A person's keyboard and mouse as the Device's virtual input and as taps on its interface.
//
// Keys: arrows or WASD drive the axes "Horizontal" (left −1, right +1) and "Vertical" (up +1,
// down −1); space holds the button "Handbrake", R the button "Fire3" (right the car), Escape
// the button "Escape" (the back key); for the armed cars F holds "Fire1", 1, 2 and 3 choose
// the weapons "Weapon1" to "Weapon3" and Q "WeaponChange" steps to the next. A click — press and release over the same control —
// presses a button, flips a toggle, or starts typing into an input field: typed text goes
// into the field, Backspace takes a character back, Enter or a click elsewhere finishes the
// edit (the field's end-edit bindings run), Escape drops it. While typing, keys drive nothing.

#include <SDL2/SDL_events.h>

#include <array>
#include <string>

#include "front/UiPainter.h"
#include "platform/Ref.h"

namespace chicane {
class Component;
class Input;
}  // namespace chicane

namespace chicane::front {

class UiLayout;

class PlayerControls {
 public:
  // `layout` is the interface as the person last saw it; `pixelsPerPoint` turns mouse
  // positions into its pixels.
  void Handle(const SDL_Event& event, const UiLayout& layout, float pixelsPerPoint, Input& input);
  // What is being typed; a field that ended with its scene is let go.
  [[nodiscard]] TextEditing editing() const;
  // Every key let go, as when the window loses the keyboard.
  void ReleaseAll(Input& input);

 private:
  void Key(SDL_Keycode key, bool down, Input& input);
  void EditKey(SDL_Keycode key);
  void Click(Component* control);
  void FinishEditing();

  struct ButtonKey {
    SDL_Keycode key;
    const char* button;
  };
  static constexpr std::array<ButtonKey, 8> kButtonKeys{{{SDLK_SPACE, "Handbrake"},
                                                         {SDLK_r, "Fire3"},
                                                         {SDLK_ESCAPE, "Escape"},
                                                         {SDLK_f, "Fire1"},
                                                         {SDLK_1, "Weapon1"},
                                                         {SDLK_2, "Weapon2"},
                                                         {SDLK_3, "Weapon3"},
                                                         {SDLK_q, "WeaponChange"}}};

  bool left_ = false, right_ = false, up_ = false, down_ = false;
  std::array<bool, kButtonKeys.size()> buttonsHeld_{};
  Ref<Component> pressed_;
  Ref<InputField> typingInto_;
  std::string typed_;
};

}  // namespace chicane::front
