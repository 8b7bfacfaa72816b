#pragma once
// The typed values that travel in messages by name, remote calls, player properties and
// state streams. Absent (monostate) is a value of its own: a property that was removed, or a
// missing argument.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace chicane {

// Raw bytes, for a stream that packs its state itself (a car's, in a few dozen bits).
using Bytes = std::vector<std::uint8_t>;

using Value = std::variant<std::monostate, bool, std::int32_t, float, double, std::string,
                           Vector3, Quaternion, Bytes>;
using Values = std::vector<Value>;

// The value as T, or `fallback` when it holds another kind. Numbers do not convert into
// each other: an integer read as a float is a different kind, as on the wire.
template <typename T>
[[nodiscard]] T ValueOr(const Value& v, T fallback) {
  if (const T* p = std::get_if<T>(&v)) return *p;
  return fallback;
}

// Argument i of a call as T, or `fallback` when absent or of another kind.
template <typename T>
[[nodiscard]] T ArgOr(const Values& args, std::size_t i, T fallback) {
  return i < args.size() ? ValueOr<T>(args[i], fallback) : fallback;
}

}  // namespace chicane
