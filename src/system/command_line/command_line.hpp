// The command line as the program's entry judges it: the help, the check of every "--" switch
// against the switch table, the run switches kept for the run entry, the log file's name and
// the frame count of ZELK_FRAMES and the frame time of ZELK_FRAME_MS.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/command_line/switch_values.hpp"

namespace zelk::system {

// The run switches, built once per process. A field is absent until a switch sets it; the last
// occurrence of a switch wins. Defaults the help names are the readers' business.
struct RunSwitches {
    std::optional<std::string> renderer;  // as typed
    std::optional<std::string> game_data;
    std::optional<std::string> render_replay;  // as typed
    std::optional<std::string> out;
    std::optional<std::uint32_t> instance;  // 1..8
    std::optional<std::uint32_t> fps;       // 1..480
    std::optional<std::uint32_t> from;      // hundredths of a second
    std::optional<std::uint32_t> to;        // hundredths of a second
    std::optional<switches::Size> size;     // sides 160..16384
    std::optional<switches::HudBits> hud;
    bool allow_another = false;
    bool no_sound = false;
    std::uint8_t pointer = 2;    // 0 mouse, 1 touch, 2 not given
    std::uint8_t encoder = 2;    // 0 automatic, 1 software, 2 not given
    std::uint8_t quality = 255;  // 0 low .. 3 best, 255 not given
};

inline constexpr std::uint32_t most_instances = 8;
inline constexpr std::uint32_t most_fps = 480;

// What the entry does with a command line: print the help and end with 0, print the refusal and
// end with 2, or run.
struct Verdict {
    enum class Outcome { Help, Refused, Run };
    Outcome outcome = Outcome::Run;
    std::string text;  // the help or the refusal, without a final line feed for a refusal
};

// Help, then the names (pass 1), the run switches' values (pass 2) and their combinations.
Verdict judge_command_line(std::span<const std::string> arguments);

// The run switches of the arguments; every field absent when any check fails. Prints nothing.
RunSwitches parse_run_switches(std::span<const std::string> arguments);

// The process's run switches, built from `process_arguments` on the first call from any thread.
const RunSwitches& run_switches();

// The first free argument, or "zelk.log".
std::string log_file_name(std::span<const std::string> arguments);

// ZELK_FRAMES as a count, 0 when it is not set or not a count.
std::uint32_t frames_from_environment();
// ZELK_FRAME_MS as the game time a frame shown takes, at most a second; 0 when it is not set or
// not a count (the clock then runs on the monotonic clock).
inline constexpr std::uint32_t max_frame_time_ms = 1000;
std::uint32_t frame_time_from_environment();

// Ends the program with "system::read_command_line refused: {why}".
[[noreturn]] void refuse_command_line(std::string_view why);

}  // namespace zelk::system
