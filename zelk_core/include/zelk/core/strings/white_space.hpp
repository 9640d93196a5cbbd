// Characters of a UTF-8 text one at a time, and the Unicode White_Space set, for code that
// splits texts into words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelk::strings {

struct CodePoint {
    std::uint32_t value = 0;
    std::size_t length = 1;
};

// The code point at a position and its length in bytes, or none for a byte that does not start
// a well-formed UTF-8 sequence.
std::optional<CodePoint> code_point_at(std::string_view text, std::size_t at);

// The characters with the Unicode White_Space property: tab to carriage return, blank, 0x85,
// 0xA0, 0x1680, 0x2000-0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000.
bool white_space(std::uint32_t c);

// Bytes of white space at the position, 0 when another character (or a malformed byte) is there.
std::size_t space_at(std::string_view text, std::size_t at);

// Bytes of the character at the position: its sequence's length, or 1 for a malformed byte.
inline std::size_t character_length(std::string_view text, std::size_t at) {
    const auto point = code_point_at(text, at);
    return point ? point->length : 1;
}

}  // namespace zelk::strings
