#pragma once
// A virtual X display for window tests: starts Xvfb on a display number that it picks
// itself (-displayfd), points DISPLAY at it, and stops it at the end. A person at it presses
// keys and moves and clicks the mouse through the XTest extension, as real input devices
// would, and the screen is read back as the person would see it.

#include <sys/types.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace chicane::test {

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top

  struct Pixel {
    int r, g, b;
  };
  [[nodiscard]] Pixel At(int x, int y) const;
  [[nodiscard]] bool Inside(float x, float y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Save(const std::filesystem::path& file) const;
};

class XvfbDisplay {
 public:
  // Where the Xvfb program is, or empty when it is not installed.
  [[nodiscard]] static std::string Program();

  // Throws std::runtime_error when Xvfb does not start.
  XvfbDisplay(int width, int height);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }

  // Input as from a keyboard and a mouse; `keysym` is an X key symbol (XK_Left …).
  void Key(unsigned long keysym, bool down);
  void MoveTo(int x, int y);
  // Button 1 is the left button; 4 and 5 are the wheel turned up and down.
  void Button(bool down, unsigned button = 1);

  [[nodiscard]] Screenshot Capture();

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

}  // namespace chicane::test
