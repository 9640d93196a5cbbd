// The option screens in a real run: the built game on a virtual X display in the demo folder,
// real keys from the main menu through the options to the audio set-up page, whose nine sliders
// are drawn every frame from the folder's volumes and move with Left and Right, and on to the
// advanced audio page, which takes and shows the four modes the audio thread chose on SDL's
// dummy driver in their column; then the visual options and the advanced options screens, each
// turned to its second page, whose value column ends higher or lower than the first's, and back;
// the advanced renderer row names what draws and what is chosen, and OpenGL applied there draws
// the page's texts where the software renderer drew them. The game then ends cleanly, so no
// drawing step refused. The sliders, the modes' column and the visual page's value column show
// on the game's own screenshots (keypad 0) as on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "played_moves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/screen_snapshot.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace played_options_test {

// The typeface of the options pages' value column.
constexpr std::uint32_t graphics_value_face = 41;

// Whether the value column (x 465 on) holds a text on a line in [y0, y1) of the picture.
bool column_inked(const ScreenGrab& grab, std::uint32_t y0, std::uint32_t y1) {
    const std::set<std::uint32_t> rows = inked_rows(grab, 465, 780);
    return rows.lower_bound(y0) != rows.lower_bound(y1);
}

// Return on the page switch of screen `loop`, which takes keys again on the other page, then a
// grab that shows the other page's column.
::testing::AssertionResult turned(MenuWalk& walk, PlayedGame& game, std::string_view loop, std::uint32_t y0,
                                  std::uint32_t y1, bool inked) {
    if (WalkStep turn = walk.press("Return", std::string(loop) + ": takes keys"); !turn)
        return ::testing::AssertionFailure() << turn.why;
    const ScreenGrab shown = game.grab_until([&](const ScreenGrab& g) { return column_inked(g, y0, y1) == inked; });
    if (!shown.present()) return ::testing::AssertionFailure() << "the page did not turn\n" << game.log();
    return ::testing::AssertionSuccess();
}

// The audio set-up page's nine rows, 28 apart from y 217: each row's mark (sprite 27) at x 486
// and its slider's background (25) from x 546; the folder's volumes are 0 (no bar, sprite 24)
// but the menu music's and race music's 32 (rows 1 and 2), whose bars end with the marker (135)
// at x 604, and the film volume's 64, at x 663. The first row's volume is `first`: the general
// volume, the master volume, which the folder leaves at the loudest (64, or 63 after one Left,
// its marker a step back from x 663; a 1 would put it at x 546, over the background's start). The
// bars (the folder's sprites a slider's length) cover the background's start.
bool sliders_shown(const ScreenGrab& grab, std::uint32_t first) {
    const auto music = [](std::uint32_t row) { return row == 1 || row == 2; };
    for (std::uint32_t row = 0; row < 9; ++row) {
        const std::uint32_t y = 217 + 28 * row;
        const bool bar = row == 8 || music(row) || (row == 0 && first > 0);
        // The background's key pixel shows where no bar (drawn over it from x 545) covers it.
        if (!sprite_at(grab, 27, 486, y) || sprite_at(grab, 25, 546, y + 1) == bar) return false;
        if (sprite_at(grab, 24, 545, y + 1) != bar) return false;
        if (music(row) && !sprite_at(grab, 135, 604, y + 1)) return false;
    }
    // The first row's marker at its place (a step below the loudest only moves it off x 663).
    const bool first_marked = first == 63 ? !sprite_at(grab, 135, 663, 218) : sprite_at(grab, 135, 545 + 59 * first / 32, 218) == (first > 0);
    return sprite_at(grab, 135, 663, 217 + 28 * 8 + 1) && first_marked;
}

// The game's own screenshot (keypad 0) of the screen shows it too.
::testing::AssertionResult shot_shows(PlayedGame& game, const std::filesystem::path& folder,
                                      const std::function<bool(const ScreenGrab&)>& shows) {
    std::string why;
    const std::optional<ScreenGrab> shot = snapshot_until(game, folder, shows, &why);
    if (!shot || !shows(*shot)) return ::testing::AssertionFailure() << why << "\n" << game.log();
    return ::testing::AssertionSuccess();
}

