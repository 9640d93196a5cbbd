// The slot pages in a real run: the built game on a virtual X display in the demo folder with a
// player's saves, real keys to the main menu's "load championship" item; the page shows the ten
// names of its first page of saved games in two columns of five rows, 29 pixels apart, and under
// them the details of the game the cursor is on, or the empty details for an empty slot; the
// service area's save set-up page shows the named set-up among the empty slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "played_moves.hpp"
#include "zelk/demo/glyph_sheets.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_pages_test {

// The demo folder with the player's saves.
void write_demo_with_saves(const std::filesystem::path& folder) {
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(folder, demo);
}

// The names' colours over the set-up page's blue panels (and not the highlight's yellow): the
// levels of their typeface's ramp (typeface 40: ramp 0), its dark (level 0) among them.
bool name_text(std::uint32_t pixel) {
    for (std::uint8_t level = 0; level <= demo::ink_levels; ++level)
        if (pixel == demo::text_colour(0, level)) return true;
    return false;
}

TEST(PlayedPages, LoadChampionshipShowsTheSavedGamesNamesAndTheDetailsUnderTheCursor) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_demo_with_saves(folder.path());

    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(at_main_menu(walk));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::load_championship_loop"));
    const ScreenGrab page = game.grab_until([](const ScreenGrab& grab) { return run_starts(inked_rows(grab, 207, 500)).size() >= 5; });
    ASSERT_TRUE(page.present()) << game.log();
    const PictureRect at = picture_of(page);
    const std::vector<std::uint32_t> name_rows{181, 210, 239, 268, 297};
    // The names under the title band (the page's title stands above them, on line 48).
    std::vector<std::uint32_t> left = run_starts(inked_rows(page, 207, 500));
    std::erase_if(left, [](std::uint32_t y) { return y < 100; });
    // The right column's names; the details panel of the highlighted slot begins at line 353.
    std::vector<std::uint32_t> right = run_starts(inked_rows(page, 540, 800));
    std::erase_if(right, [](std::uint32_t y) { return y >= 340; });
    ASSERT_GE(left.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>(left.begin(), left.begin() + 5), name_rows) << "slots 0 to 4";
    EXPECT_EQ(right, name_rows) << "slots 5 to 9";
    // Slot 3 holds "Gravel rally", its neighbours the empty slots' names ("Game #02", "Game #04"),
    // which differ only in a digit: the demo fonts' digits are of their own widths, a few pixels apart.
    const auto empty_width = [&](std::uint32_t y) { return static_cast<int>(ink_width(page, 207, 500, y)); };
    EXPECT_GT(std::abs(empty_width(268) - empty_width(239)), 8);
    EXPECT_NEAR(empty_width(239), empty_width(297), 4);

    // The details panel: its heading at line 353 and the four cars' rows down to line 478.
    // A few pixels of the screen change from frame to frame; a text of the panel is hundreds.
    const auto details_differing = [&](const ScreenGrab& a, const ScreenGrab& b) {
        return pixels_differing(a, b, at.x0 + 100, at.y0 + 340, at.x0 + 800, at.y0 + 500);
    };
    // The first frame whose panel shows and differs from `before`'s by a text: a move's frame is
    // drawn some time after the move is logged.
    const auto details_after = [&](const ScreenGrab* before) {
        const ScreenGrab grab = game.grab_until([&](const ScreenGrab& g) {
            return inked_rows(g, 143, 760).contains(353) && (!before || details_differing(*before, g) > 200);
        });
        EXPECT_TRUE(grab.present()) << game.log();
        return grab;
    };
    // The page opens on its page switch (item 11), past the slots; Down goes on to item 12 and
    // then down the slots' first column.
    const ScreenGrab no_slot = details_after(nullptr);
    for (int k = 0; k < 5; ++k) WALK(walk.move("Down"));
    const ScreenGrab saved_game = details_after(&no_slot);  // item 4: slot 3: its heading and cars
    ASSERT_TRUE(saved_game.present()) << "the saved game's details never showed";
    WALK(walk.move("Down"));
    const ScreenGrab empty_slot = details_after(&saved_game);  // item 5: slot 4
    ASSERT_TRUE(empty_slot.present()) << "the saved game's details never went";
    EXPECT_LT(details_differing(no_slot, empty_slot), 20u) << "an empty slot shows the empty details";
    EXPECT_EQ(game.stop(), 0) << game.log();
}

