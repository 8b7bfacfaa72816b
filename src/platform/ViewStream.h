#pragma once
// The state stream of one networked object for one send: open for writing on the owner, or
// holding one received state on a copy. Values are read back in the order and of the kinds
// they were written; a value of another kind, or one past the end, reads as the type's
// default, so a copy of a mismatched writer misreads but never fails.

#include <cstddef>
#include <utility>

#include "platform/Value.h"

namespace chicane {

class ViewStream {
 public:
  static ViewStream ForWriting() { return ViewStream(true, {}); }
  static ViewStream ForReading(Values received) { return ViewStream(false, std::move(received)); }

  [[nodiscard]] bool isWriting() const { return writing_; }
  [[nodiscard]] bool isReading() const { return !writing_; }

  template <typename T>
  void SendNext(const T& value) {
    values_.emplace_back(value);
  }
  template <typename T>
  [[nodiscard]] T ReceiveNext() {
    return next_ < values_.size() ? ValueOr<T>(values_[next_++], T{}) : T{};
  }
  // On the owner, writes `value`; on a copy, replaces it with the next received value.
  template <typename T>
  void Serialize(T& value) {
    if (writing_) SendNext(value);
    else value = ReceiveNext<T>();
  }

  [[nodiscard]] const Values& values() const { return values_; }
  Values TakeValues() { return std::move(values_); }

 private:
  ViewStream(bool writing, Values values) : writing_(writing), values_(std::move(values)) {}

  bool writing_;
  Values values_;
  std::size_t next_ = 0;
};

}  // namespace chicane
