// Player 1's pad as a player meets it in the demo folder: the pad taken on the controller page,
// then its buttons page's keep item; or the axes page (a meter of each axis's reading) and its
// first axis opened (its reading a meter beside the position row), and Right on the sensitivity row, which the game's own
// screenshots show turning from the linear response's label to the amount with its sign and the
// gentle response's label.
#include <gtest/gtest.h>

#include "pad_walk.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace axes_walk_test {

// The first axis's settings rows (typeface 41 at x 444): its dead zone (the pad's default
// profile: 100 per mille), its sensitivity and its full range.
::testing::AssertionResult axis_rows_shown(const ScreenGrab& shot, const std::string& sensitivity) {
    return texts_shown(shot, {{"10.0", 41, 444, 213}, {sensitivity, 41, 444, 243}, {"100.0", 41, 444, 273}});
}

TEST(AxesWalk, RightOnTheSensitivityRowStepsItAndTheRowSaysHowTheAxisAnswers) {
    WalkedGame run;
    PadWalk pad(run);
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    WALK(pad.controller_page_by_keys(walk));
    // The second item takes the pad; the fifth opens the axes page, whose second the first axis.
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::player_axes_loop"));
    // The axes page: each axis a meter on its item's line (the first, centred at rest, shows its
    // middle line), its name right of it, the wheel's flag below the six.
    SHOT_SHOWS(axes, [](const ScreenGrab& g) {
        return texts_shown(g, {{"x", 41, 600, 183}, {"rt", 41, 600, 333}, {"Off", 41, 444, 363}});
    });
    EXPECT_EQ(axes->at(444, 184) & 0xFFFFFFu, 0x040A2Eu);
    EXPECT_EQ(axes->at(583, 201) & 0xFFFFFFu, 0x040A2Eu);
    EXPECT_EQ(axes->at(514, 192) & 0xFFFFFFu, 0xB8D8FFu);
    WALK(walk.move("Down"));
    WALK(walk.open("menu::player_axis_loop"));
    SHOT_SHOWS(linear, [](const ScreenGrab& g) { return axis_rows_shown(g, "Linear"); });
    // The axis's reading beside the position row: the meter's background from x 444 to 643 with
    // its middle line at 544, the stick at rest.
    EXPECT_EQ(linear->at(444, 334) & 0xFFFFFFu, 0x040A2Eu);
    EXPECT_EQ(linear->at(643, 351) & 0xFFFFFFu, 0x040A2Eu);
    EXPECT_EQ(linear->at(544, 343) & 0xFFFFFFu, 0xB8D8FFu);
    // The fourth item is the sensitivity row.
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    SHOT_SHOWS(gentle, [](const ScreenGrab& g) { return axis_rows_shown(g, "+10 (Gentle)"); });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

// The buttons page of player 1's pad: its keep item (item 11, one Up from the page's first item)
// keeps the keys in the pad's profile, which the program log says.
TEST(AxesWalk, TheButtonsPagesKeepItemKeepsThePadsKeys) {
    WalkedGame run;
    PadWalk pad(run);
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    WALK(pad.controller_page_by_keys(walk));
    // The second item takes the pad; the sixth opens its buttons page.
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    for (int k = 0; k < 4; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::player_pages::player1_buttons"));
    WALK(walk.move("Up"));
    WALK(walk.press("Return", "menu::keep_player_keys: player 1"));
    EXPECT_NE(run.log().find("menu::keep_player_keys: player 1's keys kept in the controller's profile"),
              std::string::npos)
        << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(run.game->stop(), 0) << run.log();
}

}  // namespace axes_walk_test
}  // namespace zelk::test
