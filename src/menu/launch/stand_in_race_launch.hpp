// STAND-IN until the race launch parser lands: `Launch` keeps the race switches as typed, with
// only `then` judged. The number and `--then` readers and the launch refusal are whole.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "menu/launch/switch_pair.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

struct Launch {
    std::vector<SwitchPair> pairs;
    Then then = Then::Menus;
    friend bool operator==(const Launch&, const Launch&) = default;
};

// Trimmed; decimal, or hexadecimal after "0x"/"0X"; an optional '+'; 32 bits.
// Message: "--{name}: `{value}` is not a number".
Result<std::uint32_t> parse_number(std::string_view name, std::string_view value);

// The last `then` pair, trimmed: "menus" or "quit"; none gives Menus.
Result<Then> parse_then(const std::vector<SwitchPair>& pairs);

Result<Launch> parse_launch_switches(const std::vector<SwitchPair>& pairs);

// "What the command line asked for cannot start:\n{message}" to the program log and the end
// dialog; exit code 1.
[[noreturn]] void refuse_launch(std::string_view message);

}  // namespace zelk::menu::launch
