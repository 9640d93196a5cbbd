// The loose stage raced as a player races it: the built game on a virtual X display in the demo
// folder with `--stage 1-3 --car 1 --then quit`, the accelerate key held from the race's first
// recorded step on, each frame a fixed 33 ms of game time; the run keeps its frame a second after
// the start, while the car spins away from the grid on the dust, and ends by itself with 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include "zelk/demo/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_loose_stage_test {

// The kept frame (zelk_frame.raw: the 800 x 600 race screen, blue, green, red and a spare byte a
// pixel) and, in the chase view, where the car's box stands on it: its rear wheels at the box's
// bottom corners, the road behind them in the rows below (between the HUD's corner panels), and
// the same rows of road farther right, which the rear wheels' dust does not reach.
struct KeptFrame {
    static constexpr int width = 800, height = 600;
    std::vector<unsigned char> bytes;
    std::uint32_t rgb(int x, int y) const {
        const unsigned char* p = bytes.data() + 4 * (static_cast<std::size_t>(y) * width + x);
        return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
};
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box behind_rear_wheels{250, 495, 455, 580}, road_aside{565, 495, 640, 580};

// The share of the box's pixels whose colour the road aside shows nowhere.
double share_unlike_the_road(const KeptFrame& frame, const Box& box) {
    std::set<std::uint32_t> road;
    for (int y = road_aside.y0; y < road_aside.y1; ++y)
        for (int x = road_aside.x0; x < road_aside.x1; ++x) road.insert(frame.rgb(x, y));
    std::size_t unlike = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++all) unlike += !road.contains(frame.rgb(x, y));
    return static_cast<double>(unlike) / static_cast<double>(all);
}

TEST(PlayedLooseStage, TheLooseStageDrivenWithTheAccelerateKeyHeldEndsByItselfWithDustBehindTheRearWheels) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    // The loading, the countdown's 9 s and a second of driving.
    PlayedGame game(display, folder.path(), {"--stage", "1-3", "--car", "1", "--then", "quit"},
                    {"ZELK_FRAME_MS=33", "ZELK_FRAMES=340", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.wait_for("replay check: recording, clock 1:")) << game.log();
    ASSERT_TRUE(game.xdotool({"keydown", "Up"}));
    ASSERT_TRUE(game.wait_for("frames shown; the last is in zelk_frame.raw")) << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
    const std::string log = game.log();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    EXPECT_NE(file_text(folder.path() / "var" / "logfile.txt").find("LOADLEVEL_INIT : init mark"), std::string::npos);
    // The held key drove the car: a recorded second with the car in a gear and moving on.
    EXPECT_TRUE(std::regex_search(log, std::regex("replay check: recording, clock [1-9][0-9]*000: car 0 [0-9a-f]+ speed 41[0-9a-f]+ gear [1-7]")))
        << log;
    // The rear wheels' rolling dust lies on the road behind them: most of the pixels there are of
    // colours the bare road beside them has none of (the bare road: a few in a hundred).
    std::ifstream raw(folder.path() / "zelk_frame.raw", std::ios::binary);
    const KeptFrame frame{{std::istreambuf_iterator<char>(raw), std::istreambuf_iterator<char>()}};
    ASSERT_EQ(frame.bytes.size(), std::size_t{4} * KeptFrame::width * KeptFrame::height);
    EXPECT_GT(share_unlike_the_road(frame, behind_rear_wheels), 0.25) << "dust behind the rear wheels";
}

}  // namespace played_loose_stage_test
}  // namespace zelk::test
