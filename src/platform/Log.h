#pragma once
// The engine log of one Device: plain lines without levels. Lines are kept so that tests can
// read them, the newest kKeptLines at least: a long session, or a peer flooding the room with
// calls that are each logged as refused, does not grow it without end. A program that wants
// the lines printed installs an echo, which sees every one.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace chicane {

class Log {
 public:
  using Echo = std::function<void(std::string_view line)>;
  static constexpr std::size_t kKeptLines = 10000;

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
