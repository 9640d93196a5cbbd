// Trimming and checking UTF-8 texts as the command line and the launch files need them.
#pragma once

#include <string_view>

namespace zelk::text {

// The text without its leading and trailing white space: ASCII blanks and the other characters
// Unicode counts as white space (no-break space, the em and en spaces, line and paragraph
// separators and their kin), read as UTF-8.
std::string_view trim(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool is_utf8(std::string_view bytes);

}  // namespace zelk::text
