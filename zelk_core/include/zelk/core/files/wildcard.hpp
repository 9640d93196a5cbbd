// File-name patterns with "*" and "?", matched in the manner of a Windows file search: letters
// compare without regard to case in Windows-1252, and "name.*" also matches a name without a dot.
#pragma once

#include <string_view>

namespace zelk::files {

// What the file search calls: drops trailing ".*" first for a name without a dot, then tries
// the full pattern.
bool match_pattern(std::string_view pattern, std::string_view name);
// The matching itself.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace zelk::files
