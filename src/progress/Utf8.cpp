/*
 * Copies a byte string, keeping well-formed UTF-8 sequences and putting U+FFFD in place of
 * malformed ones. Each pass reads a lead byte, works out the sequence length and the allowed
 * second byte, and consumes at least one byte, so the loop ends on any input.
 */
#include "progress/Utf8.h"

#include <cstdint>

namespace chicane {

std::string ReplaceMalformedUtf8(std::string_view bytes) {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // Length of the sequence and the range its second byte must fall in, which excludes
    // overlong forms, surrogates and code points above U+10FFFF.
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }

    // Counts the lead and the following bytes that fit. E2 82 41 stops at 41 with `valid` 2: the
    // first two bytes become one replacement, and 41 is read next as "A".
    std::size_t valid = 1;
    while (length != 0 && valid < length && i + valid < bytes.size()) {
      const auto b = static_cast<std::uint8_t>(bytes[i + valid]);
      const bool fits = valid == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
      if (!fits) break;
      ++valid;
    }
    if (length != 0 && valid == length) out.append(bytes.substr(i, length));
    else out += kReplacement;
    i += valid;
  }
  return out;
}

}  // namespace chicane
