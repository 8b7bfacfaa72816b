#pragma once
// Deciphered bytes are whatever the key made of them: a wrong password or a damaged text
// gives arbitrary bytes. They become text as a tolerant UTF-8 decoder would read them.

#include <string>
#include <string_view>

namespace chicane {

// Valid UTF-8 is kept as it is; each maximal ill-formed subsequence (in the sense of the
// Unicode standard's U+FFFD substitution practice) becomes one U+FFFD.
[[nodiscard]] std::string ReplaceMalformedUtf8(std::string_view bytes);

}  // namespace chicane
