// A whole race as a player starts it: the built program in the smallest complete game folder,
// `--stage` and `--car` from the folder's start command and `--then quit`, under the offscreen
// video and dummy audio drivers with a frame limit. The race loads, runs to the limit, keeps the
// last frame at the screen's size and ends with code 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t frames = 60;
constexpr std::uintmax_t frame_bytes = 800 * 600 * 4;  // the race's screen mode: 800 x 600, 32 bits

TEST(WholeRace, TheLaunchedRaceRunsToTheFrameLimitAndKeepsItsLastFrame) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    options.frames = frames;
    const ProgramRun run =
        run_program(dir.path(), {"--stage", demo.stage_switch, "--car", demo.car_switch, "--then", "quit"}, options);
    const std::string log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(run.exit_code, 0) << run.err << log;
    for (const std::string& line :
         {"race::load_stage: loaded in", "platform: 60 frames shown; the last is in zelk_frame.raw (800 x 600, 32 bits)",
          "menu::launch: the race is over; leaving (--then quit)"})
        EXPECT_NE(log.find("\n" + line), std::string::npos) << line << "\n" << log;
    EXPECT_TRUE(log.ends_with("standalone: ending: the game was closed\n")) << log;
    const std::filesystem::path kept = dir.path() / "zelk_frame.raw";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(std::filesystem::file_size(kept), frame_bytes);
}

}  // namespace
}  // namespace zelk::test
