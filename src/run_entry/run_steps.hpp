// The run entry's steps that decide something on their own, apart from the sequence that calls
// them, so that each can be checked alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/command_line/command_line.hpp"

namespace zelk::run_entry {

// Without --render-replay, the first given of the replay-to-video switches ends the run early
// ("--hud goes with --render-replay"); --render-replay without --out ends it too.
std::optional<std::string> check_video_switches(const system::RunSwitches& switches);

// With --render-replay: the render job, its window and HUD words and the rendering flag, and SDL's
// video and audio drivers "offscreen" and "dummy" unless the environment names its own.
void set_up_headless(const system::RunSwitches& switches);

// The log name of copy n: "zelk-{n}.log" for copy 2 and above when the name is "zelk.log",
// made absolute against the current folder when not empty.
std::string program_log_name(const std::string& log_name, std::uint32_t copy);

// The line about the folder's sharing, when this process is an instance or a further copy.
std::optional<std::string> sharing_line(std::optional<std::uint32_t> instance, std::uint32_t copy);

}  // namespace zelk::run_entry
