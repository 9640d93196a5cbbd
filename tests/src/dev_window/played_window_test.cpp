// The developer window in the running game: the built program on a virtual X display, Ctrl+F11
// typed into its window, the Debug window's items clicked where Dear ImGui lays them out, and
// what the game does about it read back from zelk.log and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "dev_window/dev_frame.hpp"
#include "dev_window/dev_front_end.hpp"
#include "played_game.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// Where Dear ImGui puts the Debug window's items on a first run: the window at (40, 40), the
// default style (frame padding 4 x 3, item spacing 8 x 4, window padding 8 x 8, inner spacing 4)
// and the built-in 13-pixel font (7 pixels an advance, a text's width rounded up), scaled by the
// window's font scale. The virtual screen is 640 x 480, and so is the game's window on it (at its
// top left): the Debug window reaches past the right edge, which clips its last tabs.
struct DebugLayout {
    static constexpr int screen_width = 640;
    float scale = dev_window::font_scale(480);

    float font() const { return 13.0f * scale; }
    float frame() const { return font() + 6.0f; }
    float text(std::string_view label) const { return std::ceil(7.0f * scale * static_cast<float>(label.size())); }
    float left() const { return 48.0f; }
    float top_row() const { return 40.0f + frame() + 8.0f; }
    float tab_row() const { return top_row() + frame() + 4.0f; }
    float body() const { return tab_row() + frame() + 4.0f; }

    std::array<int, 2> frozen_box() const {
        return {static_cast<int>(left() + frame() / 2), static_cast<int>(top_row() + frame() / 2)};
    }
    std::array<int, 2> tab(std::size_t page) const {
        float x = left();
        for (std::size_t p = 0; p < page; ++p) x += text(dev_window::page_labels[p]) + 9.0f + 4.0f;
        const float right = std::min(x + text(dev_window::page_labels[page]) + 9.0f, screen_width - 1.0f);
        return {static_cast<int>((x + right) / 2), static_cast<int>(tab_row() + frame() / 2)};
    }
    // The top of the page's row below these framed rows and lines of text.
    float page_row(int framed, int lines) const {
        return body() + static_cast<float>(framed) * (frame() + 4.0f) + static_cast<float>(lines) * (font() + 4.0f);
    }
};

std::size_t page_number(std::string_view label) {
    for (std::size_t p = 0; p < dev_window::page_labels.size(); ++p)
        if (dev_window::page_labels[p] == label) return p;
    return dev_window::page_labels.size();
}

class PlayedWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
        write_folder(dir.path(), demo);
    }

    // Types Ctrl+F11 and waits until the window shows on the screen; the grab with it.
    ScreenGrab show_window(PlayedGame& game, std::size_t times_shown) {
        const ScreenGrab before = game.grab();
        EXPECT_TRUE(game.key("ctrl+F11"));
        EXPECT_TRUE(game.wait_for("debug: the UI shown", times_shown)) << game.log();
        return game.grab_changed_from(before, 40, 40, 200, 100);
    }

    VirtualDisplay display;
    TempDir dir;
    DemoFolder demo = demo_folder();
    DebugLayout layout;
};

TEST_F(PlayedWindow, DevelopersPageCreditsRaceStartsAtTheMainMenusNextFrame) {
    PlayedGame game(display, dir.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    ASSERT_TRUE(game.xdotool({"mousemove", "--sync", "400", "500"}));
    ASSERT_TRUE(show_window(game, 1).present()) << game.log();

    const ScreenGrab before = game.grab();
    const auto tab = layout.tab(page_number("Developers"));
    ASSERT_TRUE(game.click(tab[0], tab[1]));
    const float row = layout.page_row(10, 1);
    ASSERT_TRUE(game.grab_changed_from(before, 40, static_cast<std::uint32_t>(layout.body()), 640,
                                       static_cast<std::uint32_t>(row + layout.frame()))
                    .present())
        << game.log();

    const float x = layout.left() + layout.text("f1: a test course: cannot be raced") + 8.0f +
                    layout.text("finish sequence") + 8.0f + 8.0f + (layout.text("credits race") + 8.0f) / 2;
    ASSERT_TRUE(game.click(static_cast<int>(x), static_cast<int>(row + layout.frame() / 2)));
    EXPECT_TRUE(game.wait_for("race::credits_race: the demonstration starts")) << game.log();
}

}  // namespace
}  // namespace zelk::test
