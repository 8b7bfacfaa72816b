#pragma once
// The engine log of one Device: plain lines without levels. Lines are kept so that tests can
// read them; a program that wants them printed installs an echo.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace chicane {

class Log {
 public:
  using Echo = std::function<void(std::string_view line)>;

  void Write(std::string line);
  void SetEcho(Echo echo) { echo_ = std::move(echo); }

  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
  [[nodiscard]] bool Contains(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  Echo echo_;
};

}  // namespace chicane
