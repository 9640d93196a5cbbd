// The race a player launches in a demo folder: the built program with the folder's `--stage`
// and `--car` and `--then quit`, under the offscreen video and dummy audio drivers, ending by
// itself after a number of frames.
#pragma once

#include <cstdint>
#include <filesystem>

#include "program_run.hpp"
#include "zelk/test/game_folder.hpp"

namespace zelk::test {

inline ProgramRun run_launched_race(const std::filesystem::path& folder, const DemoFolder& demo, std::uint32_t frames) {
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    options.frames = frames;
    return run_program(folder, {"--stage", demo.stage_switch, "--car", demo.car_switch, "--then", "quit"}, options);
}

}  // namespace zelk::test
