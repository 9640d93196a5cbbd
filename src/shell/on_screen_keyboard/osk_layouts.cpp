/*
 * Maps a layout, row and column to a character or label, for both key handling and drawing.
 * Character rows look up a fixed table and apply shift through upper_case; the function row has
 * its own texts. Out-of-range layouts, rows and columns are folded back into the table instead of
 * being rejected.
 */
#include "shell/on_screen_keyboard/osk_layouts.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace zelk::shell::osk {
namespace {

// Windows-1252 bytes, row by row.
constexpr std::array<std::array<std::string_view, 4>, 3> layouts = {{
    {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm._@"},
    {"1234567890", "!?*#$%&()/", "+=:;,'\"<>\\", "-_.@[]{}~^"},
    {"\xE1\xE0\xE2\xE3\xE4\xE5\xE6\xE7\xF1\xDF", "\xE9\xE8\xEA\xEB\xED\xEC\xEE\xEF\xFD\xFF",
     "\xF3\xF2\xF4\xF5\xF6\xF8\xFA\xF9\xFB\xFC", "\xA1\xBF\xAB\xBB\xA9\xA3\xB0\xBA\xAA\xA7"},
}};

}  // namespace

std::size_t keys_in_row(std::uint64_t row) {
    return row == function_row ? 6 : 10;
}

std::uint8_t upper_case(std::uint8_t byte) {
    const bool lower_letter = byte >= 'a' && byte <= 'z';
    // 0xF7 is the division sign, whose partner 32 lower is the multiplication sign. 0xFF stays
    // because its capital is 0x9F, not 32 lower.
    const bool lower_accented = byte >= 0xE0 && byte <= 0xFE && byte != 0xF7;
    return lower_letter || lower_accented ? static_cast<std::uint8_t>(byte - 32) : byte;
}

std::uint8_t key_character(std::uint8_t layout, std::uint64_t row, std::uint64_t column, bool shift) {
    const std::size_t kind = layout < layouts.size() ? layout : 0;
    const std::string_view keys = layouts[kind][std::min<std::uint64_t>(row, 3)];
    // Columns wrap, so column 12 of the first row in layout 0 gives '3'.
    const auto byte = static_cast<std::uint8_t>(keys[column % keys.size()]);
    return shift && kind != 1 ? upper_case(byte) : byte;
}

std::string key_label(std::uint8_t layout, std::uint64_t row, std::uint64_t column, bool shift) {
    if (row != function_row)
        return std::string(1, static_cast<char>(key_character(layout, row, column, shift)));
    // The remainder keeps the cast within the six enumerators.
    switch (static_cast<FunctionKey>(column % keys_in_row(function_row))) {
        case FunctionKey::Shift:
            // The shift, symbols and accents keys show what pressing them leads to, so an active
            // one reads "abc".
            return shift ? "abc" : "ABC";
        case FunctionKey::Symbols:
            return layout == 1 ? "abc" : "!?#";
        case FunctionKey::Accents:
            return layout == 2 ? "abc" : "\xE1\xE9\xE7";
        case FunctionKey::Space:
            return "space";
        case FunctionKey::Delete:
            return "del";
        case FunctionKey::Done:
            break;
    }
    return "ok";
}

}  // namespace zelk::shell::osk
