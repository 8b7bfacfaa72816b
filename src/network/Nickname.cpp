/*
 * Repairs, blanks, trims and cuts a name in that order, because the cut finds character boundaries
 * only in the valid UTF-8 that the repair leaves.
 */
#include "network/Nickname.h"

#include <cstdint>

#include "platform/Trim.h"
#include "progress/Utf8.h"

namespace chicane {

namespace {

bool IsContinuation(char c) { return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view Nickname::CutAtCharacter(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte dropped; while it continues a character, the cut moves back: a
  // two-byte character cut to 1 byte gives the empty text.
  std::size_t end = maxBytes;
  while (end > 0 && IsContinuation(text[end])) --end;
  return text.substr(0, end);
}

std::string Nickname::Tidy(std::string_view name, std::size_t maxBytes) {
  std::string text = ReplaceMalformedUtf8(name);
  // C0 controls and DEL; the C1 controls are two-byte sequences from U+0080 to U+009F.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      text[i] = ' ';
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<std::uint8_t>(text[i + 1]) <= 0x9F) {
      text.replace(i, 2, " ");
    }
  }
  // The second trim removes a blank that the cut leaves at the end: "ab cd" cut to 3 bytes is "ab
  // ", then "ab".
  return std::string(Trim(CutAtCharacter(Trim(text), maxBytes)));
}

std::string Nickname::Clean(std::string_view name, std::size_t maxBytes) {
  std::string tidy = Tidy(name, maxBytes);
  return tidy.empty() ? std::string(kDefault) : tidy;
}

std::string Nickname::WithSuffix(std::string_view name, std::string_view suffix, std::size_t maxBytes) {
  // The comparison keeps the unsigned subtraction from wrapping; with 64 bytes, "-37" leaves 61
  // for the name.
  const std::size_t room = suffix.size() < maxBytes ? maxBytes - suffix.size() : 0;
  return std::string(CutAtCharacter(name, room)) + std::string(suffix);
}

}  // namespace chicane
