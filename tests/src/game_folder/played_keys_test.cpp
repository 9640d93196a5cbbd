// A key redefined as a player does it: the built game on a virtual X display in the demo folder,
// real keys typed from the main menu through the options and the first player's details to the
// redefine-keys page, a row chosen and a new key typed; the key kept in the player's record as
// the options document holds it once the game has ended.
#include <gtest/gtest.h>

#include <toml.hpp>

#include "played_moves.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_keys_test {

// The game's key code of the X key typed (its scancode, as the keyboard tables number it).
constexpr std::int64_t code_of_x = 0x2D;

TEST(PlayedKeys, AKeyTypedOnTheRedefineKeysPageIsTheFirstPlayersKey) {
    VirtualDisplay display{"1024x768x24"};
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    {
        PlayedGame game(display, folder.path(), {});
        ASSERT_TRUE(at_options(game));
        ASSERT_TRUE(opened(game, "player_details_loop"));
        ASSERT_TRUE(opened(game, "player_pages::player1_details"));
        for (int k = 0; k < 7; ++k) ASSERT_TRUE(moved(game, "Down"));
        ASSERT_TRUE(opened(game, "player_pages::redefine_keys_player1"));
        ASSERT_TRUE(moved(game, "Down"));
        // The first key's row waits for a key; a grab after Return has it taken before X comes.
        ASSERT_TRUE(game.key("Return"));
        ASSERT_TRUE(game.grab_until([](const ScreenGrab&) { return true; }).present());
        ASSERT_TRUE(game.key("x"));
        ASSERT_TRUE(game.wait_for("screens::capture_key: key 45 at place 0")) << game.log();
        EXPECT_EQ(game.stop(), 0);
    }
    const toml::value options = toml::parse(folder.path() / "var/zelk.toml");
    const auto& keys = toml::find(options, "players", "player_1", "key_scan_codes").as_array();
    ASSERT_EQ(keys.size(), 12u);
    EXPECT_EQ(keys[0].as_integer(), code_of_x);
}

}  // namespace played_keys_test
}  // namespace zelk::test
