// The options as a player walks them in the demo folder: the general volume stepped up on the
// audio set-up page, the visual page's mipmapping and lens flare switched on, player 1's name
// typed (and a second entry rubbed out and left with Escape), a key redefined (its name shown in
// the page's column on the game's own screenshot) and the details page gone back to; what each changed
// is in var/zelk.toml once the game has ended, and the key and the switches are still set on the
// next start. The advanced page's second page: auto-saving progress asks nothing, deleting all
// saved data traces the question it cannot show and deletes nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "walked_game.hpp"
#include "zelk/demo/demo_keyboard.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace options_walk_test {

constexpr std::string_view options = "menu::options_loop", details = "menu::player_pages::player1_details";
constexpr std::int64_t quiet_volume = 40;
// The game's key code of X, typed for the first key.
constexpr std::int64_t code_of_x = 0x2D;

// The first player's keys after X is typed for the first: the demo player's others, as the
// rows show places 1 to 7 and 9 to 11.
constexpr std::array<std::uint32_t, 10> keys_after_x = [] {
    std::array<std::uint32_t, 10> codes{};
    for (std::size_t row = 1; row < 11; ++row) codes[row - 1] = demo_player_keys[row < 8 ? row : row + 1];
    return codes;
}();

// The redefine-keys page's key names (typeface 41) in their column at x 460, eleven rows from y
// 175, 29 apart: each a key's name from the folder's keyboard file (text 1700 + the key's code, the
// demo language's name of the key), the first row's that of the key just typed.
::testing::AssertionResult key_names_shown(const ScreenGrab& shot, std::uint32_t typed_code) {
    if (auto typed = texts_shown(shot, {{demo_key_name(typed_code), 41, 460, 175}}); !typed)
        return typed << " (the typed key's name)";
    for (std::int32_t row = 1; row < 11; ++row) {
        const std::string name = demo_key_name(keys_after_x[row - 1]);
        if (auto named = texts_shown(shot, {{name, 41, 460, 175 + 29 * row}}); !named) return named << " (row " << row << ")";
    }
    return ::testing::AssertionSuccess();
}

// From the main menu to the options' first item.
void to_options(MenuWalk& walk) {
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open(options));
}

TEST(OptionsWalk, TheVolumeANameAndAKeyAreKept) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    // The folder's general volume (and the device's master volume it sets) below the loudest, so
    // that a step up shows.
    std::ofstream(run.folder.path() / "var/zelk.toml", std::ios::app)
        << "sound.general_volume = " << quiet_volume << "\nsound.master_volume = " << quiet_volume << "\n";
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    to_options(walk);
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::audio_setup_loop"));
    WALK(walk.move("Right"));  // the page opens on the general volume
    WALK(walk.back(options));
    // The visual page, the next item: it opens on the screen-mode card (item 2); the mipmapping
    // switch is three down, the lens flare's one further.
    WALK(walk.move("Down"));
    WALK(walk.open("menu::visual_options_loop"));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    WALK(walk.back(options));
    for (int k = 0; k < 4; ++k) WALK(walk.move("Up"));
    WALK(walk.open("menu::player_details_loop"));
    WALK(walk.open(details));
    // The name: typed a character at a time, each once the entry holds the one before.
    WALK(walk.press("Return", "menu::name_entry: player 1's name begins"));
    WALK(walk.wait("shell::text_input: on"));
    const std::string name = "Bo";
    for (std::size_t k = 0; k < name.size(); ++k)
        WALK(walk.type(std::string(1, name[k]), fmt::format("typed, {} characters", k + 1)));
    WALK(walk.press("Return", "menu::name_entry: key 28 taken"));
    // A second entry starts empty; Backspace and Escape put the name back as it was.
    WALK(walk.press("Return", "menu::name_entry: player 1's name begins"));
    WALK(walk.press("BackSpace", "menu::name_entry: key 14 taken"));
    WALK(walk.press("Escape", "menu::name_entry: key 1 taken"));
    // The keys: the first key's row waits for a key, X.
    for (int k = 0; k < 7; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::player_pages::redefine_keys_player1"));
    WALK(walk.move("Down"));
    WALK(walk.move("Return"));
    WALK(walk.press("x", "screens::capture_key: key 45 at place 0"));
    SHOT_SHOWS(keys, [](const ScreenGrab& g) { return key_names_shown(g, code_of_x); });
    // Back on the details page, which takes keys again after the capture.
    WALK(walk.back(details));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");

    const auto first_key = [&] {
        return TomlFile(run.folder.path() / "var/zelk.toml").integers({"players", "player_1", "key_scan_codes"}).at(0);
    };
    // The mipmapping switch and the lens flare's (switch word 4 of the option pages), both switched
    // on from the folder's 0.
    const std::pair<std::int64_t, std::int64_t> both_on{1, 1};
    const auto visual_switches = [&] {
        const TomlFile document(run.folder.path() / "var/zelk.toml");
        return std::pair(document.integer({"display", "mipmapping"}), document.integers({"pages", "switches"}).at(4));
    };
    {
        const TomlFile document(run.folder.path() / "var/zelk.toml");
        // The general volume is the master volume; the options' general word follows it.
        EXPECT_EQ(document.integer({"sound", "general_volume"}), quiet_volume + 1);
        EXPECT_EQ(document.integer({"sound", "master_volume"}), quiet_volume + 1);
        EXPECT_EQ(document.text({"players", "player_1", "name"}), name);
        EXPECT_EQ(first_key(), code_of_x);
        EXPECT_EQ(visual_switches(), both_on);
    }
    // The next start reads the key back and keeps it when it ends.
    WALK(run.start());
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(first_key(), code_of_x);
    EXPECT_EQ(visual_switches(), both_on);
}

