// A key redefined as a player does it: the built game on a virtual X display in the demo folder,
// real keys typed from the main menu through the options and the first player's details to the
// visual preferences page (its nine values in their column) and back, then to the redefine-keys
// page, a row chosen and a new key typed; the new key's name shown on its row, and the key kept
// in the player's record as the options document holds it once the game has ended. (The details'
// controller item leads nowhere here: a folder without pads has it dimmed and passed over, so the
// controller and buttons pages are the controller pages' run test's, over SDL's virtual pad.)
#include <gtest/gtest.h>

#include <chrono>

#include "played_moves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace played_keys_test {

// The game's key code of the X key typed (its scancode, as the keyboard tables number it).
constexpr std::int64_t code_of_x = 0x2D;

// The first key's row of names on the 800 x 600 picture, which the window centres.
struct Band {
    std::uint32_t x0, y0, x1, y1;
};
Band first_key_row(const ScreenGrab& grab) {
    const std::uint32_t x = (grab.width - 800) / 2, y = (grab.height - 600) / 2;
    return {x + 460, y + 175, x + 790, y + 203};
}

// A grab whose first key's row has shown the same pixels for longer than the prompt's blink.
ScreenGrab settled_row(PlayedGame& game) {
    ScreenGrab last;
    auto since = std::chrono::steady_clock::now();
    return game.grab_until([&](const ScreenGrab& g) {
        const auto now = std::chrono::steady_clock::now();
        const Band row = first_key_row(g);
        if (!last.present() || last.width != g.width || pixels_differing(last, g, row.x0, row.y0, row.x1, row.y1) > 0) {
            last = g;
            since = now;
            return false;
        }
        return now - since > std::chrono::milliseconds(1500);
    });
}

// The preferences' nine values, each at x 465, from y 200 down, 29 apart, and nothing else in
// the column.
// The preferences page's value column from x 465 (right of the items' names, which end there),
// one text on each of its nine lines 29 apart from line 200.
constexpr std::uint32_t value_column = 466;

bool preference_column_shown(const ScreenGrab& grab) {
    for (std::uint32_t row = 0; row < 9; ++row)
        if (ink_width(grab, value_column, 800, 200 + 29 * row, any_ink, 20) == 0) return false;
    return true;
}

TEST(PlayedKeys, AKeyTypedOnTheRedefineKeysPageIsTheFirstPlayersKey) {
    VirtualDisplay display{"1024x768x24"};
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    {
        PlayedGame game(display, folder.path(), {});
        MenuWalk walk(game);
        WALK(at_options(walk));
        WALK(walk.open("menu::player_details_loop"));
        WALK(walk.open("menu::player_pages::player1_details"));
        // Item 10 (the controller item 9 passed over): the visual preferences.
        for (int k = 0; k < 8; ++k) WALK(walk.move("Down"));
        WALK(walk.open("menu::visual_preferences_loop"));
        const ScreenGrab preferences = game.grab_until(preference_column_shown);
        ASSERT_TRUE(preferences.present()) << game.log();
        // Each row shows its switch's word from the run at 1387 (the demo player's rear mirror
        // off, the other displays on), the last row the units' from the run at 883 (metric off).
        for (std::uint32_t row = 0; row < 9; ++row)
            EXPECT_TRUE(texts_shown(preferences, {{demo_message_shown(row == 8 ? 883 : row == 3 ? 1387 : 1388), 41,
                                                   465, static_cast<std::int32_t>(200 + 29 * row)}}))
                << row;
        WALK(walk.back("menu::player_pages::player1_details"));
        // Back on item 10; Up passes item 9 over again to the redefine-keys item.
        WALK(walk.move("Up"));
        WALK(walk.open("menu::player_pages::redefine_keys_player1"));
        WALK(walk.move("Down"));
        // The first key's row waits for a key once the page took Return: X then is the new key.
        WALK(walk.move("Return"));
        WALK(walk.press("x", "screens::capture_key: key 45 at place 0"));
        WALK(walk.move("Down"));
        const ScreenGrab after = settled_row(game);
        ASSERT_TRUE(after.present()) << game.log();
        const Band row = first_key_row(after);
        // The demo folder's fonts ink every glyph alike and its locale names no key, so the new
        // name ("0x2D") looks as the old one did: the row shows a name, steady, where the prompt
        // blinked (the name itself is the key-name column's tests' concern). The highlight has
        // moved on to the next row.
        std::size_t inked = 0;
        for (std::uint32_t y = row.y0; y < row.y1; ++y)
            for (std::uint32_t x = row.x0; x < row.x1; ++x) inked += after.at(x, y) != 0 ? 1 : 0;
        EXPECT_GT(inked, 0u) << "the new key's name";
        EXPECT_EQ(game.log().find("refused"), std::string::npos) << game.log();
        EXPECT_EQ(game.stop(), 0);
    }
    const std::vector<std::int64_t> keys =
        TomlFile(folder.path() / "var/zelk.toml").integers({"players", "player_1", "key_scan_codes"});
    ASSERT_EQ(keys.size(), 12u);
    EXPECT_EQ(keys[0], code_of_x);
}

}  // namespace played_keys_test
}  // namespace zelk::test
