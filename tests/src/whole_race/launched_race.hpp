// The race a player launches in a demo folder: the built program with the folder's `--stage`
// and `--car` and `--then quit`, under the offscreen video and dummy audio drivers, ending by
// itself after a number of frames, on a fixed game time per frame (ZELK_FRAME_MS), so that what
// its frames show never depends on how fast the machine drew them. `environment` ("NAME=value")
// takes the place of the setting of that name or adds to them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// The game time each frame of a launched race takes: about thirty frames a second.
inline constexpr std::uint32_t race_frame_ms = 33;

// The run's settings: the drivers, the game time each frame takes and the frames it ends after.
inline RunOptions launched_run_options(std::uint32_t frames) {
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                           "ZELK_FRAME_MS=" + std::to_string(race_frame_ms)};
    options.frames = frames;
    return options;
}

inline ProgramRun run_launched_race(const std::filesystem::path& folder, const DemoFolder& demo, std::uint32_t frames,
                                    const std::vector<std::string>& environment = {}) {
    RunOptions options = launched_run_options(frames);
    for (const std::string& entry : environment) {
        const std::string_view name = std::string_view(entry).substr(0, entry.find('=') + 1);
        auto same = std::find_if(options.environment.begin(), options.environment.end(),
                                 [&](const std::string& ours) { return ours.starts_with(name); });
        if (same != options.environment.end()) *same = entry;
        else options.environment.push_back(entry);
    }
    return run_program(folder, {"--stage", demo.stage_switch, "--car", demo.car_switch, "--then", "quit"}, options);
}

}  // namespace zelk::test
