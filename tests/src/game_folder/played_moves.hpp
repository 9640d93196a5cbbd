// The played tests' two moves through the menus: a key typed once the screen has been drawn, then
// waited on until the screen changes, and Return on the highlighted item, waited on until the
// loop it opens runs; each typed again when it was lost.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

// A menu takes the last key typed between two of its frames and none while it opens, so a key
// lost that way is typed again (up to five times, each waited on for 2 s).
inline ::testing::AssertionResult moved(PlayedGame& game, const std::string& key) {
    const ScreenGrab before = game.grab_until([](const ScreenGrab&) { return true; });
    if (!before.present()) return ::testing::AssertionFailure() << "no grab of the screen";
    const auto changed = [&](const ScreenGrab& g) {
        return g.width == before.width && g.height == before.height &&
               pixels_differing(before, g, 0, 0, g.width, g.height) > 0;
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!game.key(key)) return ::testing::AssertionFailure() << "xdotool did not type " << key;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        const ScreenGrab shown = game.grab_until(
            [&](const ScreenGrab& g) { return changed(g) || std::chrono::steady_clock::now() > until; });
        if (shown.present() && changed(shown)) return ::testing::AssertionSuccess();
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

}  // namespace zelk::test
