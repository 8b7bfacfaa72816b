#pragma once
// Whole messages to bytes and back.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rooms/Protocol.h"

namespace chicane::rooms {

enum class DecodeError : std::uint8_t {
  None = 0,           // decoded
  Empty = 1,          // no bytes at all
  Oversized = 2,      // more bytes than the receiver accepts in one message
  UnknownType = 3,    // the type byte names no message
  Malformed = 4,      // the fields do not decode, or a value is out of range
  TrailingBytes = 5,  // the fields decoded but bytes are left over
};

[[nodiscard]] std::string_view Describe(DecodeError error);

// Replaces `out` with the message's bytes. False, with `out` unspecified, when a field is
// beyond its limit: such a message would be refused by its receiver.
[[nodiscard]] bool Encode(const Message& message, std::vector<std::uint8_t>& out);
// Bytes that Encode would produce, or 0 when it would fail.
[[nodiscard]] std::size_t EncodedSize(const Message& message);
[[nodiscard]] DecodeError Decode(std::span<const std::uint8_t> bytes, std::size_t maxBytes,
                                 Message& out);

}  // namespace chicane::rooms
