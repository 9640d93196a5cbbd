/*
 * Judges the program's arguments and turns them into a record of run switches. Checking goes in
 * three passes that stop at the first refusal: switch names against the switch table, then values,
 * then combinations. judge_command_line reports the outcome, while parse_run_switches repeats the
 * same judgement for the record, which run_switches keeps for the whole process. The log file name
 * and the two environment numbers are read separately and do not depend on that verdict.
 */
#include "system/command_line/command_line.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "menu/launch/race_switches.hpp"
#include "render/renderer_choice.hpp"
#include "video/encoder/choice_words.hpp"
#include "standalone/process_arguments.hpp"
#include "system/command_line/switch_table.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::system {
namespace {


bool is_double_dash(std::string_view argument) {
    return argument.size() >= 2 && argument.starts_with("--");
}

// "--name=value" → name and, when there is an "=", the value.
struct Split {
    std::string_view name;
    std::optional<std::string_view> value;
};

// The argument must start with "--". Only the first "=" splits, so "--out=a=b" gives the value
// "a=b", and "--out=" gives an empty value, which differs from no value at all.
Split split_switch(std::string_view argument) {
    const std::string_view rest = argument.substr(2);
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return {rest, std::nullopt};
    return {rest.substr(0, equals), rest.substr(equals + 1)};
}

// An unknown name counts as taking no value, so the argument after it is looked at on its own.
bool takes_value(std::string_view name) {
    const SwitchRow* row = find_switch(fmt::format("--{}", name));
    return row != nullptr && !row->value_form.empty();
}

// The run switches whose values are read and judged here.
constexpr std::array<std::string_view, 13> valued_run_switches{
    "to",      "from",    "out",      "fps",      "hud",       "size",         "pointer",
    "quality", "encoder", "renderer", "instance", "game-data", "render-replay"};

std::optional<std::string> check_names(std::span<const std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (!is_double_dash(arguments[i])) continue;
        const Split split = split_switch(arguments[i]);
        const SwitchRow* row = find_switch(fmt::format("--{}", split.name));
        if (row == nullptr) {
            return fmt::format("--{}: is not a switch of this program; `zelk --help` lists them", split.name);
        }
        // Steps over a value given as the next argument, so a value that itself begins with "--"
        // is not looked up as a switch.
        if (!row->value_form.empty() && !split.value) ++i;
    }
    return std::nullopt;
}

// Judges one run switch's value into the record; gives the refusal when it fails its check.
std::optional<std::string> take_value(RunSwitches& s, std::string_view name, std::string_view value) {
    const auto wanted = [&](std::string_view what) { return fmt::format("--{} {}: {}", name, value, what); };
    if (name == "to" || name == "from") {
        const auto hundredths = switches::parse_seconds(value);
        if (!hundredths) return wanted("a time in seconds, like 90 or 12.5, is wanted");
        (name == "to" ? s.to : s.from) = *hundredths;
    } else if (name == "fps") {
        const auto fps = switches::parse_count(value);
        if (!fps || *fps < 1 || *fps > most_fps)
            return wanted(fmt::format("a number from 1 to {} is wanted", most_fps));
        s.fps = *fps;
    } else if (name == "hud") {
        const auto hud = switches::parse_hud_bits(value);
        if (!hud) return wanted("two numbers, like 31,0, are wanted");
        s.hud = *hud;
    } else if (name == "size") {
        const auto size = switches::parse_size(value);
        if (!size) {
            return wanted(fmt::format("a size like 1280x720 is wanted (sides of {} to {})",
                                      switches::smallest_side, switches::largest_side));
        }
        s.size = *size;
    } else if (name == "pointer") {
        const std::uint8_t pointer = switches::parse_pointer(value);
        if (pointer == switches::pointer_none) return switches::pointer_message(value);
        s.pointer = pointer;
    } else if (name == "quality") {
        const std::uint8_t quality = video::parse_quality(value);
        // 255 is the parser's answer for an unknown word; check_combinations reads the same number
        // in the record as no quality given.
        if (quality == 255) return wanted("low, medium, high or best is wanted");
        s.quality = quality;
    } else if (name == "encoder") {
        const std::uint8_t encoder = menu::launch::parse_encoder_word(value);
        if (encoder == menu::launch::encoder_unknown) return wanted("automatic or software is wanted");
        s.encoder = encoder;
    } else if (name == "instance") {
        const auto instance = switches::parse_count(value);
        if (!instance || *instance < 1 || *instance > most_instances) {
            return wanted(fmt::format("a number from 1 to {} is wanted", most_instances));
        }
        s.instance = *instance;
    } else if (name == "renderer") {
        // Stored unjudged; the name is checked in check_combinations, once all switches have been
        // read.
        s.renderer = std::string(value);
    } else if (name == "out") {
        s.out = std::string(value);
    } else if (name == "game-data") {
        s.game_data = std::string(value);
    } else if (name == "render-replay") {
        s.render_replay = std::string(value);
    }
    return std::nullopt;
}

