// A whole race as a player starts it: the built program in the smallest complete game folder,
// `--stage` and `--car` from the folder's start command and `--then quit`, under the offscreen
// video and dummy audio drivers with a frame limit. The race loads, runs to the limit, keeps the
// last frame at the screen's size and ends with code 0.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t frames = 60;
constexpr std::size_t frame_width = 800, frame_height = 600;  // the race's screen mode, 32 bits a pixel
constexpr std::uintmax_t frame_bytes = frame_width * frame_height * 4;

using Pixel = std::array<unsigned char, 3>;

Pixel pixel_at(const std::vector<char>& frame, std::size_t x, std::size_t y) {
    const char* p = frame.data() + 4 * (y * frame_width + x);
    return {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]), static_cast<unsigned char>(p[2])};
}

// The share of the rows' pixels that are of the colour.
double colour_share(const std::vector<char>& frame, const Pixel& colour, std::size_t first_row, std::size_t end_row) {
    std::size_t found = 0;
    for (std::size_t y = first_row; y < end_row; ++y)
        for (std::size_t x = 0; x < frame_width; ++x) found += pixel_at(frame, x, y) == colour;
    return static_cast<double>(found) / static_cast<double>((end_row - first_row) * frame_width);
}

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
    ASSERT_EQ(std::filesystem::file_size(kept), frame_bytes);

    // The car stands level on the road at the start, the view behind it: the road, one flat grey
    // and under the view's middle at the frame's foot, fills much of the bottom quarter and none
    // of it shows in the upper half, above the horizon.
    std::ifstream in(kept, std::ios::binary);
    const std::vector<char> frame{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Pixel road = pixel_at(frame, frame_width / 2, frame_height - 10);
    EXPECT_TRUE(road[0] == road[1] && road[1] == road[2] && road[0] > 0 && road[0] < 255)
        << "not the road's grey: " << int{road[0]} << " " << int{road[1]} << " " << int{road[2]};
    EXPECT_GT(colour_share(frame, road, frame_height * 3 / 4, frame_height), 0.4);
    EXPECT_EQ(colour_share(frame, road, 0, frame_height / 2), 0.0);
}

}  // namespace
}  // namespace zelk::test
