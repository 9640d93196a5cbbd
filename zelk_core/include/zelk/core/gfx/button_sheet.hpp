// The layout text of a button sheet: one line a button, naming the button and the cell of the
// sheet its picture is cut from ("south 0 0 128 128"). Malformed lines are skipped, never refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelk::gfx {

// The buttons by number; the number is also the button's picture code.
// clang-format off
inline constexpr std::array<std::string_view, 30> button_names = {
    "south", "east", "west", "north",
    "dpad_up", "dpad_down", "dpad_left", "dpad_right",
    "l1", "r1", "l2", "r2", "l3", "r3",
    "start", "back", "guide", "touchpad",
    "ls_up", "ls_down", "ls_left", "ls_right", "ls_horizontal", "ls_vertical",
    "rs_up", "rs_down", "rs_left", "rs_right", "rs_horizontal", "rs_vertical"};
// clang-format on

// The number of a name exactly as the table has it (case matters), or none.
std::optional<std::uint8_t> button_of_name(std::string_view name);

struct ButtonSheetEntry {
    std::uint8_t button = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const ButtonSheetEntry&, const ButtonSheetEntry&) = default;
};

// The words of one line, split at Unicode white space (the text is UTF-8).
struct LineWords {
    std::string_view line;
    std::size_t position = 0;
};
// The next word of the line, or none at its end.
std::optional<std::string_view> next_word(LineWords& words);

// The lines of a layout text, split at line feeds.
struct ButtonSheetLines {
    std::string_view text;
    std::size_t position = 0;
    bool finished = false;
};
// The next well-formed line's entry, or none at the end of the text.
std::optional<ButtonSheetEntry> next_button_sheet_line(ButtonSheetLines& lines);

// Every well-formed line's entry, in the order of the lines.
std::vector<ButtonSheetEntry> read_button_sheet_layout(std::string_view text);

}  // namespace zelk::gfx
