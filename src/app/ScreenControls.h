#pragma once
// The controls of the scene on a Device as a player uses them, headless: buttons and toggles
// pressed by their scene paths (and the back key), text typed into input fields, one frame
// apart on virtual time, and what the screen shows read back. A press that cannot happen
// says why: the scene has no such control (`missing`), or the screen does not show it.

#include <string>
#include <string_view>

#include "engine/Device.h"

namespace chicane::app {

class ScreenControls {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // `screen` names the scene in messages ("the garage").
  ScreenControls(Device& device, std::string screen) : device_(device), screen_(std::move(screen)) {}

  // Presses the button or toggle at `path`, or the back key for "Escape", and runs a frame.
  bool Press(std::string_view path);
  // Types `text` into the input field at `path`, as a player does before confirming.
  bool Type(std::string_view path, std::string_view text);
  void Frame() { device_.Frame(kFrameSeconds); }

  [[nodiscard]] GameObject* FindAny(std::string_view path) const;
  [[nodiscard]] bool Showing(std::string_view path) const;
  // The text of the label at `path`; empty when there is none.
  [[nodiscard]] std::string Text(std::string_view path) const;
  [[nodiscard]] const std::string& failure() const { return failure_; }
  [[nodiscard]] bool missing() const { return missing_; }
  // Records a failure of the caller's own, in the same terms.
  bool Fail(std::string reason, bool missing);

 private:
  bool Usable(std::string_view path, const Component* control, bool interactable, const char* kind);

  Device& device_;
  std::string screen_;
  std::string failure_;
  bool missing_ = false;
};

}  // namespace chicane::app
