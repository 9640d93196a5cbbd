// The data-folder picker as a player meets it in a folder without game data: its two buttons are
// reached with Tab (Shift+Tab back) and pressed with Return, Space or the keypad's Enter, each
// press opening its dialog, which (SDL2 having none) ends with nothing picked, as the message
// under the buttons then says; Escape ends the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "zelk/test/menu_walk.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace picker_walk_test {

constexpr std::uint32_t message_colour = 0xFFBE78;  // the message's (255, 190, 120)

std::string pressed(std::string_view button) {
    return "zelk: the picker's button \"" + std::string(button) + "\" is pressed";
}

TEST(PickerWalk, TabReachesEachButtonAndReturnSpaceOrEnterPressesIt) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    PlayedGame game(display, folder.path(), {});
    ASSERT_TRUE(game.wait_for_output("zelk: the picker takes keys")) << game.output();
    // Each key, the presses it comes to so far: Return before any Tab presses nothing (the first
    // button's press is the first one's after it).
    struct Step {
        std::string keys;
        std::string_view button;
        std::size_t presses;
    };
    const Step steps[] = {{"Return", "", 0},
                          {"Tab Return", "Pick a folder", 1},
                          {"Tab space", "Pick a zip file", 1},
                          {"Tab KP_Enter", "Pick a folder", 2},
                          {"shift+Tab Return", "Pick a zip file", 2}};
    for (const Step& step : steps) {
        std::vector<std::string> typed{"key", "--delay", "50"};
        for (std::size_t at = 0; at < step.keys.size();) {
            const std::size_t space = std::min(step.keys.find(' ', at), step.keys.size());
            typed.push_back(step.keys.substr(at, space - at));
            at = space + 1;
        }
        ASSERT_TRUE(game.xdotool(typed)) << step.keys;
        if (step.button.empty()) continue;
        ASSERT_TRUE(game.wait_for_output(pressed(step.button), step.presses)) << step.keys << "\n" << game.output();
    }
    EXPECT_EQ(count_of(game.output(), pressed("Pick a folder")), 2u) << game.output();
    // The dialog's answer shows as the message under the buttons.
    const ScreenGrab said = game.grab_until([](const ScreenGrab& g) {
        for (std::uint32_t p : g.pixels)
            if (p == message_colour) return true;
        return false;
    });
    EXPECT_TRUE(said.present()) << "no message under the buttons";
    ASSERT_TRUE(game.key("Escape"));
    MenuWalk walk(game);
    WALK(walk.ended());
    EXPECT_EQ(game.stop(), 1) << game.output();
    EXPECT_NE(game.output().find("zelk: no game data in this folder, and none was picked."), std::string::npos)
        << game.output();
}

}  // namespace picker_walk_test
}  // namespace zelk::test