// The service area's save set-up item (21, one Up from the item it opens on) opens the set-up
// page; the demo's named set-up in slot 2 shows its name where slots 1 and 3 show the empty slots'
// one. The names are centred on x 233 and 568, rows 29 apart from 68, the page switch under them.
TEST(PlayedPages, SaveSetUpShowsTheNamedSetUpsName) {
    VirtualDisplay display{"800x600x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_demo_with_saves(folder.path());

    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(at_service_area(walk, game));

    // The highlight's yellow frame, blinking, lies on the right column's last row (item 1) and
    // moves to the row above (item 21) with Up.
    constexpr std::uint32_t yellow = 0xFFFF00, frame_x = 735, item_1_y = 534, item_21_y = 506;
    ASSERT_TRUE(game.grab_until([&](const ScreenGrab& g) { return g.at(frame_x, item_1_y) == yellow; }).present())
        << game.log();
    WALK(walk.move("Up"));
    const auto on_item_21 = [&](const ScreenGrab& g) { return g.at(frame_x, item_21_y) == yellow; };
    ASSERT_TRUE(game.grab_until(on_item_21).present()) << game.log();
    WALK(walk.open("menu::save_setup_loop"));

    // The page's two columns of fifteen names over the page switch, in their typeface's colours
    // over the page's panels; the page's own items below the switch's line are not names.
    std::vector<std::uint32_t> name_rows;
    for (std::uint32_t r = 0; r < 15; ++r) name_rows.push_back(68 + 29 * r);
    name_rows.push_back(503);
    const auto names_at = [](const ScreenGrab& g, std::uint32_t x0, std::uint32_t x1) {
        std::vector<std::uint32_t> starts = run_starts(inked_rows(g, x0, x1, name_text));
        std::erase_if(starts, [](std::uint32_t y) { return y >= 503 + 29; });
        return starts;
    };
    const auto holds_rows = [&](const ScreenGrab& g, std::uint32_t x0, std::uint32_t x1) {
        const std::vector<std::uint32_t> starts = names_at(g, x0, x1);
        return std::includes(starts.begin(), starts.end(), name_rows.begin(), name_rows.end());
    };
    const ScreenGrab page = game.grab_until([&](const ScreenGrab& g) {
        return g.at(frame_x, item_1_y) != yellow && holds_rows(g, 150, 320) && holds_rows(g, 480, 660);
    });
    ASSERT_TRUE(page.present()) << game.log();
    EXPECT_EQ(names_at(page, 480, 660), name_rows) << "the right column: its rows alone";
    const auto width_at = [&](std::uint32_t x0, std::uint32_t x1, std::uint32_t y) {
        return ink_width(page, x0, x1, y, name_text);
    };
    EXPECT_GT(width_at(150, 320, 126), width_at(150, 320, 97)) << "slot 2's name";
    // The empty slots' names differ only in their numbers' digits, a few pixels apart in width.
    const auto apart = [](std::uint32_t a, std::uint32_t b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)); };
    EXPECT_LE(apart(width_at(150, 320, 97), width_at(150, 320, 155)), 4) << "slots 1 and 3 are empty";
    EXPECT_LE(apart(width_at(480, 660, 97), width_at(150, 320, 97)), 4) << "slot 16 is empty";
    EXPECT_EQ(game.stop(), 0) << game.log();
}

}  // namespace played_pages_test
}  // namespace zelk::test