// On the audio page, each slider stepped once with `key` (Right up, Left down), then the page
// left with Escape and the program with the main menu's question.
WalkStep step_each_slider(WalkedGame& run, const std::string& key) {
    MenuWalk& walk = *run.walk;
    if (WalkStep opened = options_from_main_menu(walk); !opened) return opened;
    for (int k = 0; k < 3; ++k)
        if (WalkStep moved = walk.move("Down"); !moved) return moved;
    if (WalkStep audio = walk.open("menu::audio_setup_loop"); !audio) return audio;
    for (std::size_t s = 0; s < slider_rows.size(); ++s) {
        if (s > 0)
            if (WalkStep moved = walk.move("Down"); !moved) return moved;
        if (WalkStep stepped = walk.move(key); !stepped) return stepped;
    }
    if (WalkStep back = walk.back(options); !back) return back;
    if (WalkStep main = walk.back(main_menu); !main) return main;
    return run.quit();
}

// Each of the nine volumes, from the folder's level, stepped up once is stored one higher, and
// read back on the next start, whose step down from there stores the folder's level again. (The
// folder's master volume at the loudest once came back as the general word's 0 stepped to 1.)
TEST(OptionsWalk, EachVolumeIsStoredAsItsSliderStepsItAndReadBackOnTheNextStart) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    {
        std::ofstream toml_file(run.folder.path() / "var/zelk.toml", std::ios::app);
        for (const SliderRow& slider : slider_rows)
            for (std::string_view key : slider.keys) toml_file << "sound." << key << " = " << quiet_volume << "\n";
    }
    const auto stored = [&](std::string_view key) {
        return TomlFile(run.folder.path() / "var/zelk.toml").integer({"sound", key});
    };
    for (const auto& [key, level] : {std::pair{"Right", quiet_volume + 1}, std::pair{"Left", quiet_volume}}) {
        WALK(run.start());
        WALK(step_each_slider(run, key));
        EXPECT_EQ(run.game->stop(), 0) << run.log();
        for (const SliderRow& slider : slider_rows)
            for (std::string_view stored_key : slider.keys) EXPECT_EQ(stored(stored_key), level) << slider.name << ", " << stored_key << " after " << key;
    }
}

TEST(OptionsWalk, TheAdvancedSecondPageAsksOnlyBeforeDeletingAndDeletesNothingUnasked) {
    START_WALK(run);
    to_options(walk);
    for (int k = 0; k < 6; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::advanced_loop"));
    // Up twice reaches the page turner (item 15), then round to the second page's rows.
    for (int k = 0; k < 2; ++k) WALK(walk.move("Up"));
    WALK(walk.move("Return"));
    WALK(walk.wait("menu::advanced_loop: takes keys"));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    for (int k = 0; k < 7; ++k) WALK(walk.move("Down"));
    // Auto-saving progress: Return does nothing, asks nothing.
    const std::size_t before = run.log().size();
    WALK(walk.move("Return"));
    WALK(walk.wait("menu::advanced_loop: takes keys"));
    WALK(walk.move("Down"));
    EXPECT_EQ(run.log().find("question:", before), std::string::npos) << run.log();
    // Delete all saved data: the question is traced, not shown, and taken as no.
    WALK(walk.press("Return", "error_dialog: a question could not be shown: no"));
    WALK(walk.wait("menu::advanced_loop: takes keys"));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    for (const char* save : {"savedata/savegame/svgame03", "savedata/carsetup/carset02", "var/hst.dat", "var/zelk.toml"})
        EXPECT_TRUE(std::filesystem::exists(run.folder.path() / save)) << save;
}

}  // namespace options_walk_test
}  // namespace zelk::test
