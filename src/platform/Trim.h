#pragma once
// Text without the blanks (spaces and the other ASCII white space) at its ends: names typed by
// players or sent by peers, whose surrounding blanks mean nothing.

#include <string_view>

namespace chicane {

[[nodiscard]] inline std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace chicane
