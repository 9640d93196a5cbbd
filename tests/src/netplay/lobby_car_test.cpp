// The lobby's car button, played: the joiner opens the car screen from his lobby, leaves it with
// Escape and keeps his car, then takes the carousel's car with Return, and both tables show his
// row with a car of its own. (The car screen was run without a list of cars to turn, and the game
// stopped on it: "no list of cars". Then, in a lobby from the command line, the screen turned no
// car models: the front end's scene was left to the launched lobby, which loads it only after a
// race.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {
namespace {

// The car column of the lobby's rows (the car badge from x 394, the last result from x 466) and
// the first row's top; a row is as high as the names' ink bands lie apart.
constexpr std::uint32_t car_column_x = 390, car_column_end = 462, first_row_y = 140;

// Whether a lobby of two rows shows the two rows' cars alike: the car columns of both rows equal
// pixel for pixel. None when the grab shows no such lobby.
std::optional<bool> cars_alike(const ScreenGrab& grab) {
    if (table_rows(grab) != 2) return std::nullopt;
    const auto bands = table_row_bands(grab);
    const std::uint32_t row = bands[1].first - bands[0].first;
    for (std::uint32_t y = 0; y < row; ++y)
        for (std::uint32_t x = car_column_x; x < car_column_end; ++x)
            if (grab.at(x, first_row_y + y) != grab.at(x, first_row_y + row + y)) return false;
    return true;
}

// Whether the car screen's carousel shows a car in its middle: one of the folder's car paints
// over some hundreds of its pixels there.
bool car_in_the_middle(const ScreenGrab& grab) {
    constexpr PictureRect middle{280, 120, 530, 320};
    const auto paints = demo_car_paints();
    return std::any_of(paints.begin(), paints.end(),
                       [&](const demo::CarPaint& paint) { return paint_count(grab, middle, paint[0], 24) >= 200; });
}

TEST(Netplay, TheLobbysCarButtonChoosesTheJoinersCar) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheLobbysCarButtonChoosesTheJoinersCar");
}

TEST(InNamespace, TheLobbysCarButtonChoosesTheJoinersCar) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    PlayedGame &host = *pair.host, &joiner = *pair.joiner;
    for (PlayedGame* copy : {&host, &joiner}) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys));
        // Both players start in the folder's car.
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return cars_alike(g) == true; }).present());
    }

    // The car button is one to the right of the chat button (the joiner's lower row has no course
    // button). Escape leaves the car screen, back in the lobby, which takes keys again (Left lights
    // the chat button); the joiner keeps his car.
    MenuWalk walk(joiner);
    ASSERT_TRUE(lobby_keys(joiner, {"Right"}));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(walk.move("Escape"));
    ASSERT_TRUE(lobby_keys(joiner, {"Left"})) << joiner.log();
    EXPECT_EQ(cars_alike(joiner.grab_until([](const ScreenGrab& g) { return cars_alike(g).has_value(); })), true);

    // Again: the carousel opens on the player's own car, the first of the lobby's list; Right
    // turns it to the next car, which Return takes: both tables show the joiner's row with it.
    ASSERT_TRUE(lobby_keys(joiner, {"Right"}));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    EXPECT_TRUE(joiner.grab_until(car_in_the_middle).present()) << "the car screen shows no car";
    WALK(walk.move("Right"));
    WALK(walk.move("Return"));
    for (PlayedGame* copy : {&joiner, &host})
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return cars_alike(g) == false; }).present())
            << copy->log();
    EXPECT_EQ(MenuWalk::refusal_in(joiner.log()), "");

    // The lobby goes on: Escape leaves each in order.
    for (auto [copy, log] : {std::pair{&joiner, pair.joiner_program_log}, std::pair{&host, pair.host_program_log}}) {
        ASSERT_TRUE(lobby_keys(*copy, {"Escape"}));
        EXPECT_TRUE(file_gets(log, "menu::launch: the lobby is left; leaving (--then quit)", 60s)) << meeting_text(log);
    }
    EXPECT_EQ(joiner.stop(), 0);
    EXPECT_EQ(host.stop(), 0);
}

}  // namespace
}  // namespace zelk::test
