// STAND-IN until the race launch parser lands: `Launch` reads the stage, the first player's car,
// the seed and `then`, and keeps every race switch as typed; the stand-in launches the single
// rally only, so another `--mode` is refused. The number, stage and `--then` readers and the
// launch refusal are whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "menu/launch/switch_pair.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

// The stage by name, or by its place in the stage screen's order (rally and stage, 1-based).
struct StageName {
    std::string name;
    friend bool operator==(const StageName&, const StageName&) = default;
};
struct StagePlace {
    std::uint32_t rally = 0, stage = 0;
    friend bool operator==(const StagePlace&, const StagePlace&) = default;
};
using StageChoice = std::variant<StageName, StagePlace>;

// A choice typed as a decimal number or as a name.
using NameOrNumber = std::variant<std::string, std::uint32_t>;

struct Launch {
    std::vector<SwitchPair> pairs;
    Then then = Then::Menus;
    StageChoice stage;
    std::optional<NameOrNumber> car;
    std::optional<std::uint32_t> seed;
    friend bool operator==(const Launch&, const Launch&) = default;
};

// Trimmed; decimal, or hexadecimal after "0x"/"0X"; an optional '+'; 32 bits.
// Message: "--{name}: `{value}` is not a number".
Result<std::uint32_t> parse_number(std::string_view name, std::string_view value);

// The trimmed value: a number when it is decimal (an optional '+') within 32 bits, else a name.
NameOrNumber parse_name_or_number(std::string_view value);

// "r-s" with two decimal numbers (each side trimmed) is a place; any other text is a name, the
// empty one refused ("--stage: no stage named").
Result<StageChoice> parse_stage(std::string_view value);

// The last `then` pair, trimmed: "menus" or "quit"; none gives Menus.
Result<Then> parse_then(const std::vector<SwitchPair>& pairs);

// A letter or digit kept, A..Z made lower case, any other byte dropped.
std::string fold_word(std::string_view word);

Result<Launch> parse_launch_switches(const std::vector<SwitchPair>& pairs);

// "What the command line asked for cannot start:\n{message}" to the program log and the end
// dialog; exit code 1.
[[noreturn]] void refuse_launch(std::string_view message);

}  // namespace zelk::menu::launch
