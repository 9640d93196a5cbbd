// The arcade started from the command line as a player starts it: the built game on a virtual X
// display in the demo folder. `--mode arcade --car 1 --then quit` races level 1's first stage
// (the launch answers the car choice; the next stage screen is left with Return), the race is
// left through its quit question and the run ends by itself after it with code 0 (it once ended
// with code 1 as the race set-up refused an arcade car count of 0); a level not yet won is
// refused before anything starts, with the levels' opened marks.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>

#include "played_moves.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/demo/files/packer.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_arcade_test {

TEST(PlayedArcade, TheLaunchedArcadeRacesLevelOnesFirstStageAndTheRunEndsAfterIt) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--mode", "arcade", "--car", "1", "--then", "quit"});
    MenuWalk walk(game);
    WALK(walk.wait("menu::arcade_flow: from level 0"));
    WALK(walk.wait("menu::arcade_next_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::arcade_flow: level 0, stage 1: course 21"));
    WALK(walk.wait("race::load_stage: loaded in"));
    WALK(leave_launched_race(walk));
    EXPECT_TRUE(ended_cleanly(game));
}

TEST(PlayedArcade, ALevelNotYetWonIsRefusedWithTheOpenedMarks) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--mode", "arcade", "--level", "3", "--car", "1", "--then", "quit"});
    ASSERT_TRUE(game.wait_for("standalone: ending: a launch that cannot start")) << game.log();
    EXPECT_EQ(game.stop(), 1) << game.log();
    EXPECT_NE(game.log().find("arcade level 3 is not open (the opened marks of levels 2 .. 6: 0 0 0 0 0)"), std::string::npos)
        << game.log();
    EXPECT_EQ(game.log().find("race::load_stage"), std::string::npos) << game.log();
}

// The speed of car `car` in the game log's replay check line of race clock `clock` (its speed word
// the bits of a float, in metres a second); -1 when the line or the car is missing.
float checked_speed(const std::string& log, std::uint32_t clock, std::uint32_t car) {
    const std::string head = "replay check: recording, clock " + std::to_string(clock) + ": ";
    const std::size_t line = log.find(head);
    if (line == std::string::npos) return -1;
    const std::string entry = "car " + std::to_string(car) + " ";
    const std::size_t at = log.find(entry, line), end = log.find('\n', line);
    if (at == std::string::npos || at > end) return -1;
    std::istringstream words(log.substr(at + entry.size(), end - at));
    std::string hash, label;
    std::uint32_t bits = 0;
    words >> hash >> label >> std::hex >> bits;
    return label == "speed" ? std::bit_cast<float>(bits) : -1;
}

// The grid's two computer cars (cars 2 and 3, placed on the road ahead of the player) drive on
// round the loop's first bends while the player stands at the start: every replay check from the
// tenth second to the thirtieth finds both at speed. They once stopped at the first bend, cutting
// in over the road's inner edge towards a look-ahead point a quarter of the loop on.
TEST(PlayedArcade, TheGridsComputerCarsDriveOnRoundTheLoopsBends) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {"--mode", "arcade", "--car", "1", "--then", "quit"}, {"ZELK_FRAME_MS=50"});
    MenuWalk walk(game);
    WALK(walk.wait("menu::arcade_next_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::arcade_flow: level 0, stage 1: course 21"));
    WALK(walk.wait("replay check: recording, clock 3000: "));
    const std::string log = game.log();
    for (const std::uint32_t clock : {1000u, 2000u, 3000u})
        for (const std::uint32_t car : {2u, 3u}) {
            SCOPED_TRACE("clock " + std::to_string(clock) + ", car " + std::to_string(car));
            EXPECT_GT(checked_speed(log, clock, car), 8.0f) << log;
        }
    WALK(walk.press("Escape", "drive::race_loop: the quit question asks"));
    WALK(walk.press("y", "menu::launch: the race is over; leaving (--then quit)"));
    WALK(walk.ended());
    EXPECT_TRUE(ended_cleanly(game));
}

// A course whose racing line is too short for the grid's two cars ahead (the sprint's sixteen
// line points) is refused as the race sets its grid up, with the text in the logs, and the cars
// are never placed past its finish.
constexpr const char* race_line_too_short =
    "a racing line too short for the arcade grid: its two cars ahead would stand past the finish";

TEST(PlayedArcade, ACourseWithALineTooShortForTheGridIsRefusedWithTheLoggedText) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    folder.write(packed_course_path(21), pack_words(short_line_sprint_course()));
    PlayedGame game(display, folder.path(), {"--mode", "arcade", "--car", "1", "--then", "quit"});
    MenuWalk walk(game);
    WALK(walk.wait("menu::arcade_next_stage_loop: takes keys"));
    WALK(walk.press("Return", "menu::arcade_flow: level 0, stage 1: course 21"));
    const std::string refused = std::string("menu::launch refused: ") + race_line_too_short;
    ASSERT_TRUE(game.wait_for("standalone: ending: " + refused)) << game.log();
    EXPECT_EQ(game.stop(), 1) << game.log();
    const std::string game_log = file_text(folder.path() / "var/logfile.txt");
    EXPECT_NE(game_log.find("arcade grid: cars at line points 44 and 84 of 16"), std::string::npos) << game_log;
    EXPECT_NE(game_log.find(race_line_too_short), std::string::npos) << game_log;
    EXPECT_EQ(game.log().find("replay check: recording, clock 1:"), std::string::npos) << "no step raced";
}

}  // namespace played_arcade_test
}  // namespace zelk::test