// Fills the record from left to right, so a repeated switch keeps its last value: "--out a --out
// b" leaves b. On a refusal the fields set so far stay in the record, and callers must not use it.
std::optional<std::string> read_run_switches(std::span<const std::string> arguments, RunSwitches& s) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument.size() < 2) continue;
        if (argument == "--no-sound") {
            s.no_sound = true;
            continue;
        }
        if (argument == "--allow-another") {
            s.allow_another = true;
            continue;
        }
        if (!argument.starts_with("--")) continue;
        const Split split = split_switch(argument);
        const bool run_switch = std::find(valued_run_switches.begin(), valued_run_switches.end(),
                                          split.name) != valued_run_switches.end();
        if (!run_switch) {
            // A switch that is read elsewhere still has its value skipped, or that value could be
            // taken for a run switch here.
            if (!split.value && takes_value(split.name)) ++i;
            continue;
        }
        std::string_view value;
        if (split.value) {
            value = *split.value;
        } else if (i + 1 < arguments.size()) {
            // The next argument is the value whatever it looks like: "--out --fps" makes "--fps"
            // the file name.
            value = arguments[++i];
        } else {
            return fmt::format("--{} needs a value", split.name);
        }
        if (auto refusal = take_value(s, split.name, value)) return refusal;
    }
    return std::nullopt;
}

std::optional<std::string> check_combinations(const RunSwitches& s) {
    // A quality of 255 and an encoder of 2 count as not given here. If the record's starting
    // values change, these tests must change with them, or a plain start would be refused.
    const bool video_switch =
        s.out || s.size || s.fps || s.quality != 255 || s.encoder != 2 || s.no_sound || s.from || s.to;
    if (!s.render_replay && video_switch) {
        return "--out, --size, --fps, --quality, --encoder, --no-sound, --from and --to go with "
               "--render-replay";
    }
    if (s.render_replay && !s.out) return "--render-replay needs --out <video file>";
    if (s.renderer && render::parse_renderer_name(*s.renderer) == 255) {
        return fmt::format("--renderer {}: not a renderer; the choices are gpu, gl or software", *s.renderer);
    }
    return std::nullopt;
}

// The names come first, so a misspelt switch is reported before any bad value, even one further
// left.
std::optional<std::string> judge(std::span<const std::string> arguments, RunSwitches& s) {
    if (auto refusal = check_names(arguments)) return refusal;
    if (auto refusal = read_run_switches(arguments, s)) return refusal;
    return check_combinations(s);
}

}  // namespace

Verdict judge_command_line(std::span<const std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Comes before everything else because refusals quote arguments in their text; the message
        // counts from 1, so the first argument is "argument 1".
        if (!text::is_utf8(arguments[i])) {
            return {Verdict::Outcome::Refused, fmt::format("argument {}: is not UTF-8 text", i + 1)};
        }
    }
    // Help wins over any refusal except the UTF-8 one, as the line is not judged further. The
    // words are matched at any place, even where one stands as another switch's value.
    const bool help = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
        return a == "-h" || a == "-?" || a == "/?" || a == "--help";
    });
    if (help) return {Verdict::Outcome::Help, help_text()};
    RunSwitches s;
    if (auto refusal = judge(arguments, s)) return {Verdict::Outcome::Refused, std::move(*refusal)};
    return {};
}

RunSwitches parse_run_switches(std::span<const std::string> arguments) {
    RunSwitches s;
    // A refused line gives a fresh default record, not the partly filled one.
    if (judge(arguments, s)) return {};
    return s;
}

const RunSwitches& run_switches() {
    // Parsed once, at the first call, so the process arguments must be in place by then; later
    // calls return the same record.
    static const RunSwitches switches = parse_run_switches(process_arguments());
    return switches;
}

// The log name is the first argument that is not a switch, a switch's value or a name ending in
// ".exe": "zelk.exe -x my.log" gives "my.log". Without one it is "zelk.log".
std::string log_file_name(std::span<const std::string> arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (is_double_dash(argument)) {
            const Split split = split_switch(argument);
            if (!split.value && takes_value(split.name)) ++i;
            continue;
        }
        // Single-dash switches are skipped alone, so the argument after one can still become the
        // log name.
        if (argument.starts_with('-')) continue;
        // The length test keeps the subtraction below from wrapping around for names under four
        // characters.
        if (argument.size() >= 4) {
            std::string tail(argument.substr(argument.size() - 4));
            std::transform(tail.begin(), tail.end(), tail.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (tail == ".exe") continue;
        }
        return std::string(argument);
    }
    return "zelk.log";
}

std::uint32_t frames_from_environment() {
    const char* value = std::getenv("ZELK_FRAMES");
    // An unset variable, text that is not UTF-8 and text that is no count all give 0.
    if (value == nullptr || !text::is_utf8(value)) return 0;
    return switches::parse_count(value).value_or(0u);
}

std::uint32_t frame_time_from_environment() {
    const char* value = std::getenv("ZELK_FRAME_MS");
    if (value == nullptr || !text::is_utf8(value)) return 0;
    // A larger number is lowered to max_frame_time_ms, not refused.
    return std::min(switches::parse_count(value).value_or(0u), max_frame_time_ms);
}

void refuse_command_line(std::string_view why) {
    fatal::refuse("system::read_command_line", why);
}

}  // namespace zelk::system
