// The main menu's lit item is found at a glance: under its name the marker bar in the lit texts'
// gold, moving along with Right, and nowhere on the screen the sprite sheet's pink (a glyph drawn
// in the sheet's own key or ink colours rather than the menus' look).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"

#include "menu_state/static_menus.hpp"

namespace zelk::test {
namespace menu_marker_walk_test {

constexpr std::uint16_t main_menu_number = 5;

// Pink: strong red and blue, little green (the sheet's frames 0xFF00FF, its sprites' 0xF840C0).
bool pink(std::uint32_t p) {
    const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r >= 0xC0 && g <= 0x70 && b >= 0x90;
}

std::size_t pink_pixels(const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    std::size_t count = 0;
    for (std::uint32_t y = at.y0; y < at.y1; ++y)
        for (std::uint32_t x = at.x0; x < at.x1; ++x) count += pink(shot.at(x, y)) ? 1 : 0;
    return count;
}

// The marker's gold pixels about item n's marker place (its box, under the name).
std::size_t marker_pixels(const ScreenGrab& shot, std::uint32_t item) {
    const menu::ItemDef& def = menu::static_menu(main_menu_number).items[item - 1];
    const PictureRect at = picture_of(shot);
    std::size_t count = 0;
    for (std::int32_t y = def.box_y - 2; y < def.box_y + 16; ++y)
        for (std::int32_t x = def.box_x - 2; x < def.box_x + 10; ++x)
            count += (shot.at(at.x0 + static_cast<std::uint32_t>(x), at.y0 + static_cast<std::uint32_t>(y)) & 0xFFFFFFu) ==
                             demo::lit_marker_ink
                         ? 1
                         : 0;
    return count;
}

// Item `lit`'s marker drawn whole (a bar of 5 x 12 less its key pixel), no other item's, no pink.
::testing::AssertionResult marked(const ScreenGrab& shot, std::uint32_t lit) {
    if (const std::size_t p = pink_pixels(shot); p != 0) return ::testing::AssertionFailure() << p << " pink pixels";
    const std::size_t items = menu::static_menu(main_menu_number).items.size();
    for (std::uint32_t n = 1; n <= items; ++n) {
        const std::size_t gold = marker_pixels(shot, n);
        if (n == lit && gold < 50) return ::testing::AssertionFailure() << "item " << n << "'s marker: " << gold << " pixels";
        if (n != lit && gold != 0) return ::testing::AssertionFailure() << "a marker under item " << n;
    }
    return ::testing::AssertionSuccess();
}

TEST(MenuMarkerWalk, TheLitItemsMarkerIsAGoldBarUnderItAndNothingIsPink) {
    START_WALK(run);
    SHOT_SHOWS(first, [](const ScreenGrab& g) { return marked(g, 1); });
    WALK(walk.move("Right"));
    SHOT_SHOWS(second, [](const ScreenGrab& g) { return marked(g, 2); });
}

}  // namespace menu_marker_walk_test
}  // namespace zelk::test
