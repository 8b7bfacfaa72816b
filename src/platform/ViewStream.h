#pragma once
// The state stream of one networked object for one send: open for writing on the owner, or
// reading one received state on a copy. Values are read back in the order and of the kinds
// they were written; a value of another kind, or one past the end, reads as the type's
// default, so a copy of a mismatched writer misreads but never fails.
//
// A copy's stream reads the received values in place, as every device reads every other
// car's state at the send rate: they must outlive the stream.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/Value.h"

namespace chicane {

class ViewStream {
 public:
  static ViewStream ForWriting() { return ViewStream(nullptr); }
  static ViewStream ForReading(const Values& received) { return ViewStream(&received); }
  static ViewStream ForReading(Values&&) = delete;

  [[nodiscard]] bool isWriting() const { return !received_; }
  [[nodiscard]] bool isReading() const { return received_ != nullptr; }

  template <typename T>
  void SendNext(const T& value) {
    written_.emplace_back(value);
  }
  template <typename T>
  [[nodiscard]] T ReceiveNext() {
    const Values& in = values();
    return next_ < in.size() ? ValueOr<T>(in[next_++], T{}) : T{};
  }
  // The next value as bytes, without copying them: valid while the received values are;
  // empty when the value is of another kind or past the end.
  [[nodiscard]] std::span<const std::uint8_t> ReceiveNextBytes() {
    const Values& in = values();
    if (next_ >= in.size()) return {};
    const Bytes* bytes = std::get_if<Bytes>(&in[next_++]);
    return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
  }
  // On the owner, writes `value`; on a copy, replaces it with the next received value.
  template <typename T>
  void Serialize(T& value) {
    if (isWriting()) SendNext(value);
    else value = ReceiveNext<T>();
  }

  [[nodiscard]] const Values& values() const { return received_ ? *received_ : written_; }
  Values TakeValues() { return std::move(written_); }

 private:
  explicit ViewStream(const Values* received) : received_(received) {}

  const Values* received_;  // nothing on the owner
  Values written_;
  std::size_t next_ = 0;
};

}  // namespace chicane
