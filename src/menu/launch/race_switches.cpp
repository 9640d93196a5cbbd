/*
 * Turns the typed switch pairs into a `Launch` record, or into the error text of the first fault
 * met. `parse_launch_switches` drives it: the mode is read first because the stage and level
 * readers depend on it, and `check_mode_switches` runs last, over the filled record and the raw
 * pairs together. Lookups go through `last_switch_value`, so a repeated switch is settled by its
 * last pair. Cars, stage set and gearbox are kept as typed numbers or names; `match_name` resolves
 * such a choice against a list, as the tyres reader does here.
 */
#include "menu/launch/race_switches.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "zelk/base/text/trim.hpp"

namespace zelk::menu::launch {
namespace {

// Indexed by the value of `LaunchMode`, so the order must stay that of the enum. The same words
// are listed when `--mode` is refused.
constexpr std::array<std::string_view, 5> mode_switch_names{"single", "time-trial", "arcade", "championship", "a8"};
// The position in this list is what `Tune::tyres` stores, while a typed number counts from 1: `3`
// and `wets` both give 2.
constexpr std::array<std::string_view, 6> tyre_names{"Slicks", "Intermediate", "Wets", "Dry Gravel", "Wet Gravel", "Snow"};
// When several of these are given outside a time trial, the refusal names the first in this order,
// not the first typed.
constexpr std::array<std::string_view, 6> tune_switch_names{"tyres",         "gear-ratio",   "ride-height",
                                                            "suspension",    "brake-balance", "steering"};

Error switch_refusal(std::string text) { return Error::bad_input(std::move(text)); }

// The value of the last pair of that name, as typed; none when the switch was not given.
std::optional<std::string_view> last_switch_value(const std::vector<SwitchPair>& pairs, std::string_view name) {
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        // The view looks into the pair's own text, so the pairs must outlive it and stay unchanged
        // while it is used.
        if (pair->name == name) return std::string_view(pair->value);
    }
    return std::nullopt;
}

// A switch typed with an empty value still counts as given.
bool switch_given(const std::vector<SwitchPair>& pairs, std::string_view name) {
    return last_switch_value(pairs, name).has_value();
}

// A decimal 32-bit number with an optional '+', or nothing.
std::optional<std::uint32_t> decimal_word(std::string_view digits) {
    // One plus sign at most is dropped: `+7` is 7, while `++7` and a lone `+` are not numbers.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so the number is at most 4294967295 before the next
        // multiplication and the 64-bit sum cannot wrap, however long the text is.
        if (number > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

Error not_between(std::string_view name, std::uint32_t number, std::uint32_t low, std::uint32_t high) {
    return switch_refusal(fmt::format("--{}: {} is not between {} and {}", name, number, low, high));
}

// The last pair of that name as a number low..high; none when absent.
Result<std::optional<std::uint32_t>> bounded_switch(const std::vector<SwitchPair>& pairs, std::string_view name,
                                                    std::uint32_t low, std::uint32_t high) {
    const std::optional<std::string_view> value = last_switch_value(pairs, name);
    if (!value) return std::optional<std::uint32_t>{};
    // The value goes through `parse_number`, so these switches also take hexadecimal: `--players
    // 0x2` is 2. Text that is no number fails here with its own message, before the range is
    // looked at.
    const std::uint32_t number = ZELK_TRY(parse_number(name, *value));
    if (number < low || number > high) return not_between(name, number, low, high);
    return std::optional<std::uint32_t>(number);
}

std::string joined_names(auto const& names) {
    std::string joined;
    for (const std::string_view name : names) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

Result<LaunchMode> read_mode_switch(const std::vector<SwitchPair>& pairs) {
    const std::optional<std::string_view> value = last_switch_value(pairs, "mode");
    if (!value) return LaunchMode::Single;
    // Folding drops case, spaces and punctuation, so `Time-Trial`, `time trial` and `TIMETRIAL`
    // all arrive as `timetrial`. The words compared below must therefore be written folded.
    const std::string folded = fold_word(*value);
    if (folded == "single" || folded == "singlerally") return LaunchMode::Single;
    if (folded == "timetrial") return LaunchMode::TimeTrial;
    if (folded == "arcade") return LaunchMode::Arcade;
    if (folded == "championship") return LaunchMode::Championship;
    if (folded == "a8" || folded == "a8rally" || folded == "a8championship") return LaunchMode::A8;
    return switch_refusal(fmt::format("--mode: `{}` is none of {}", text::trim(*value), joined_names(mode_switch_names)));
}

Result<std::optional<StageChoice>> read_stage_switch(const std::vector<SwitchPair>& pairs, LaunchMode mode) {
    // A given stage is parsed in whatever mode, so an empty `--stage` is reported as such even
    // where the mode would refuse the switch later.
    if (const std::optional<std::string_view> value = last_switch_value(pairs, "stage"))
        return std::optional<StageChoice>(ZELK_TRY(parse_stage(*value)));
    if (mode == LaunchMode::Single) return switch_refusal("a launch needs --stage or --replay");
    if (mode == LaunchMode::TimeTrial) {
        return switch_refusal(fmt::format("--mode {} needs --stage (the stage to race)",
                                          mode_switch_name(LaunchMode::TimeTrial)));
    }
    // The arcade and the championships get here without a stage, which is no fault for them.
    return std::optional<StageChoice>{};
}

Result<std::optional<std::uint32_t>> read_tyres_switch(const std::vector<SwitchPair>& pairs) {
    const std::optional<std::string_view> value = last_switch_value(pairs, "tyres");
    if (!value) return std::optional<std::uint32_t>{};
    // `match_name` takes a list that may have gaps, so the fixed names are copied into optionals;
    // none of them is empty here.
    const std::vector<std::optional<std::string>> names(tyre_names.begin(), tyre_names.end());
    const NameMatch match = match_name(parse_name_or_number(*value), names);
    // Several matches are refused like no match. `wet` is held by both `Wets` and `Wet Gravel` and
    // is turned down, while `wets` equals one name and `dry` is held by one only.
    if (const auto* found = std::get_if<Found>(&match)) return std::optional<std::uint32_t>(found->index);
    return switch_refusal(fmt::format("--tyres: `{}` is none of {} (or 1 .. {})", text::trim(*value),
                                      joined_names(tyre_names), tyre_names.size()));
}

Result<Tune> read_tune_switches(const std::vector<SwitchPair>& pairs) {
    Tune tune;
    tune.tyres = ZELK_TRY(read_tyres_switch(pairs));
    // Typed 1..5, stored 0..4: `--gear-ratio 3` becomes 2. Without the switch the field stays
    // none, which differs from a stored 0.
    if (const auto ratio = ZELK_TRY(bounded_switch(pairs, "gear-ratio", 1, 5))) tune.gear_ratio = *ratio - 1;
    tune.ride_height = ZELK_TRY(parse_slider(pairs, "ride-height"));
    tune.suspension = ZELK_TRY(parse_slider(pairs, "suspension"));
    tune.brake_balance = ZELK_TRY(parse_slider(pairs, "brake-balance"));
    tune.steering = ZELK_TRY(parse_slider(pairs, "steering"));
    return tune;
}

// Only splits number from name; nothing is looked up, so an unknown name passes. An empty value
// gives an empty name, not none.
std::optional<NameOrNumber> name_or_number_switch(const std::vector<SwitchPair>& pairs, std::string_view name) {
    const std::optional<std::string_view> value = last_switch_value(pairs, name);
    if (!value) return std::nullopt;
    return parse_name_or_number(*value);
}

// The switches a mode does not take, in the order they are tested, with the reason.
struct OutOfModeSwitch {
    // The modes that refuse the switch. A rule for a single mode names it twice, since both
    // entries are compared and a default-filled second one would mean `Single`.
    LaunchMode modes[2];
    std::string_view name;
    std::string_view reason;
};
constexpr std::string_view no_levels = "only the arcade has levels";
constexpr std::string_view arcade_stages = "the arcade's levels hold their own stages";
constexpr std::string_view arcade_one_player = "the arcade has one player";
constexpr std::string_view championship_order = "a championship's stages come in its order";
constexpr OutOfModeSwitch out_of_mode_switches[] = {
    {{LaunchMode::Single, LaunchMode::TimeTrial}, "level", no_levels},
    {{LaunchMode::Arcade, LaunchMode::Arcade}, "stage", arcade_stages},
    {{LaunchMode::Arcade, LaunchMode::Arcade}, "stage-set", arcade_stages},
    {{LaunchMode::Arcade, LaunchMode::Arcade}, "car2", arcade_one_player},
    {{LaunchMode::Arcade, LaunchMode::Arcade}, "car3", arcade_one_player},
    {{LaunchMode::Arcade, LaunchMode::Arcade}, "car4", arcade_one_player},
    {{LaunchMode::Championship, LaunchMode::A8}, "stage", championship_order},
    {{LaunchMode::Championship, LaunchMode::A8}, "stage-set", championship_order},
    {{LaunchMode::Championship, LaunchMode::A8}, "level", no_levels},
};

}  // namespace

// `at` throws on a value outside the list, so a mode added to the enum needs its name added too.
std::string_view mode_switch_name(LaunchMode mode) { return mode_switch_names.at(static_cast<std::size_t>(mode)); }

Result<std::uint32_t> parse_number(std::string_view name, std::string_view value) {
    std::string_view digits = text::trim(value);
    unsigned base = 10;
    // The prefix is looked for before the plus sign, so `0x+1F` reads as 31 but `+0x1F` is refused
    // at its `x`. A bare `0x` leaves no digits and is refused as well.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto refused = [&] { return switch_refusal(fmt::format("--{}: `{}` is not a number", name, value)); };
    if (digits.empty()) return refused();
    std::uint64_t number = 0;
    for (const char c : digits) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return refused();
        }
        number = number * base + digit;
        // As in `decimal_word`, the bound is kept at each digit; in base 16 the largest sum before
        // the test is 0xFFFFFFFFF, well inside 64 bits.
        if (number > 0xFFFFFFFFu) return refused();
    }
    return static_cast<std::uint32_t>(number);
}

NameOrNumber parse_name_or_number(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    // Text beyond 32 bits or with a hexadecimal prefix is no decimal number and falls through to a
    // name, so `4294967296` is kept as a string rather than refused.
    if (const std::optional<std::uint32_t> number = decimal_word(trimmed)) return *number;
    return std::string(trimmed);
}

Result<std::optional<std::uint32_t>> parse_slider(const std::vector<SwitchPair>& pairs, std::string_view name) {
    return bounded_switch(pairs, name, 0, 100);
}

Result<StageChoice> parse_stage(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    if (trimmed.empty()) return switch_refusal("--stage: no stage named");
    // Split at the first dash, and a place only if both sides are decimal: `3 - 2` is rally 3,
    // stage 2. `1-2-3` leaves `2-3` on the right and stays a name, as does a hyphenated stage
    // name. The numbers are not checked against the real rallies here, so `0-9` passes as a place.
    if (const std::size_t dash = trimmed.find('-'); dash != std::string_view::npos) {
        const auto rally = decimal_word(text::trim(trimmed.substr(0, dash)));
        const auto stage = decimal_word(text::trim(trimmed.substr(dash + 1)));
        if (rally && stage) return StageChoice{StagePlace{*rally, *stage}};
    }
    return StageChoice{StageName{std::string(trimmed)}};
}

// Works on bytes and leaves the locale out of it. Bytes outside ASCII vanish, so a word made only
// of them folds to the empty string, which callers must expect.
std::string fold_word(std::string_view word) {
    std::string folded;
    for (const char c : word) {
        if (c >= 'A' && c <= 'Z') {
            folded.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            folded.push_back(c);
        }
    }
    return folded;
}

Result<Then> parse_then(const std::vector<SwitchPair>& pairs) {
    const std::optional<std::string_view> typed = last_switch_value(pairs, "then");
    if (!typed) return Then::Menus;
    const std::string_view value = text::trim(*typed);
    // Compared without folding, unlike the mode: `Quit` is refused.
    if (value == "menus") return Then::Menus;
    if (value == "quit") return Then::Quit;
    return switch_refusal(fmt::format("--then: `{}` is neither `menus` nor `quit`", value));
}

NameMatch match_name(const NameOrNumber& query, const std::vector<std::optional<std::string>>& names) {
    std::string text;
    if (const auto* number = std::get_if<std::uint32_t>(&query)) {
        // The lower bound is tested first, so 0 never reaches the subtraction. A number that is
        // out of range or falls on a gap is then tried as text: among three names, `206` can still
        // find the one holding those digits.
        if (*number >= 1 && *number <= names.size() && names[*number - 1]) return Found{*number - 1};
        text = std::to_string(*number);
    } else {
        text = std::get<std::string>(query);
    }
    const std::string folded = fold_word(text);
    // An empty string is found inside any string, so without this exit an empty query would match
    // each present name.
    if (folded.empty()) return NotFound{};
    std::vector<std::size_t> holding;
    // Equality is tried over the whole list before containment. With `Alpha` and `Alpha Two`, the
    // query `alpha` picks the first instead of being ambiguous; of two equal names the earlier
    // wins.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] && fold_word(*names[i]) == folded) return Found{i};
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] && fold_word(*names[i]).find(folded) != std::string::npos) holding.push_back(i);
    }
    if (holding.empty()) return NotFound{};
    if (holding.size() == 1) return Found{holding.front()};
    return Ambiguous{std::move(holding)};
}

