// Trimming and checking UTF-8 texts as the command line and the launch files need them.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelk::text {

// The text without its leading and trailing white space: ASCII blanks and the other characters
// Unicode counts as white space (no-break space, the em and en spaces, line and paragraph
// separators and their kin), read as UTF-8.
std::string_view trim(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool is_utf8(std::string_view bytes);

// The length of the longest well-formed UTF-8 prefix of the bytes: their size when all of them
// are UTF-8, else the offset of the first byte that does not start a well-formed character.
std::size_t utf8_prefix_length(std::string_view bytes);

}  // namespace zelk::text
