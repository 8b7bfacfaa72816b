/*
 * Turns SDL events into input state and interface clicks, with `typingInto_` deciding where the
 * keyboard goes. While it refers to a live field, key presses and text events edit `typed_`;
 * otherwise keys reach `Key`, which sets axes and buttons on the Input. A click is remembered in
 * `pressed_` at button down and carried out at button up if the same control is under the pointer.
 * An edit works on a copy of the field's text, which goes back to the field through
 * `FinishEditing`.
 */
#include "front/PlayerControls.h"

#include "front/UiLayout.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Toggle.h"

namespace chicane::front {

namespace {

// Passes on changes only, so releasing a button that is not held, as `ReleaseAll` may do, sends
// nothing.
void SetButton(Input& input, const char* name, bool& held, bool down) {
  if (held == down) return;
  held = down;
  down ? input.PressButton(name) : input.ReleaseButton(name);
}

// Drops the last character of UTF-8 text, with all of its bytes.
void PopCharacter(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    // UTF-8 continuation bytes have the form 10xxxxxx, so popping goes on until a lead or ASCII
    // byte is gone: in "é" (C3 A9), A9 continues the loop and C3 ends it.
    if ((byte & 0xC0) != 0x80) break;
  }
}

}  // namespace

TextEditing PlayerControls::editing() const {
  if (InputField* field = typingInto_.get()) return {field, typed_};
  return {};
}

void PlayerControls::Handle(const SDL_Event& event, const UiLayout& layout, float pixelsPerPoint, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      if (typingInto_.get()) {
        // Repeats are let through here, so a held Backspace keeps deleting.
        if (down) EditKey(event.key.keysym.sym);
        return;
      }
      if (!event.key.repeat) Key(event.key.keysym.sym, down, input);
      return;
    }
    case SDL_TEXTINPUT:
      if (typingInto_.get()) typed_ += event.text.text;
      return;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        pressed_ = layout.ControlAt(static_cast<float>(event.button.x) * pixelsPerPoint,
                                    static_cast<float>(event.button.y) * pixelsPerPoint);
      }
      return;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        Component* under = layout.ControlAt(static_cast<float>(event.button.x) * pixelsPerPoint,
                                            static_cast<float>(event.button.y) * pixelsPerPoint);
        Component* pressed = pressed_.get();
        pressed_ = nullptr;
        // This comes before the click, because clicking another field overwrites `typed_` and
        // would lose the edit.
        if (typingInto_.get() && under != typingInto_.get()) FinishEditing();
        if (under && under == pressed) Click(under);
      }
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
      return;
    default:
      return;
  }
}

void PlayerControls::Key(SDL_Keycode key, bool down, Input& input) {
  switch (key) {
    case SDLK_LEFT: case SDLK_a: left_ = down; break;
    case SDLK_RIGHT: case SDLK_d: right_ = down; break;
    case SDLK_UP: case SDLK_w: up_ = down; break;
    case SDLK_DOWN: case SDLK_s: down_ = down; break;
    default:
      for (std::size_t i = 0; i < kButtonKeys.size(); ++i) {
        if (kButtonKeys[i].key == key) SetButton(input, kButtonKeys[i].button, buttonsHeld_[i], down);
      }
      return;
  }
  // Opposite directions held together cancel out to 0.
  input.SetAxis("Horizontal", static_cast<float>(right_) - static_cast<float>(left_));
  input.SetAxis("Vertical", static_cast<float>(up_) - static_cast<float>(down_));
}

void PlayerControls::EditKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: PopCharacter(typed_); return;
    case SDLK_RETURN: case SDLK_KP_ENTER: FinishEditing(); return;
    case SDLK_ESCAPE: typingInto_ = nullptr; typed_.clear(); return;
    default: return;
  }
}

void PlayerControls::Click(Component* control) {
  if (auto* button = dynamic_cast<Button*>(control)) {
    button->Press();
  } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
    toggle->Press();
  } else if (auto* field = dynamic_cast<InputField*>(control)) {
    // A click inside the field being edited must not replace what has been typed so far.
    if (typingInto_.get() == field) return;
    typingInto_ = field;
    typed_ = field->text;
  }
}

void PlayerControls::FinishEditing() {
  InputField* field = typingInto_.get();
  // Cleared before `Submit`, so that whatever it sets off finds no edit under way.
  typingInto_ = nullptr;
  if (field) field->Submit(std::move(typed_));
  typed_.clear();
}

void PlayerControls::ReleaseAll(Input& input) {
  for (SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) Key(key, false, input);
  for (const ButtonKey& b : kButtonKeys) Key(b.key, false, input);
}

}  // namespace chicane::front
