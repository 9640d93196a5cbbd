// The played tests' two moves through the menus: a key typed once the screen has been drawn, then
// waited on until the screen changes; and Return on the highlighted item, waited on until the
// loop it opens runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

inline ::testing::AssertionResult moved(PlayedGame& game, const std::string& key) {
    const ScreenGrab before = game.grab_until([](const ScreenGrab&) { return true; });
    if (!before.present()) return ::testing::AssertionFailure() << "no grab of the screen";
    if (!game.key(key)) return ::testing::AssertionFailure() << "xdotool did not type " << key;
    if (!game.grab_changed_from(before, 0, 0, before.width, before.height, 0).present())
        return ::testing::AssertionFailure() << key << " changed nothing\n" << game.log();
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult opened(PlayedGame& game, const std::string& loop) {
    if (!game.key("Return") || !game.wait_for("menu::" + loop + ": runs"))
        return ::testing::AssertionFailure() << loop << " did not open\n" << game.log();
    return ::testing::AssertionSuccess();
}

}  // namespace zelk::test
