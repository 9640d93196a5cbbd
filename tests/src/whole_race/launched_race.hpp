// The race a player launches in a demo folder: the built program with the folder's `--stage`
// and `--car` and `--then quit`, under the offscreen video and dummy audio drivers, ending by
// itself after a number of frames. `environment` ("NAME=value") takes the place of the driver
// of that name or adds to them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.hpp"
#include "zelk/test/game_folder.hpp"

namespace zelk::test {

inline ProgramRun run_launched_race(const std::filesystem::path& folder, const DemoFolder& demo, std::uint32_t frames,
                                    const std::vector<std::string>& environment = {}) {
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (const std::string& entry : environment) {
        const std::string_view name = std::string_view(entry).substr(0, entry.find('=') + 1);
        auto same = std::find_if(options.environment.begin(), options.environment.end(),
                                 [&](const std::string& ours) { return ours.starts_with(name); });
        if (same != options.environment.end()) *same = entry;
        else options.environment.push_back(entry);
    }
    options.frames = frames;
    return run_program(folder, {"--stage", demo.stage_switch, "--car", demo.car_switch, "--then", "quit"}, options);
}

}  // namespace zelk::test
