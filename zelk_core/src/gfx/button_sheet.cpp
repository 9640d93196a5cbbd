/*
 * Turns a text sheet into button entries, one for each line that holds a known button name
 * followed by four unsigned numbers. read_button_sheet_layout drives next_button_sheet_line, which
 * moves a cursor through the text and hands each line to entry_of_line; that draws words with
 * next_word, which keeps a cursor of its own within the line. A line that doesn't parse is skipped
 * without a report.
 */
#include "zelk/core/gfx/button_sheet.hpp"

#include <algorithm>

#include "zelk/core/strings/white_space.hpp"

namespace zelk::gfx {

namespace {

using strings::space_at;

// An unsigned decimal number with an optional leading "+" that fits 32 bits.
std::optional<std::uint32_t> read_number(std::string_view word) {
    // At most one sign comes off: "+7" gives 7, while a lone "+" is left empty and "++7" meets a
    // non-digit, so both are refused.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so value fits 32 bits before the next multiplication and the
        // 64-bit sum can't overflow: 4294967295 passes, 4294967296 doesn't.
        if (value > 0xFFFF'FFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<ButtonSheetEntry> entry_of_line(std::string_view line) {
    LineWords words{line};
    const auto name = next_word(words);
    if (!name) return std::nullopt;
    const auto button = button_of_name(*name);
    if (!button) return std::nullopt;
    std::array<std::uint32_t, 4> numbers{};
    // Words after the fourth number are not looked at, so a remark may follow on the same line.
    for (std::uint32_t& number : numbers) {
        const auto word = next_word(words);
        if (!word) return std::nullopt;
        const auto value = read_number(*word);
        if (!value) return std::nullopt;
        number = *value;
    }
    return ButtonSheetEntry{*button, numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

std::optional<std::uint8_t> button_of_name(std::string_view name) {
    const auto found = std::find(button_names.begin(), button_names.end(), name);
    if (found == button_names.end()) return std::nullopt;
    // The position in button_names is the button's number, so reordering that table renumbers the
    // buttons.
    return static_cast<std::uint8_t>(found - button_names.begin());
}

std::optional<std::string_view> next_word(LineWords& words) {
    const std::string_view line = words.line;
    std::size_t at = words.position;
    while (at < line.size()) {
        const std::size_t space = space_at(line, at);
        if (space == 0) break;
        at += space;
    }
    if (at >= line.size()) {
        words.position = line.size();
        return std::nullopt;
    }
    const std::size_t start = at;
    while (at < line.size() && space_at(line, at) == 0) ++at;
    words.position = at;
    return line.substr(start, at - start);
}

std::optional<ButtonSheetEntry> next_button_sheet_line(ButtonSheetLines& lines) {
    while (!lines.finished && lines.position < lines.text.size()) {
        const std::string_view rest = lines.text.substr(lines.position);
        const std::size_t end = rest.find('\n');
        // On a last line without a line feed, end is npos and substr takes all that is left.
        const std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            lines.finished = true;
        } else {
            lines.position += end + 1;
        }
        if (auto entry = entry_of_line(line)) return entry;
    }
    lines.finished = true;
    return std::nullopt;
}

std::vector<ButtonSheetEntry> read_button_sheet_layout(std::string_view text) {
    std::vector<ButtonSheetEntry> entries;
    ButtonSheetLines lines{text};
    while (auto entry = next_button_sheet_line(lines)) entries.push_back(*entry);
    return entries;
}

}  // namespace zelk::gfx