Status check_mode_switches(const Launch& launch, const std::vector<SwitchPair>& pairs) {
    const std::string_view mode = mode_switch_name(launch.mode);
    if (launch.mode != LaunchMode::TimeTrial) {
        for (const std::string_view name : tune_switch_names) {
            if (!switch_given(pairs, name)) continue;
            return switch_refusal(fmt::format(
                "--{} does not go with --mode {}: only a time trial has the service area's tune", name, mode));
        }
    }
    // Rules are tried in table order and the first that applies gives the message. Presence is
    // asked of the pairs, not the record, because the record has no level outside the arcade and
    // so could not show that one was typed.
    for (const OutOfModeSwitch& out : out_of_mode_switches) {
        if (out.modes[0] != launch.mode && out.modes[1] != launch.mode) continue;
        if (!switch_given(pairs, out.name)) continue;
        return switch_refusal(fmt::format("--{} does not go with --mode {}: {}", out.name, mode, out.reason));
    }
    if (launch.mode == LaunchMode::Arcade && launch.players != 1) {
        return switch_refusal(
            fmt::format("--players {} does not go with --mode arcade: the arcade has one player", launch.players));
    }
    // The arcade was settled above, so this caps the time trial and both championships at two
    // players.
    if (launch.mode != LaunchMode::Single && launch.players > 2) {
        return switch_refusal(fmt::format(
            "--players {} does not go with --mode {}: only the single rally has a split screen for more than two",
            launch.players, mode));
    }
    // `--car3` with two players would choose a car for nobody, so it is refused; the count may
    // stay above the car's number, as `--car3` with four players.
    for (const std::uint32_t car : {3u, 4u}) {
        if (switch_given(pairs, fmt::format("car{}", car)) && launch.players < car)
            return switch_refusal(fmt::format("--car{} needs --players {} or more", car, car));
    }
    return ok();
}

