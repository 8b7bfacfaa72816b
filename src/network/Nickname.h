#pragma once
// What a player's name may be inside a room: valid UTF-8 without control characters, without
// blanks at either end, never empty, and no longer than the room service carries — cut only
// between characters. A suffix that tells two players apart ("-2", "-37") is added by
// shortening the name first, so that the suffix is never the part cut off.

#include <cstddef>
#include <string>
#include <string_view>

namespace chicane {

class Nickname {
 public:
  // Bytes of a nickname that the room service carries.
  static constexpr std::size_t kMaxBytes = 64;
  static constexpr std::string_view kDefault = "Player";

  // Malformed bytes become U+FFFD, control characters (a newline, a tab) a blank; blanks at
  // either end go, then the name is cut to `maxBytes` at a character boundary. Nothing left
  // gives the empty text, which a caller may refuse as no name at all.
  [[nodiscard]] static std::string Tidy(std::string_view name, std::size_t maxBytes = kMaxBytes);
  // Tidy, with kDefault for a name of which nothing is left.
  [[nodiscard]] static std::string Clean(std::string_view name, std::size_t maxBytes = kMaxBytes);
  // `name` + `suffix`, the name shortened (at a character boundary) so the whole fits.
  [[nodiscard]] static std::string WithSuffix(std::string_view name, std::string_view suffix,
                                              std::size_t maxBytes = kMaxBytes);
  // The longest prefix of valid UTF-8 `text` of at most `maxBytes` that ends between characters.
  [[nodiscard]] static std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes);
};

}  // namespace chicane
