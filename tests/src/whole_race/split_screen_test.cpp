// The split screen of a launched race: with two, three and four players (`--players`) each
// player's view is drawn in its own rectangle of the screen, two beside each other, one above two,
// or two by two, and every view's edge shows where the rectangles meet; one player's view fills
// the screen. The third and fourth players' map textures are made by the level load, so those
// races start at all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// The kept frame of a race of `players`, its options gaining `options` and its screen of the
// size they give.
Frame frame_of_players(const char* players, const std::string& options = {}, int width = screen_width,
                       int height = screen_height) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::app) << options;
    const ProgramRun run = run_program(
        dir.path(), {"--stage", demo.stage_switch, "--car", demo.car_switch, "--players", players, "--then", "quit"},
        launched_run_options(30));
    EXPECT_EQ(run.exit_code, 0) << players << " players: " << run.err << read_text(dir.path() / "zelk.log");
    return kept_frame_in(dir.path(), width, height);
}

TEST(WholeRaceSplitScreen, EachPlayersViewLiesInItsRectangleOfTheScreen) {
    struct Case {
        const char* players;
        bool upper_columns, lower_columns, middle_rows;  // where the views' edges meet
    };
    const Case cases[] = {
        {"1", false, false, false},
        {"2", true, true, false},   // beside each other: 0..399 and 400..799
        {"3", false, true, true},   // one above two
        {"4", true, true, true},    // two by two
    };
    // Below the stage bar: the columns 399 and 400 in the upper and the lower half, the rows 299
    // and 300 across the screen.
    const Box upper{"the upper half's middle columns", 399, 40, 401, 290};
    const Box lower{"the lower half's middle columns", 399, 310, 401, 600};
    const Box middle{"the middle rows", 0, 299, 800, 301};
    for (const Case& c : cases) {
        const Frame frame = frame_of_players(c.players);
        for (const auto& [box, meet] : {std::pair{upper, c.upper_columns}, std::pair{lower, c.lower_columns},
                                        std::pair{middle, c.middle_rows}}) {
            const double share = share_in(frame, box, black);
            if (meet) EXPECT_GT(share, 0.95) << c.players << " players, " << box.piece;
            else EXPECT_LT(share, 0.05) << c.players << " players, " << box.piece;
        }
    }
}

// The race's screen mode of 640 x 480 in the options (the menus' 800 x 600 beside it): the two
// players' views are 0..319 and 320..639 wide, the black line where they meet lies on column 320
// below the stage bar, no line crosses the views, and each view's own middle is drawn.
TEST(WholeRaceSplitScreen, TwoPlayersOnA640By480ScreenSitBesideEachOther) {
    const Frame frame =
        frame_of_players("2", "display.menu_mode = 3282946\ndisplay.race_mode = 3282945\n", 640, 480);
    EXPECT_GT(share_in(frame, {"the middle column", 320, 40, 321, 480}, black), 0.95);
    EXPECT_LT(share_in(frame, {"the middle rows", 0, 239, 640, 241}, black), 0.05);
    for (const Box& middle : {Box{"the first view's middle", 159, 40, 161, 480}, Box{"the second view's middle", 479, 40, 481, 480}})
        EXPECT_LT(share_in(frame, middle, black), 0.5) << middle.piece;
}

}  // namespace
}  // namespace zelk::test
