/*
 * Turns a message into one type byte followed by its fields, and back. The type byte is the index
 * of the alternative in the Message variant, so both directions depend on the order of those
 * alternatives. The writer, the measurer and the reader all go through the Serialize functions,
 * which keeps encoding, sizing and decoding in step.
 */
#include "rooms/Codec.h"

#include "rooms/WireMeasurer.h"
#include "rooms/WireReader.h"
#include "rooms/WireWriter.h"

namespace chicane::rooms {

namespace {

template <typename S>
bool SerializeMessage(S& s, Message& message) {
  std::uint8_t type = static_cast<std::uint8_t>(message.index());
  if (!s.U8(type)) return false;
  return std::visit([&s](auto& m) { return Serialize(s, m); }, message);
}

template <std::size_t... I>
bool EmplaceByType(std::uint8_t type, Message& out, std::index_sequence<I...>) {
  // The fold stops at the first index equal to the type, so at most one alternative is
  // constructed. A type past the last index leaves the message untouched and gives false.
  return ((type == I ? (out.emplace<I>(), true) : false) || ...);
}

}  // namespace

std::string_view Describe(DecodeError error) {
  switch (error) {
    case DecodeError::None: return "ok";
    case DecodeError::Empty: return "empty message";
    case DecodeError::Oversized: return "oversized message";
    case DecodeError::UnknownType: return "unknown message type";
    case DecodeError::Malformed: return "malformed message";
    case DecodeError::TrailingBytes: return "trailing bytes after message";
  }
  return "unknown decode error";
}

bool Encode(const Message& message, std::vector<std::uint8_t>& out) {
  out.clear();
  WireWriter w(out);
  // Writers only read the fields; the shared Serialize functions take them by reference so
  // that readers can fill them.
  return SerializeMessage(w, const_cast<Message&>(message));
}

std::size_t EncodedSize(const Message& message) {
  WireMeasurer m;
  return SerializeMessage(m, const_cast<Message&>(message)) ? m.Bytes() : 0;
}

DecodeError Decode(std::span<const std::uint8_t> bytes, std::size_t maxBytes, Message& out) {
  if (bytes.empty()) return DecodeError::Empty;
  if (bytes.size() > maxBytes) return DecodeError::Oversized;
  if (!EmplaceByType(bytes[0], out, std::make_index_sequence<kMessageTypeCount>{}))
    return DecodeError::UnknownType;
  // Byte 0 has already chosen the alternative that the message now holds, so the fields start at
  // byte 1 and the visit reaches the matching Serialize.
  WireReader r(bytes.subspan(1));
  if (!std::visit([&r](auto& m) { return Serialize(r, m); }, out)) return DecodeError::Malformed;
  return r.AtEnd() ? DecodeError::None : DecodeError::TrailingBytes;
}

}  // namespace chicane::rooms
