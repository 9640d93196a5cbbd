// The on-screen keyboard's keys: four rows of ten characters in each of its three layouts, and a
// fifth row of six function keys. Shared by the keys' handling and the keyboard's drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelk::shell::osk {

inline constexpr std::size_t row_count = 5;
inline constexpr std::size_t function_row = 4;

enum class FunctionKey : std::uint8_t { Shift, Symbols, Accents, Space, Delete, Done };

// Keys in a row: 10 for rows 0..3, 6 for row 4.
std::size_t keys_in_row(std::uint64_t row);

// The byte a shift shows: a..z and 0xE0..0xFE other than 0xF7 become 32 lower; others stay.
std::uint8_t upper_case(std::uint8_t byte);

// The character of a key of rows 0..3 in the layout (0 letters, 1 symbols, 2 accented; others
// as 0), in upper case when shift is on in layouts 0 and 2.
std::uint8_t key_character(std::uint8_t layout, std::uint64_t row, std::uint64_t column, bool shift);

// The label of a key: its character for rows 0..3, the function key's text for row 4.
std::string key_label(std::uint8_t layout, std::uint64_t row, std::uint64_t column, bool shift);

}  // namespace zelk::shell::osk