TEST(PlayedOptions, TheSoundScreensDrawAndTheVisualAndAdvancedScreensTurnBothPages) {
    VirtualDisplay display{"1024x768x24"};
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir folder;
    write_folder(folder.path(), demo_folder());
    PlayedGame game(display, folder.path(), {});
    MenuWalk walk(game);
    WALK(at_options(walk));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::audio_setup_loop"));
    ASSERT_TRUE(game.grab_until([](const ScreenGrab& g) { return sliders_shown(g, 64); }).present()) << game.log();
    EXPECT_TRUE(shot_shows(game, folder.path(), [](const ScreenGrab& g) { return sliders_shown(g, 64); }));
    // The page opens on the first volume, whose slider Left moves; Up passes the back item to
    // the advanced audio item, and each move draws the page again.
    WALK(walk.move("Left"));
    ASSERT_TRUE(game.grab_until([](const ScreenGrab& g) { return sliders_shown(g, 63); }).present()) << game.log();
    for (int k = 0; k < 2; ++k) WALK(walk.move("Up"));
    WALK(walk.open("menu::advanced_audio_loop"));
    // The quality, the two mode words and the sound in background, at x 465 from y 267, 27 apart.
    const std::vector<std::uint32_t> mode_lines{267, 294, 321, 348};
    // Under the title band: the page's title, centred, reaches into the column from line 48.
    const auto lines_in = [](const ScreenGrab& g, std::uint32_t x0, std::uint32_t x1) {
        std::vector<std::uint32_t> starts = run_starts(inked_rows(g, x0, x1));
        std::erase_if(starts, [](std::uint32_t y) { return y < 100; });
        return starts;
    };
    // A line's ink starts on its line, or a pixel or two above it where a word's first letters
    // are round ones that reach over the capitals' height; in the first letter's columns a
    // round letter's ink may start a pixel or two below the line (its side is lower than its
    // top), and break and start again lower down its line.
    const auto starts_on = [&](std::uint32_t start, std::uint32_t line) { return start <= line && start + 2 >= line; };
    const auto on_mode_lines = [&](const std::vector<std::uint32_t>& starts, bool breaks) {
        const auto first_on = [&](std::uint32_t y, std::uint32_t line) { return starts_on(y, line) || (breaks && y >= line && y <= line + 2); };
        for (const std::uint32_t line : mode_lines)
            if (std::ranges::none_of(starts, [&](std::uint32_t y) { return first_on(y, line); })) return false;
        return std::ranges::all_of(starts, [&](std::uint32_t y) {
            return std::ranges::any_of(mode_lines, [&](std::uint32_t line) {
                return starts_on(y, line) || (breaks && y > line && y < line + 14);
            });
        });
    };
    const auto modes_shown = [&](const ScreenGrab& g) {
        const std::vector<std::uint32_t> lines = lines_in(g, 440, 800);
        return lines.size() == mode_lines.size() && on_mode_lines(lines, false) && on_mode_lines(lines_in(g, 465, 468), true);
    };
    ASSERT_TRUE(game.grab_until(modes_shown).present()) << game.log();
    EXPECT_TRUE(shot_shows(game, folder.path(), modes_shown));
    WALK(walk.back("menu::audio_setup_loop"));
    WALK(walk.back("menu::options_loop"));

    // The options menu again, on the audio item; the visual item is the next.
    WALK(walk.move("Down"));
    WALK(walk.open("menu::visual_options_loop"));
    // The first page's column ends with the window mode on line 382; the second's with sharp
    // scaling on line 301. Up twice reaches the page switch (item 19).
    ASSERT_TRUE(game.grab_until([](const ScreenGrab& g) { return column_inked(g, 375, 400); }).present()) << game.log();
    EXPECT_TRUE(shot_shows(game, folder.path(), [](const ScreenGrab& g) { return column_inked(g, 375, 400); }));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Up"));
    ASSERT_TRUE(turned(walk, game, "menu::visual_options_loop", 330, 400, false));
    ASSERT_TRUE(turned(walk, game, "menu::visual_options_loop", 375, 400, true));
    WALK(walk.back("menu::options_loop"));

    // The options menu again, on the visual item; the advanced item is two below it. Its first
    // page's six values end on line 325, the second's seven on 352; Up twice reaches its page
    // switch (item 15).
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::advanced_loop"));
    ASSERT_TRUE(game.grab_until([](const ScreenGrab& g) { return column_inked(g, 185, 210); }).present()) << game.log();
    EXPECT_TRUE(shot_shows(game, folder.path(), [](const ScreenGrab& g) { return column_inked(g, 185, 210); }));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Up"));
    ASSERT_TRUE(turned(walk, game, "menu::advanced_loop", 345, 370, true));
    EXPECT_TRUE(shot_shows(game, folder.path(), [](const ScreenGrab& g) { return column_inked(g, 345, 370); }));
    ASSERT_TRUE(turned(walk, game, "menu::advanced_loop", 345, 370, false));
    // The renderer's value (the first page's second row, y 217). With no GPU the software
    // rasteriser draws and the GPU order applied reads the software name with the no-GPU text;
    // OpenGL chosen with Right (item 3: Down from the page switch passes the apply item and the
    // back item) reads its name alone until it is applied.
    // The value is the column's text (typeface 41, from x 465) as the folder's fonts draw it.
    const auto renderer_row_is = [&](std::string_view text) {
        const ExpectedText value{std::string(text), graphics_value_face, 465, 217};
        return game.grab_until([&](const ScreenGrab& g) { return static_cast<bool>(texts_shown(g, {value})); }).present();
    };
    EXPECT_TRUE(renderer_row_is("Software (no GPU)")) << game.log();
    for (int k = 0; k < 4; ++k) WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    EXPECT_TRUE(renderer_row_is("OpenGL")) << game.log();
    // Applied (the apply item, three up), OpenGL takes over the running game: the page it draws
    // (its texts palette glyphs that the backend draws as quads) shows the labels on the rows the
    // software renderer drew them on, and the renderer's row names OpenGL.
    for (int k = 0; k < 3; ++k) WALK(walk.move("Up"));
    // The log takes a key before the frame that shows its move is drawn: the rows are taken once
    // two grabs in a row agree, the lit marker beside the apply item.
    std::set<std::uint32_t> seen_rows;
    const ScreenGrab software = game.grab_until([&](const ScreenGrab& g) {
        std::set<std::uint32_t> rows = inked_rows(g, 0, 440);
        const bool steady = !rows.empty() && rows == seen_rows;
        seen_rows = std::move(rows);
        return steady;
    });
    ASSERT_TRUE(software.present()) << game.log();
    const std::set<std::uint32_t> label_rows = inked_rows(software, 0, 440);
    ASSERT_FALSE(label_rows.empty());
    WALK(walk.press("Return", "render: the OpenGL backend (3.3 core)"));
    EXPECT_TRUE(game.grab_until([&](const ScreenGrab& g) { return inked_rows(g, 0, 440) == label_rows; }).present())
        << "the labels are not drawn under OpenGL\n" << game.log();
    EXPECT_TRUE(renderer_row_is("OpenGL")) << game.log();
    EXPECT_EQ(game.stop(), 0) << game.log();
    EXPECT_EQ(MenuWalk::refusal_in(game.log()), "");
    // The one Left on the first slider is kept as the master volume, beside the music levels the
    // game started with.
    const std::vector<std::uint8_t> options = folder.read("var/zelk.toml");
    const std::string kept(options.begin(), options.end());
    EXPECT_NE(kept.find("\nmaster_volume = 63\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("\nmenu_music_volume = 32\n"), std::string::npos) << kept;
}

}  // namespace played_options_test
}  // namespace zelk::test