Result<Launch> parse_launch_switches(const std::vector<SwitchPair>& pairs) {
    Launch launch;
    launch.mode = ZELK_TRY(read_mode_switch(pairs));
    launch.stage = ZELK_TRY(read_stage_switch(pairs, launch.mode));
    if (const auto players = ZELK_TRY(bounded_switch(pairs, "players", 1, 4))) launch.players = *players;
    // Read only for the arcade, so `--mode single --level 9` is told that the mode has no levels
    // rather than that 9 is out of range.
    if (launch.mode == LaunchMode::Arcade) launch.level = ZELK_TRY(bounded_switch(pairs, "level", 1, 6));
    launch.cars[0] = name_or_number_switch(pairs, "car");
    for (std::size_t i = 1; i < launch_players; ++i) {
        launch.cars[i] = name_or_number_switch(pairs, fmt::format("car{}", i + 1));
        // Players without a switch of their own take the first player's choice: `--car 5 --car3 7`
        // fills 5, 5, 7, 5. All four entries are filled whatever the player count, and stay none
        // if `--car` is absent too.
        if (!launch.cars[i]) launch.cars[i] = launch.cars[0];
    }
    launch.tune = ZELK_TRY(read_tune_switches(pairs));
    launch.stage_set = name_or_number_switch(pairs, "stage-set");
    launch.gearbox = name_or_number_switch(pairs, "gearbox");
    if (const std::optional<std::string_view> seed = last_switch_value(pairs, "seed"))
        launch.seed = ZELK_TRY(parse_number("seed", *seed));
    launch.then = ZELK_TRY(parse_then(pairs));
    // Needs the mode and player count already in the record. Being last, it lets a bad value speak
    // first: `--mode arcade --tyres foo` complains of the tyre name, not of the mode.
    ZELK_TRY(check_mode_switches(launch, pairs));
    return launch;
}

std::uint8_t parse_encoder_word(std::string_view text) {
    const std::string_view trimmed = text::trim(text);
    const auto same = [&](std::string_view word) {
        // The form of `equal` with both ends also compares lengths, so `auto` does not pass for
        // `automatic`. Only the typed side is lowered, so the word passed in must be lower case;
        // the cast is needed because `tolower` is undefined for negative values.
        return std::equal(trimmed.begin(), trimmed.end(), word.begin(), word.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        });
    };
    if (same("automatic")) return encoder_automatic;
    if (same("software")) return encoder_software;
    return encoder_unknown;
}

}  // namespace zelk::menu::launch
