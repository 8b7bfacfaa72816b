/*
 * Acts on a scene's controls by path and reads their state back. Each lookup includes inactive
 * objects, so that a control the scene lacks can be told from one that is hidden or disabled.
 * Apart from the back key, Press and Type go through Usable, which records the reason for a
 * refusal; Press then runs a frame, while Type leaves that to the caller.
 */
#include "app/ScreenControls.h"

#include "platform/Button.h"
#include "platform/InputField.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"

namespace chicane::app {

GameObject* ScreenControls::FindAny(std::string_view path) const {
  return device_.scene().FindIncludingInactive(path);
}

bool ScreenControls::Showing(std::string_view path) const {
  const GameObject* o = FindAny(path);
  return o && o->activeInHierarchy();
}

std::string ScreenControls::Text(std::string_view path) const {
  const GameObject* o = FindAny(path);
  const TextLabel* label = o ? o->GetComponent<TextLabel>() : nullptr;
  return label ? label->text : std::string();
}

bool ScreenControls::Fail(std::string reason, bool missing) {
  failure_ = std::move(reason);
  missing_ = missing;
  return false;
}

bool ScreenControls::Usable(std::string_view path, const Component* control, bool interactable, const char* kind) {
  if (!control) return Fail(screen_ + " has no " + kind + " \"" + std::string(path) + "\"", true);
  if (!control->isActiveAndEnabled() || !interactable) {
    return Fail("the screen does not show the " + std::string(kind) + " \"" + std::string(path) + "\"", false);
  }
  // Only the flag is cleared: failure_ keeps its last text, so read it just after a call that
  // returned false.
  missing_ = false;
  return true;
}

bool ScreenControls::Press(std::string_view path) {
  missing_ = false;
  if (path == kBackButton) {
    // The back key is no scene object, so no lookup is made; press and release get a frame each.
    device_.input().PressButton(kBackButton);
    Frame();
    device_.input().ReleaseButton(kBackButton);
    Frame();
    return true;
  }
  GameObject* o = FindAny(path);
  if (Toggle* toggle = o ? o->GetComponent<Toggle>() : nullptr) {
    if (!Usable(path, toggle, toggle->interactable, "toggle")) return false;
    toggle->Press();
  } else {
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    // The null test is needed here because the arguments are evaluated before Usable can turn a
    // null control away.
    if (!Usable(path, button, button && button->interactable, "button")) return false;
    button->Press();
  }
  Frame();
  return true;
}

bool ScreenControls::Type(std::string_view path, std::string_view text) {
  GameObject* o = FindAny(path);
  InputField* field = o ? o->GetComponent<InputField>() : nullptr;
  if (!Usable(path, field, field && field->interactable, "input field")) return false;
  field->text = std::string(text);
  return true;
}

}  // namespace chicane::app
