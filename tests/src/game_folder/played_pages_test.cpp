// The slot pages in a real run: the built game on a virtual X display in the demo folder with a
// player's saves, real keys to the main menu's "load championship" item; the page shows the ten
// names of its first page of saved games in two columns of five rows, 29 pixels apart, and under
// them the details of the game the cursor is on, or the empty details for an empty slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "picture_ink.hpp"
#include "played_moves.hpp"
#include "zelk/test/demo_saves.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_pages_test {

// The first rows of the runs of inked rows.
std::vector<std::uint32_t> run_starts(const std::set<std::uint32_t>& rows) {
    std::vector<std::uint32_t> starts;
    for (const std::uint32_t y : rows)
        if (!rows.contains(y - 1)) starts.push_back(y);
    return starts;
}

// The inked pixels' span across the run of inked rows that starts at picture row y.
std::uint32_t ink_width(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1, std::uint32_t y) {
    const PictureRect at = picture_of(grab);
    std::uint32_t first = x1, last = x0;
    for (std::uint32_t row = y; row < y + 28; ++row)
        for (std::uint32_t x = x0; x < x1; ++x)
            if (grab.at(at.x0 + x, at.y0 + row) != 0) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
    return last > first ? last - first : 0;
}

TEST(PlayedPages, LoadChampionshipShowsTheSavedGamesNamesAndTheDetailsUnderTheCursor) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(folder.path(), demo);

    PlayedGame game(display, folder.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    const ScreenGrab main_menu = game.grab_until([](const ScreenGrab& grab) { return inked_rows(grab, 0, 800).size() > 0; });
    ASSERT_TRUE(main_menu.present()) << game.log();
    ASSERT_TRUE(game.key("Right"));
    const PictureRect at = picture_of(main_menu);
    ASSERT_TRUE(game.grab_changed_from(main_menu, at.x0, at.y0, at.x1, at.y1, 0).present()) << game.log();
    ASSERT_TRUE(game.key("Return"));
    ASSERT_TRUE(game.wait_for("menu::load_championship_loop: runs")) << game.log();
    const ScreenGrab page = game.grab_until([](const ScreenGrab& grab) { return run_starts(inked_rows(grab, 207, 500)).size() >= 5; });
    ASSERT_TRUE(page.present()) << game.log();
    const std::vector<std::uint32_t> name_rows{181, 210, 239, 268, 297};
    const std::vector<std::uint32_t> left = run_starts(inked_rows(page, 207, 500));
    // The right column's names; the details panel of the highlighted slot begins at line 353.
    std::vector<std::uint32_t> right = run_starts(inked_rows(page, 540, 800));
    std::erase_if(right, [](std::uint32_t y) { return y >= 340; });
    ASSERT_GE(left.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>(left.begin(), left.begin() + 5), name_rows) << "slots 0 to 4";
    EXPECT_EQ(right, name_rows) << "slots 5 to 9";
    // Slot 3 holds "Gravel rally", its neighbours the empty slots' name.
    EXPECT_NE(ink_width(page, 207, 500, 268), ink_width(page, 207, 500, 239));
    EXPECT_EQ(ink_width(page, 207, 500, 239), ink_width(page, 207, 500, 297));

    // The details panel: its heading at line 353 and the four cars' rows down to line 478.
    const auto details_of = [&] {
        const ScreenGrab grab = game.grab_until([](const ScreenGrab& g) { return inked_rows(g, 143, 760).contains(353); });
        EXPECT_TRUE(grab.present()) << game.log();
        return grab;
    };
    // A few pixels of the screen change from frame to frame; a text of the panel is hundreds.
    const auto details_differing = [&](const ScreenGrab& a, const ScreenGrab& b) {
        return pixels_differing(a, b, at.x0 + 100, at.y0 + 340, at.x0 + 800, at.y0 + 500);
    };
    // The page opens on its page switch (item 11), past the slots; Down goes on to item 12 and
    // then down the slots' first column.
    const ScreenGrab no_slot = details_of();
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(moved(game, "Down"));
    const ScreenGrab saved_game = details_of();  // item 4: slot 3
    ASSERT_TRUE(moved(game, "Down"));
    const ScreenGrab empty_slot = details_of();  // item 5: slot 4
    EXPECT_GT(details_differing(no_slot, saved_game), 200u) << "the saved game's heading and cars";
    EXPECT_LT(details_differing(no_slot, empty_slot), 20u) << "an empty slot shows the empty details";
    EXPECT_EQ(game.stop(), 0) << game.log();
}

}  // namespace played_pages_test
}  // namespace zelk::test
