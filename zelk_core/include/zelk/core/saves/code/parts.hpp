// Long save codes cut into numbered part texts: "ZELP:" + number and count (two digits each) +
// the CRC-32 of the whole code text (eight hexadecimal digits) + ":" + a piece of the text + ":".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zelk/core/saves/code/code_error.hpp"

namespace zelk::saves::code {

struct CodePartSizes {
    std::size_t whole;  // a code this long or shorter stays whole
    std::size_t piece;  // the target piece length
};
inline constexpr CodePartSizes normal_parts{1'819, 1'800};
inline constexpr CodePartSizes small_parts{399, 380};
inline constexpr std::size_t most_parts = 99;
inline constexpr std::size_t longest_piece = 4'277;
inline constexpr std::size_t part_frame_length = 19;

struct CodePart {
    std::uint32_t number = 0;  // 1..count
    std::uint32_t count = 0;   // 2..99
    std::uint32_t check = 0;   // code_crc32 of the whole code text
    std::string piece;
    friend bool operator==(const CodePart&, const CodePart&) = default;
};

// The texts to show: the code alone when it stays whole, none when it is too long to cut.
std::optional<std::vector<std::string>> split_code_parts(std::string_view code, bool small);

// The part a text is (white space trimmed at both ends), or none.
std::optional<CodePart> read_code_part(std::string_view text);

// The pieces of parts 1..count in their numbers' order, joined and checked against the parts'
// check number. The caller reads the joined text as a whole code.
CodeResult<std::string> join_code_parts(std::span<const std::string> pieces, std::uint32_t check);

}  // namespace zelk::saves::code
