// The program's switch table: every switch the command line may carry, in the order of the help,
// with its value form and its section. It is printed as the help, and every "--" argument must
// name one of its rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zelk::system {

struct SwitchRow {
    std::string_view name;        // as the help prints it: "--stage", "-p, -i"
    std::string_view value_form;  // empty for a switch without a value
    std::uint8_t section;         // 0..9
    std::string_view description;
};

inline constexpr std::string_view program_version = "0.1.0";

std::span<const SwitchRow> switch_rows();
std::span<const std::string_view> section_headings();

// The row named exactly `name` ("--stage"), or null.
const SwitchRow* find_switch(std::string_view name);

// The whole help text, every line ended by a line feed.
std::string help_text();

}  // namespace zelk::system
