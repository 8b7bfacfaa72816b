#pragma once
// Analytics events by name, recorded per Device. Nothing is sent anywhere: the recorder is
// what a reporting back end would read, and what tests assert on.

#include <string>
#include <string_view>
#include <vector>

namespace chicane {

class Analytics {
 public:
  void Send(std::string eventName) { events_.push_back(std::move(eventName)); }

  [[nodiscard]] const std::vector<std::string>& Events() const { return events_; }
  [[nodiscard]] int Count(std::string_view eventName) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<std::string> events_;
};

}  // namespace chicane
