// The front end's pictures after many races, as a player meets them in the demo folder: twenty
// single rallies raced from the main menu and left through the race's quit question and the
// review's leave question; the car screen's turning model then stands in its paints as it did
// before the first race (a model whose textures a race released is drawn as a plain white block).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

namespace zelk::test {
namespace race_textures_walk_test {

// The near-white pixels of the 800 x 600 picture: a model drawn without its textures is one.
std::size_t white_pixels(const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    std::size_t white = 0;
    for (std::uint32_t y = 0; y < 600; ++y)
        for (std::uint32_t x = 0; x < 800; ++x) {
            const std::uint32_t p = shot.at(at.x0 + x, at.y0 + y);
            if (((p >> 16) & 0xFF) > 0xF0 && ((p >> 8) & 0xFF) > 0xF0 && (p & 0xFF) > 0xF0) ++white;
        }
    return white;
}

// The car screen from the main menu, shot once its model is drawn, and back to the main menu.
std::optional<std::size_t> car_screen_white(WalkedGame& run, std::string& why) {
    MenuWalk& walk = *run.walk;
    if (WalkStep car = car_screen_from_main_menu(walk); !car) return why = car.why, std::nullopt;
    const std::optional<ScreenGrab> shot = run.shot([](const ScreenGrab& g) { return line_drawn(g, 300, 100, 700); }, &why);
    if (!shot) return std::nullopt;
    const std::size_t white = white_pixels(*shot);
    for (std::string_view back : {"menu::simple_select_players_loop", "menu::start_rally_loop", "menu::main_menu_loop"})
        if (WalkStep left = walk.back(back); !left) return why = left.why, std::nullopt;
    return white;
}

TEST(SingleRallyTexturesWalk, TheCarScreensModelKeepsItsPaintsAfterTwentyRaces) {
    START_WALK(run);
    std::string why;
    const std::optional<std::size_t> before = car_screen_white(run, why);
    ASSERT_TRUE(before) << why << "\n" << run.log();
    for (int race = 1; race <= 20; ++race) {
        SCOPED_TRACE(fmt::format("race {}", race));
        WALK(run.into_a_single_rally());
        WALK(run.leave_race_and_event());
        WALK(walk.back(main_menu));
    }
    const std::optional<std::size_t> after = car_screen_white(run, why);
    ASSERT_TRUE(after) << why << "\n" << run.log();
    // A white block where the model stood is some thousands of pixels more.
    EXPECT_LT(*after, *before + 2000) << "white pixels on the car screen: " << *before << " before the races, " << *after
                                      << " after";
    WALK(run.quit());
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace race_textures_walk_test
}  // namespace zelk::test
