// The played tests' moves through the menus: a key typed once the screen has been drawn, then
// waited on until the screen changes, and Return on the highlighted item, waited on until the
// loop it opens runs, each typed again when it was lost; and the ways from the opening films to
// the options and to the service area.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

// A menu takes the last key typed between two of its frames and none while it opens, so a key
// lost that way is typed again (up to five times, each waited on for 2 s). A key the screen loop
// logged as taken is never typed again, however late its frame shows it (on a loaded machine a
// frame can come after the 2 s, and a second key would move twice).
inline ::testing::AssertionResult moved(PlayedGame& game, const std::string& key) {
    const ScreenGrab before = game.grab_until([](const ScreenGrab&) { return true; });
    if (!before.present()) return ::testing::AssertionFailure() << "no grab of the screen";
    const auto changed = [&](const ScreenGrab& g) {
        return g.width == before.width && g.height == before.height &&
               pixels_differing(before, g, 0, 0, g.width, g.height) > 0;
    };
    constexpr std::string_view taken_line = " taken, item ";
    const std::size_t taken_before = count_of(game.log(), taken_line);
    const auto taken = [&] { return count_of(game.log(), taken_line) > taken_before; };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!game.key(key)) return ::testing::AssertionFailure() << "xdotool did not type " << key;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        const ScreenGrab shown = game.grab_until(
            [&](const ScreenGrab& g) { return changed(g) || taken() || std::chrono::steady_clock::now() > until; });
        if (shown.present() && changed(shown)) return ::testing::AssertionSuccess();
        if (taken()) {
            const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            (void)game.grab_until([&](const ScreenGrab& g) { return changed(g) || std::chrono::steady_clock::now() > later; });
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << key << " changed nothing\n" << game.log();
}

// Return typed while the screen still opens is lost as any key is: it is typed again until the
// loop it opens logs that it runs (up to four times, each waited on for 8 s, so that a slow
// opening is not taken for a lost key).
inline ::testing::AssertionResult opened(PlayedGame& game, const std::string& loop) {
    const std::string runs = "menu::" + loop + ": runs";
    const std::size_t before = count_of(game.log(), runs);
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!game.key("Return")) return ::testing::AssertionFailure() << "xdotool did not type Return";
        if (game.wait_for_within(runs, before + 1, std::chrono::seconds(8))) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << loop << " did not open\n" << game.log();
}

// Past the opening films, the main menu's options item (three to the right) opened.
inline ::testing::AssertionResult at_options(PlayedGame& game) {
    if (!game.wait_for("menu::play_films: done")) return ::testing::AssertionFailure() << "no films\n" << game.log();
    for (int k = 0; k < 3; ++k)
        if (auto right = moved(game, "Right"); !right) return right;
    return opened(game, "options_loop");
}

// Past the opening films, once the main menu is drawn (a key typed while it still opens can be
// missed): start rally, then its fifth item (time trial), one player, the car and the stage as
// they come (the stage choice showing the stage's card and best time over the stage's map), Return typed (again while
// nothing came of it) until player 1 is at the service area.
inline ::testing::AssertionResult at_service_area(PlayedGame& game) {
    if (!game.wait_for("menu::play_films: done")) return ::testing::AssertionFailure() << "no films\n" << game.log();
    const ScreenGrab main_menu = game.grab_until([](const ScreenGrab& g) {
        return std::any_of(g.pixels.begin(), g.pixels.end(), [](std::uint32_t p) { return p != 0; });
    });
    if (!main_menu.present()) return ::testing::AssertionFailure() << "no main menu\n" << game.log();
    if (auto rally = opened(game, "start_rally_loop"); !rally) return rally;
    for (int n = 0; n < 4; ++n)
        if (auto right = moved(game, "Right"); !right) return right;
    if (auto players = opened(game, "time_trial_select_players_loop"); !players) return players;
    const std::string at_stage = "menu::time_trial_select_stage_loop: takes keys";
    for (int n = 0; n < 8 && !game.wait_for_within(at_stage, 1, std::chrono::milliseconds(1500)); ++n)
        if (!game.key("Return")) return ::testing::AssertionFailure() << "xdotool did not type Return";
    if (!game.wait_for(at_stage)) return ::testing::AssertionFailure() << "no stage choice\n" << game.log();
    if (!game.grab_until(stage_choice_shown).present())
        return ::testing::AssertionFailure() << "the stage choice shows no card\n" << game.log();
    const std::string at_service = "menu::standings_steps::service_round: player 1 to the service area";
    for (int n = 0; n < 8 && !game.wait_for_within(at_service, 1, std::chrono::milliseconds(1500)); ++n)
        if (!game.key("Return")) return ::testing::AssertionFailure() << "xdotool did not type Return";
    if (!game.wait_for(at_service)) return ::testing::AssertionFailure() << "not at the service area\n" << game.log();
    return ::testing::AssertionSuccess();
}

}  // namespace zelk::test
