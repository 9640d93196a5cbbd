// The race a command line launches: its record, the readers of the race switches and of
// `--then`, the word folding and name matching every launch choice uses, and the encoder word of
// `--render-replay`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "menu/launch/switch_pair.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

enum class LaunchMode : std::uint8_t { Single = 0, TimeTrial = 1, Arcade = 2, Championship = 3, A8 = 4 };

// "single", "time-trial", "arcade", "championship", "a8".
std::string_view mode_switch_name(LaunchMode mode);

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

// The service area's settings for a launched time trial; each none when its switch is absent.
struct Tune {
    std::optional<std::uint32_t> tyres;       // 0..5: Slicks .. Snow
    std::optional<std::uint32_t> gear_ratio;  // 0..4: the switch value less one
    std::optional<std::uint32_t> ride_height, suspension, brake_balance, steering;  // 0..100
    friend bool operator==(const Tune&, const Tune&) = default;
};

inline constexpr std::size_t launch_players = 4;

struct Launch {
    LaunchMode mode = LaunchMode::Single;
    std::optional<StageChoice> stage;
    std::optional<std::uint32_t> level;  // the arcade's level, 1..6
    Tune tune;
    std::optional<NameOrNumber> stage_set;
    std::array<std::optional<NameOrNumber>, launch_players> cars;
    std::optional<NameOrNumber> gearbox;
    std::uint32_t players = 1;
    std::optional<std::uint32_t> seed;
    Then then = Then::Menus;
    friend bool operator==(const Launch&, const Launch&) = default;
};

// Trimmed; decimal, or hexadecimal after "0x"/"0X"; an optional '+'; 32 bits.
// Message: "--{name}: `{value}` is not a number".
Result<std::uint32_t> parse_number(std::string_view name, std::string_view value);

// The trimmed value: a number when it is decimal (an optional '+') within 32 bits, else a name.
NameOrNumber parse_name_or_number(std::string_view value);

// The last pair of that name read as a number 0..100; none when the switch is absent.
Result<std::optional<std::uint32_t>> parse_slider(const std::vector<SwitchPair>& pairs, std::string_view name);

// "r-s" with two decimal numbers (each side trimmed) is a place; any other text is a name, the
// empty one refused ("--stage: no stage named").
Result<StageChoice> parse_stage(std::string_view value);

// The last `then` pair, trimmed: "menus" or "quit" exactly; none gives Menus.
Result<Then> parse_then(const std::vector<SwitchPair>& pairs);

// A letter or digit kept, A..Z made lower case, any other byte dropped.
std::string fold_word(std::string_view word);

struct Found {
    std::size_t index = 0;
    friend bool operator==(const Found&, const Found&) = default;
};
struct Ambiguous {
    std::vector<std::size_t> indices;
    friend bool operator==(const Ambiguous&, const Ambiguous&) = default;
};
struct NotFound {
    friend bool operator==(const NotFound&, const NotFound&) = default;
};
using NameMatch = std::variant<Found, Ambiguous, NotFound>;

// A number 1..count whose name is present picks it; otherwise the folded query against the
// folded names: the first equal one, else the one name holding it, else several or none.
NameMatch match_name(const NameOrNumber& query, const std::vector<std::optional<std::string>>& names);

// The switches the launch's mode does not take, and the player counts it cannot have.
Status check_mode_switches(const Launch& launch, const std::vector<SwitchPair>& pairs);

// Every race switch read in its order; the first fault's message.
Result<Launch> parse_launch_switches(const std::vector<SwitchPair>& pairs);

inline constexpr std::uint8_t encoder_automatic = 0, encoder_software = 1, encoder_unknown = 2;
// "automatic" or "software", trimmed, any ASCII case.
std::uint8_t parse_encoder_word(std::string_view text);

}  // namespace zelk::menu::launch
