// STAND-IN: see stand_in_race_launch.hpp.
#include "menu/launch/stand_in_race_launch.hpp"

#include <fmt/format.h>

#include <optional>

#include "standalone/end.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::menu::launch {

// The "0x" prefix is taken off before the '+', so "0x+1F" reads as 31 while "+0x10" is refused at
// its 'x'. A bare "0x" or "+" leaves no digits and is refused.
Result<std::uint32_t> parse_number(std::string_view name, std::string_view value) {
    std::string_view digits = text::trim(value);
    unsigned base = 10;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Quotes the value as it was typed, not the trimmed digits.
    const auto refused = [&] { return Error::bad_input(fmt::format("--{}: `{}` is not a number", name, value)); };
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
        // Tested after each digit, so the 64-bit sum never gets far past 32 bits and cannot
        // overflow: 4294967295 passes, 4294967296 is refused.
        if (number > 0xFFFFFFFFu) return refused();
    }
    return static_cast<std::uint32_t>(number);
}

namespace {

// The value of the last pair of that name, trimmed; none when the switch was not given.
std::optional<std::string_view> last_value(const std::vector<SwitchPair>& pairs, std::string_view name) {
    // Walks backwards so that a repeated switch takes its last value. The result is a view into
    // the pair's own string and holds only as long as the pairs do; a switch given with an empty
    // value yields an empty view, not nullopt.
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        if (pair->name == name) return text::trim(pair->value);
    }
    return std::nullopt;
}

// A decimal 32-bit number with an optional '+', or nothing.
std::optional<std::uint32_t> decimal(std::string_view digits) {
    // Unlike parse_number it reports no error and knows no hexadecimal, so callers can fall back
    // to treating the text as a name.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
        if (number > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

constexpr std::string_view mode_names = "single, time-trial, arcade, championship, a8";

// The launched event: only the single rally is launched here; the other modes are known but
// refused until their flows can be launched.
Status check_mode(const std::vector<SwitchPair>& pairs) {
    // The mode is compared in folded form, so "Time-Trial" and "time trial" both match
    // "timetrial". A known mode and an unknown word are refused with different messages; no mode
    // at all passes as a single rally.
    const std::optional<std::string_view> mode = last_value(pairs, "mode");
    if (!mode) return ok();
    const std::string folded = fold_word(*mode);
    if (folded == "single" || folded == "singlerally") return ok();
    for (std::string_view other : {"timetrial", "arcade", "championship", "a8", "a8rally", "a8championship"}) {
        if (folded == other)
            return Error::bad_input(fmt::format("--mode {}: only the single rally can be launched yet", *mode));
    }
    return Error::bad_input(fmt::format("--mode: `{}` is none of {}", *mode, mode_names));
}

}  // namespace

// The number wins wherever the text allows it: "+7" is number 7, and a name made of digits alone
// is a number too. "0x10", "-5" and 4294967296 stay names.
NameOrNumber parse_name_or_number(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    if (const std::optional<std::uint32_t> number = decimal(trimmed)) return *number;
    return std::string(trimmed);
}

Result<StageChoice> parse_stage(std::string_view value) {
    const std::string_view trimmed = text::trim(value);
    if (trimmed.empty()) return Error::bad_input("--stage: no stage named");
    // Splits at the first dash only. "3 - 4" is a place, while "1-2-3" and "Col-3" have a side
    // that is not a number and stay whole as names. The range is not checked here: 9-9 is still a
    // place, which choose_stage refuses.
    if (const std::size_t dash = trimmed.find('-'); dash != std::string_view::npos) {
        const auto rally = decimal(text::trim(trimmed.substr(0, dash)));
        const auto stage = decimal(text::trim(trimmed.substr(dash + 1)));
        if (rally && stage) return StageChoice{StagePlace{*rally, *stage}};
    }
    return StageChoice{StageName{std::string(trimmed)}};
}

// Compares plain ASCII ranges, so the result does not depend on the locale and bytes of accented
// letters drop out. "A8 Rally" becomes "a8rally"; a word of punctuation alone becomes empty.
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
    const std::optional<std::string_view> value = last_value(pairs, "then");
    // Matched exactly, without folding, so "Quit" is refused, as is an empty value.
    if (!value || *value == "menus") return Then::Menus;
    if (*value == "quit") return Then::Quit;
    return Error::bad_input(fmt::format("--then: `{}` is neither `menus` nor `quit`", *value));
}

Result<Launch> parse_launch_switches(const std::vector<SwitchPair>& pairs) {
    // Comes first so that a mode that cannot be launched is reported even when the stage is
    // missing as well.
    ZELK_TRY(check_mode(pairs));
    Launch launch;
    launch.pairs = pairs;
    const std::optional<std::string_view> stage = last_value(pairs, "stage");
    if (!stage) return Error::bad_input("a launch needs --stage or --replay");
    launch.stage = ZELK_TRY(parse_stage(*stage));
    if (const auto car = last_value(pairs, "car")) launch.car = parse_name_or_number(*car);
    // Finds the last seed as last_value would, but hands over the untrimmed text, so a refusal
    // quotes it as typed. Without the switch the seed stays empty and the race step leaves none.
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        if (pair->name != "seed") continue;
        launch.seed = ZELK_TRY(parse_number("seed", pair->value));
        break;
    }
    launch.then = ZELK_TRY(parse_then(pairs));
    return launch;
}

void refuse_launch(std::string_view message) {
    const std::string text = fmt::format("What the command line asked for cannot start:\n{}", message);
    // Logged before the end call, which does not come back: this function is declared noreturn and
    // relies on that.
    logfile::write_program_line(fmt::format("menu::launch: {}", text));
    standalone::end("a launch that cannot start", text, 1);
}

}  // namespace zelk::menu::launch
