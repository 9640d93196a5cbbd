// Names typed by players or received from outside, cleaned for the game's fixed buffers, and
// the lookup of named values such as command-line switches.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelk::strings {

// At most capacity - 1 bytes of the text before its first NUL, without the bytes 0x00-0x1F and
// 0x80-0x9F, lower-cased through the lower-case table unless keep_case, then a NUL.
std::string clean_name(std::string_view text, std::size_t capacity, bool keep_case);

using NamedPairs = std::vector<std::pair<std::string, std::string>>;
// The value of the last pair whose name equals `name` byte for byte; none when none does.
std::optional<std::string_view> named_value(const NamedPairs& pairs, std::string_view name);

}  // namespace zelk::strings
