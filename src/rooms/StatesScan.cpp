/*
 * Walks a States message once from its type byte to its end, noting where the sender field lies
 * and which view each state names. SkipValue passes over the values by their tags under the same
 * limits as a full read, so a change to how values are encoded must be made here too. `out` is
 * filled along the way and means something only after a true result.
 */
#include "rooms/StatesScan.h"

#include <type_traits>
#include <variant>

#include "rooms/WireReader.h"

namespace chicane::rooms {

namespace {

// What F32, F64, SerializeVector and SerializeQuaternion read.
static_assert(sizeof(float) == 4 && sizeof(double) == 8 && sizeof(Vector3) == 12 && sizeof(Quaternion) == 16);

// The checks of SerializeValue, with the value itself passed over.
[[nodiscard]] bool SkipValue(WireReader& r) {
  std::uint8_t tag = 0;
  if (!r.U8(tag) || tag >= std::variant_size_v<Value>) return false;
  // Only the type held by `kind` matters below; its contents are not looked at.
  const Value kind = detail::ValueOfIndex(tag, std::make_index_sequence<std::variant_size_v<Value>>{});
  return std::visit(
      [&r](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return true;
        else if constexpr (std::is_same_v<T, bool>) {
          bool b = false;
          return r.Bool(b);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          std::int32_t i = 0;
          return r.VarI32(i);
        } else if constexpr (std::is_same_v<T, std::string>) return r.SkipString(kMaxTextValueBytes);
        else if constexpr (std::is_same_v<T, Bytes>) return r.SkipString(kMaxBytesValue);
        else {
          static_assert(std::is_floating_point_v<T> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>);
          return r.Skip(sizeof(T));
        }
      },
      kind);
}

}  // namespace

bool ScanStates(std::span<const std::uint8_t> bytes, std::size_t maxBytes, StatesScan& out) {
  if (bytes.empty() || bytes.size() > maxBytes || bytes[0] != static_cast<std::uint8_t>(MessageType::States))
    return false;
  WireReader r(bytes.subspan(1));
  std::int32_t sender = 0;
  std::uint32_t sequence = 0;
  std::size_t states = 0;
  out.senderBegin = 1;
  if (!r.VarI32(sender)) return false;
  // The reader starts after the type byte, hence the 1: a sender of 5 zigzags to 10, takes one
  // byte and gives the range 1 to 2.
  out.senderEnd = 1 + r.Position();
  // The limit on `states` also keeps viewIds[i] inside its array.
  if (!r.VarU32(sequence) || !r.Count(states, kMaxStatesPerMessage)) return false;
  out.viewCount = states;
  for (std::size_t i = 0; i < states; ++i) {
    std::size_t values = 0;
    if (!r.VarI32(out.viewIds[i]) || !r.Count(values, kMaxValues)) return false;
    for (std::size_t v = 0; v < values; ++v)
      if (!SkipValue(r)) return false;
  }
  // Bytes left over after the last state refuse the message.
  return r.AtEnd();
}

}  // namespace chicane::rooms
