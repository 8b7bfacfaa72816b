#pragma once
// Virtual axes, buttons and touches of one Device, fed by on-screen controls, the window, a
// test or a program.
// A button press or release is visible as "down" or "up" until the end of the frame in
// which it was seen, so every component of that frame reads it once. Touches are the
// fingers of one frame: whoever feeds them sets them before the frame, and the frame's end
// lets them go.

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Touch.h"

namespace chicane {

// The back key: a player leaves the screen they are on by releasing it.
inline constexpr std::string_view kBackButton = "Escape";

class Input {
 public:
  [[nodiscard]] float GetAxis(std::string_view name) const;
  [[nodiscard]] bool GetButton(std::string_view name) const;      // held
  [[nodiscard]] bool GetButtonDown(std::string_view name) const;  // pressed this frame
  [[nodiscard]] bool GetButtonUp(std::string_view name) const;    // released this frame

  void SetAxis(std::string_view name, float value);
  void PressButton(std::string_view name);
  void ReleaseButton(std::string_view name);

  [[nodiscard]] std::span<const Touch> touches() const { return touches_; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

  // Called by the Device at the end of each frame.
  void EndFrame();

 private:
  struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_;
  std::unordered_map<std::string, Button, Hash, std::equal_to<>> buttons_;
  std::vector<Touch> touches_;
};

}  // namespace chicane
