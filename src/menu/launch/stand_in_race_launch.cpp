// STAND-IN: see stand_in_race_launch.hpp.
#include "menu/launch/stand_in_race_launch.hpp"

#include <fmt/format.h>

#include "standalone/end.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::menu::launch {

Result<std::uint32_t> parse_number(std::string_view name, std::string_view value) {
    std::string_view digits = text::trim(value);
    unsigned base = 10;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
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
        if (number > 0xFFFFFFFFu) return refused();
    }
    return static_cast<std::uint32_t>(number);
}

Result<Then> parse_then(const std::vector<SwitchPair>& pairs) {
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
        if (pair->name != "then") continue;
        const std::string_view value = text::trim(pair->value);
        if (value == "menus") return Then::Menus;
        if (value == "quit") return Then::Quit;
        return Error::bad_input(fmt::format("--then: `{}` is neither `menus` nor `quit`", value));
    }
    return Then::Menus;
}

Result<Launch> parse_launch_switches(const std::vector<SwitchPair>& pairs) {
    const Then then = ZELK_TRY(parse_then(pairs));
    return Launch{pairs, then};
}

void refuse_launch(std::string_view message) {
    const std::string text = fmt::format("What the command line asked for cannot start:\n{}", message);
    logfile::write_program_line(fmt::format("menu::launch: {}", text));
    standalone::end("a launch that cannot start", text, 1);
}

}  // namespace zelk::menu::launch
