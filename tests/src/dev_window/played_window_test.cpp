// The developer window in the running game: the built program on a virtual X display, Ctrl+F11
// typed into its window, the Debug window's items clicked where Dear ImGui lays them out, and
// what the game does about it read back from zelk.log and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "dev_window/dev_frame.hpp"
#include "dev_window/dev_front_end.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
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

    // Points the mouse at an item and clicks once a frame has drawn it hovered: Dear ImGui takes a
    // click on a tab only when the frame before hovered it (a mouse jumping onto it does not).
    ::testing::AssertionResult point_and_click(PlayedGame& game, std::array<int, 2> at) {
        const ScreenGrab before = game.grab();
        if (!game.xdotool({"mousemove", "--sync", std::to_string(at[0]), std::to_string(at[1])}))
            return ::testing::AssertionFailure() << "xdotool did not move the mouse";
        const auto x = static_cast<std::uint32_t>(at[0]), y = static_cast<std::uint32_t>(at[1]);
        if (!game.grab_changed_from(before, x - 4, y - 4, x + 4, y + 4).present())
            return ::testing::AssertionFailure() << "the item at " << x << ", " << y << " never showed hovered";
        if (!game.xdotool({"click", "1"})) return ::testing::AssertionFailure() << "xdotool did not click";
        return ::testing::AssertionSuccess();
    }
    // Opens a page and clicks the button at the start of its first row.
    // The new page must show before its button is pointed at: on a slow machine the page's own
    // drawing would otherwise pass for the button's hover, and the click land before the hover.
    ::testing::AssertionResult click_page_button(PlayedGame& game, std::string_view page, std::string_view button) {
        const auto x = static_cast<std::uint32_t>(layout.left() + (layout.text(button) + 8.0f) / 2);
        const auto y = static_cast<std::uint32_t>(layout.body() + layout.frame() / 2);
        const ScreenGrab before = game.grab();
        if (auto opened = point_and_click(game, layout.tab(page_number(page))); !opened) return opened;
        if (!game.grab_changed_from(before, x - 4, y - 4, x + 4, y + 4).present())
            return ::testing::AssertionFailure() << "the " << page << " page never showed";
        return point_and_click(game, {static_cast<int>(x), static_cast<int>(y)});
    }
    // Holds the keys down until the log shows their effect, as a player does: the race reads its
    // keys' state once a frame, and a tap shorter than a frame would be missed.
    // A press whose release the race never saw (a slow frame read the keys as still down) makes
    // no new press: after a few seconds without the answer the keys are let go and pressed again.
    bool hold_keys_until(PlayedGame& game, const std::string& keys, std::string_view line, std::size_t count) {
        for (int press = 0; press < 6; ++press) {
            if (!game.xdotool({"keydown", "--clearmodifiers", keys})) return false;
            const bool seen = game.wait_for_within(line, count, std::chrono::seconds(5));
            if (!game.xdotool({"keyup", keys})) return false;
            if (seen) return true;
        }
        return false;
    }
    // Parks the mouse left of the Debug window, over nothing of its own.
    void park_mouse(PlayedGame& game) { EXPECT_TRUE(game.xdotool({"mousemove", "--sync", "20", "460"})); }

    VirtualDisplay display;
    TempDir dir;
    DemoFolder demo = demo_folder();
    DebugLayout layout;
};

// The Screens page's requests, then the Developers page's, each taken by the next menu frame:
// a section's best times, the car figures screen (run over the section's screen, whose frames
// take requests too) and the credits race.
TEST_F(PlayedWindow, TheMenusTakeTheScreensAndDevelopersPagesRequestsAtTheirNextFrame) {
    PlayedGame game(display, dir.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    park_mouse(game);
    ASSERT_TRUE(show_window(game, 1).present()) << game.log();

    // Below the page's line of text, a row of the six sections' buttons, then the car
    // figures button on a row of its own.
    ASSERT_TRUE(point_and_click(game, layout.tab(page_number("Screens"))));
    const float sections_row = layout.page_row(0, 1), car_figures_row = layout.page_row(1, 1);
    const auto section_1 = std::array<int, 2>{static_cast<int>(layout.left() + (layout.text("Section 1") + 8.0f) / 2),
                                              static_cast<int>(sections_row + layout.frame() / 2)};
    ASSERT_TRUE(point_and_click(game, section_1));
    EXPECT_TRUE(game.wait_for("menu::section_times_loop: runs")) << game.log();
    const auto car_figures_button =
        std::array<int, 2>{static_cast<int>(layout.left() + (layout.text("Car specifications") + 8.0f) / 2),
                           static_cast<int>(car_figures_row + layout.frame() / 2)};
    ASSERT_TRUE(point_and_click(game, car_figures_button));
    EXPECT_TRUE(game.wait_for("menu::cspecs_loop: runs")) << game.log();
    park_mouse(game);

    const ScreenGrab before = game.grab();
    ASSERT_TRUE(point_and_click(game, layout.tab(page_number("Developers"))));
    const float row = layout.page_row(10, 1);
    ASSERT_TRUE(game.grab_changed_from(before, 40, static_cast<std::uint32_t>(layout.body()), 640,
                                       static_cast<std::uint32_t>(row + layout.frame()))
                    .present())
        << game.log();

    const float x = layout.left() + layout.text("f1: a test course: cannot be raced") + 8.0f +
                    layout.text("finish sequence") + 8.0f + 8.0f + (layout.text("credits race") + 8.0f) / 2;
    ASSERT_TRUE(point_and_click(game, {static_cast<int>(x), static_cast<int>(row + layout.frame() / 2)}));
    EXPECT_TRUE(game.wait_for("race::credits_race: the demonstration starts")) << game.log();
}

// A click whose press and release come between two frames (one xdotool call sends both, so one
// pump of the window's events takes them) opens the tab it lands on, as a click held over a
// frame or two does: the page below the tabs changes to the tab's own.
TEST_F(PlayedWindow, AClickOfOneFrameOpensTheTabItLandsOn) {
    PlayedGame game(display, dir.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    ASSERT_TRUE(game.wait_for("menu::main_menu_loop: takes keys")) << game.log();
    park_mouse(game);
    ASSERT_TRUE(show_window(game, 1).present()) << game.log();
    const auto body_top = static_cast<std::uint32_t>(layout.body());
    const auto body_bottom = static_cast<std::uint32_t>(layout.page_row(2, 2));
    for (const std::string_view page : {"Dumps", "Profiler", "Display"}) {
        SCOPED_TRACE(std::string(page));
        park_mouse(game);
        const std::array<int, 2> at = layout.tab(page_number(page));
        const auto x = static_cast<std::uint32_t>(at[0]), y = static_cast<std::uint32_t>(at[1]);
        const ScreenGrab parked = game.grab();
        ASSERT_TRUE(game.xdotool({"mousemove", "--sync", std::to_string(at[0]), std::to_string(at[1])}));
        const ScreenGrab hovered = game.grab_changed_from(parked, x - 4, y - 4, x + 4, y + 4);
        ASSERT_TRUE(hovered.present()) << "the tab never showed hovered";
        ASSERT_TRUE(game.xdotool({"mousedown", "1", "mouseup", "1"}));
        EXPECT_TRUE(game.grab_changed_from(hovered, 48, body_top, 400, body_bottom).present())
            << "the click left the page as it was\n"
            << game.log();
    }
}

// A click on a tab with no pointer movement before it opens the tab: the pointer rests on the
// tab from before the window was shown (its moves went to the game then), and xdotool clicks
// without moving it. Then clicks sent with the moves that bring the pointer onto the next tabs
// (one xdotool call each, sent while the game is held, so that the motion and the press come in
// one pump of the window's events with no frame between them) open those tabs too.
class DevWindowClicks : public PlayedWindow {};

TEST_F(DevWindowClicks, AClickWithNoMoveBeforeItOpensTheTabItLandsOn) {
    PlayedGame game(display, dir.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    ASSERT_TRUE(game.wait_for("menu::main_menu_loop: takes keys")) << game.log();
    const auto body_top = static_cast<std::uint32_t>(layout.body());
    const auto body_bottom = static_cast<std::uint32_t>(layout.page_row(2, 2));
    // The pages chosen draw nothing that changes by itself.
    const std::array<int, 2> dumps = layout.tab(page_number("Dumps"));
    ASSERT_TRUE(game.xdotool({"mousemove", "--sync", std::to_string(dumps[0]), std::to_string(dumps[1])}));
    ScreenGrab shown = show_window(game, 1);
    ASSERT_TRUE(shown.present()) << game.log();
    // No hover shows on the tab: the window has seen no move of the pointer.
    ASSERT_TRUE(game.xdotool({"click", "1"}));
    ScreenGrab opened = game.grab_changed_from(shown, 48, body_top, 400, body_bottom);
    ASSERT_TRUE(opened.present()) << "the click on Dumps left the page as it was\n" << game.log();
    shown = opened;
    for (const std::string_view page : {"Switches", "Screens", "Dumps"}) {
        SCOPED_TRACE(std::string(page));
        const std::array<int, 2> at = layout.tab(page_number(page));
        ASSERT_TRUE(game.hold());
        const bool sent = game.xdotool({"mousemove", std::to_string(at[0]), std::to_string(at[1]), "click", "1"});
        ASSERT_TRUE(game.go_on());
        ASSERT_TRUE(sent);
        opened = game.grab_changed_from(shown, 48, body_top, 400, body_bottom);
        ASSERT_TRUE(opened.present()) << "the click left the page as it was\n" << game.log();
        shown = opened;
    }
}

// Where the Developers page's "last replay" button is: its row of launches begins with the test
// course's grey line (the folder's course is not a test course), each item 8 pixels from the last.
std::array<int, 2> last_replay_button(const DebugLayout& layout) {
    const float x = layout.left() + layout.text("f1: a test course: cannot be raced") + 8.0f +
                    layout.text("finish sequence") + 8.0f + 8.0f + layout.text("credits race") + 8.0f + 8.0f +
                    (layout.text("last replay") + 8.0f) / 2;
    return {static_cast<int>(x), static_cast<int>(layout.page_row(10, 1) + layout.frame() / 2)};
}

// A race left through its quit question brings the rally review; the Developers page's "last
// replay" then plays that race back at the review's next frame, and the review takes keys again
// once the play is over. With no race run, the same button runs its launch and plays nothing.
TEST_F(PlayedWindow, TheLastReplayButtonPlaysTheRaceJustLeftAndComesBackToTheReview) {
    {
        PlayedGame game(display, dir.path(), {"--stage", demo.stage_switch, "--car", demo.car_switch});
        MenuWalk walk(game);
        WALK(walk.wait("replay check: recording, clock 1000: "));
        WALK(walk.press("Escape", "drive::race_loop: the quit question asks"));
        WALK(walk.press("y", "menu::single_rally_review_loop: takes keys"));
        park_mouse(game);
        ASSERT_TRUE(show_window(game, 1).present()) << game.log();
        ASSERT_TRUE(point_and_click(game, layout.tab(page_number("Developers"))));
        ASSERT_TRUE(point_and_click(game, last_replay_button(layout)));
        EXPECT_TRUE(game.wait_for("replay check: playing, clock 1000: ")) << game.log();
        EXPECT_TRUE(game.wait_for("menu::single_rally_review_loop: takes keys", 2)) << game.log();
    }
    {
        TempDir fresh;
        write_folder(fresh.path(), demo);
        PlayedGame game(display, fresh.path(), {});
        ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
        ASSERT_TRUE(game.wait_for("menu::main_menu_loop: takes keys")) << game.log();
        park_mouse(game);
        ASSERT_TRUE(show_window(game, 1).present()) << game.log();
        ASSERT_TRUE(point_and_click(game, layout.tab(page_number("Developers"))));
        ASSERT_TRUE(point_and_click(game, last_replay_button(layout)));
        EXPECT_TRUE(game.wait_for("menu::main_menu_loop: takes keys", 2)) << game.log();
        EXPECT_EQ(game.log().find("replay check: playing"), std::string::npos) << game.log();
        EXPECT_EQ(game.log().find(" refused: "), std::string::npos) << game.log();
    }
}

TEST_F(PlayedWindow, ItsPlaceIsKeptInTheVarFolderForTheNextRun) {
    const std::filesystem::path ini = dir.path() / "var" / "imgui.ini";
    {
        PlayedGame game(display, dir.path(), {});
        ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
        park_mouse(game);
        ASSERT_TRUE(show_window(game, 1).present()) << game.log();
        // A click beside the window takes its focus (its title bar dims); pressed on the title
        // bar, it has it again, and dragged the window follows the mouse.
        ScreenGrab last = game.grab();
        ASSERT_TRUE(game.xdotool({"click", "1"}));
        last = game.grab_changed_from(last, 60, 40, 300, 54);
        ASSERT_TRUE(last.present());
        ASSERT_TRUE(game.xdotool({"mousemove", "--sync", "100", "47", "mousedown", "1"}));
        last = game.grab_changed_from(last, 60, 40, 300, 54);
        ASSERT_TRUE(last.present());
        // The drag is over once the title bar stands 100 pixels right and down (a point of it past
        // its title: the menu behind changes too, so a change there alone does not tell).
        const std::uint32_t title = last.at(340, 47);
        ASSERT_TRUE(game.xdotool({"mousemove", "--sync", "200", "147"}));
        ASSERT_TRUE(game.grab_until([&](const ScreenGrab& g) { return g.at(440, 147) == title && g.at(340, 47) != title; })
                        .present())
            << game.log();
        ASSERT_TRUE(game.xdotool({"mouseup", "1"}));
        EXPECT_EQ(game.stop(), 0);
    }
    const std::string written = file_text(ini);
    EXPECT_NE(written.find("[Window][Debug]\nPos=140,140\n"), std::string::npos) << written;

    PlayedGame again(display, dir.path(), {});
    ASSERT_TRUE(again.wait_for("menu::play_films: done")) << again.log();
    // The screen is taken once the menu's backdrop shows where the window opened before.
    ASSERT_TRUE(again.wait_for("menu::main_menu_loop: takes keys")) << again.log();
    park_mouse(again);
    // The first run's window took the keyboard focus, which went with it: the new one takes it.
    ASSERT_TRUE(again.xdotool({"search", "--sync", "--onlyvisible", "--name", ".", "windowfocus", "--sync"}));
    const ScreenGrab before = again.grab_until([](const ScreenGrab& g) { return g.at(50, 50) != 0; });
    ASSERT_TRUE(before.present()) << again.log();
    ASSERT_TRUE(again.key("ctrl+F11"));
    const ScreenGrab shown = again.grab_changed_from(before, 140, 140, 400, 154);
    ASSERT_TRUE(shown.present()) << again.log();
    EXPECT_EQ(pixels_differing(before, shown, 40, 40, 130, 130), 0u);
}

// The game's window made half as wide and high (its smallest size): the Debug window follows the
// display, its place and size halved, so its title bar moves from (40, 40) to (20, 20).
TEST_F(PlayedWindow, AResizeOfTheGamesWindowScalesIt) {
    PlayedGame game(display, dir.path(), {});
    ASSERT_TRUE(game.wait_for("menu::play_films: done")) << game.log();
    park_mouse(game);
    const ScreenGrab shown = show_window(game, 1);
    ASSERT_TRUE(shown.present()) << game.log();
    const std::uint32_t title = shown.at(300, 47);
    const auto title_y = static_cast<std::uint32_t>(20.0f + layout.frame() / 2);
    ASSERT_NE(shown.at(150, title_y), title) << "the menu's picture there looks like the title bar";

    ASSERT_TRUE(game.xdotool({"search", "--sync", "--onlyvisible", "--name", ".", "windowsize", "320", "240"}));
    // Each grab that differs from the last, until the title bar shows at its new place.
    ScreenGrab last = shown;
    for (int change = 0; change < 20 && last.present() && last.at(150, title_y) != title; ++change)
        last = game.grab_changed_from(last, 0, 0, 320, 240);
    ASSERT_TRUE(last.present()) << game.log();
    EXPECT_EQ(last.at(150, title_y), title);
    EXPECT_NE(last.at(10, title_y), title) << "left of the window's new place";
}

// The log's lines from the first that starts with the text on, without the other threads' lines.
std::vector<std::string> game_lines_from(const std::string& log, std::string_view first) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        started = started || line.starts_with(first);
        if (!started) continue;
        if (line.starts_with("discord: ") || line.starts_with("pointers: ") || line.starts_with("platform: ")) continue;
        lines.push_back(line);
    }
    return lines;
}

TEST_F(PlayedWindow, OverARaceItShowsHidesFreezesAndWritesItsDumps) {
    PlayedGame game(display, dir.path(), {"--stage", demo.stage_switch, "--car", demo.car_switch, "--then", "quit"});
    ASSERT_TRUE(game.wait_for("race::load_stage: loaded")) << game.log();
    park_mouse(game);

    // Shown over the race picture, where Dear ImGui puts it; hidden again, the race alone.
    const ScreenGrab race = show_window(game, 1);
    ASSERT_TRUE(race.present()) << game.log();
    ASSERT_TRUE(game.key("ctrl+F11"));
    ASSERT_TRUE(game.wait_for("debug: the UI hidden")) << game.log();
    ASSERT_TRUE(game.grab_changed_from(race, 40, 40, 200, 100).present());
    ASSERT_TRUE(show_window(game, 2).present()) << game.log();

    // Ctrl+F12 and the top row's box flip the same switch.
    ASSERT_TRUE(hold_keys_until(game, "ctrl+F12", "debug: race frozen 1", 1)) << game.log();
    ASSERT_TRUE(point_and_click(game, layout.frozen_box()));
    ASSERT_TRUE(game.wait_for("debug: race frozen 0")) << game.log();
    park_mouse(game);
    ASSERT_TRUE(hold_keys_until(game, "ctrl+F12", "debug: race frozen 1", 2)) << game.log();

    // The Dumps page's button writes its four tables: a title line and the rows of each.
    // The race stays frozen while the mouse points: a still picture changes only by the hover.
    ASSERT_TRUE(click_page_button(game, "Dumps", "Write the four to the log"));
    ASSERT_TRUE(game.wait_for("League: the ten records' names")) << game.log();
    // Every line is written within one frame: a later frame's line marks the end of them.
    ASSERT_TRUE(hold_keys_until(game, "ctrl+F12", "debug: race frozen 0", 2)) << game.log();
    const std::vector<std::string> dumps = game_lines_from(game.log(), "League: the ten records' names");
    std::size_t at = 0;
    for (const dev_window::DumpTable& dump : dev_window::dumps()) {
        ASSERT_LT(at, dumps.size());
        EXPECT_EQ(dumps[at], dump.title);
        at += 1 + dump.rows;
    }
    EXPECT_EQ(at, 62u);
    ASSERT_GE(dumps.size(), 63u);
    // The next line is a later frame's: the freeze ended, or (on a slow run) the key that ends it taken first.
    EXPECT_TRUE(dumps[62] == "debug: race frozen 0" || dumps[62].starts_with("race::hot_keys: ")) << dumps[62];

    // The Players page's button writes the race's and the front end's dumps of the players.
    park_mouse(game);
    ASSERT_TRUE(hold_keys_until(game, "ctrl+F12", "debug: race frozen 1", 3)) << game.log();
    ASSERT_TRUE(click_page_button(game, "Players", "Write both dumps to the log"));
    ASSERT_TRUE(game.wait_for("DATA DUMP OF PLAYER 1")) << game.log();
    ASSERT_TRUE(hold_keys_until(game, "ctrl+F12", "debug: race frozen 0", 3)) << game.log();
    const std::vector<std::string> players = game_lines_from(game.log(), "DATA DUMP OF PLAYER 1");
    ASSERT_GE(players.size(), 278u);
    // As above: the freeze's end, or the key that ends it taken first.
    EXPECT_TRUE(players[277] == "debug: race frozen 0" || players[277].starts_with("race::hot_keys: ")) << players[277];
    const auto car_1 = std::find(players.begin(), players.end(), "car 1");
    ASSERT_NE(car_1, players.end());
    const auto driver = std::find_if(car_1, players.end(), [](const std::string& l) { return l.starts_with("driver: "); });
    ASSERT_NE(driver, players.end());
    EXPECT_EQ(*driver, "driver: 1");  // the player's own car, driven from the keyboard
    // Player 1's car is the demo car the command line chose.
    const auto car_number = std::find_if(players.begin(), players.end(),
                                         [](const std::string& l) { return l.starts_with("carnumber: "); });
    ASSERT_NE(car_number, players.end());
    EXPECT_EQ(*car_number, "carnumber: " + std::to_string(demo.car_model));

    // With the race running again the Profiler page (its frame rate on the first line, the graph
    // and its tables below it) changes from one grab to the next, and its tables do. The frame
    // rate alone may hold at the folder's cap on a steady machine.
    park_mouse(game);
    const ScreenGrab before_profiler = game.grab();
    ASSERT_TRUE(point_and_click(game, layout.tab(page_number("Profiler"))));
    const auto rate_top = static_cast<std::uint32_t>(layout.body());
    const auto rate_bottom = static_cast<std::uint32_t>(layout.body() + layout.font());
    ScreenGrab profiler = game.grab_changed_from(before_profiler, 48, rate_top, 400, rate_bottom);
    ASSERT_TRUE(profiler.present()) << "the Profiler page never showed";
    const auto tables_top = static_cast<std::uint32_t>(layout.page_row(2, 1) + layout.font() * 90.0f / 13.0f);
    profiler = game.grab_changed_from(profiler, 48, rate_top, 400, 480);
    EXPECT_TRUE(profiler.present()) << "the page stands still";
    EXPECT_TRUE(game.grab_changed_from(profiler, 48, tables_top, 400, 480).present()) << "the tables stand still";

    // Each of the next four tabs opens a page of its own over the race: its first rows differ
    // from the page before.
    for (const std::string_view page : {"Switches", "Kstar modes", "Rivals", "GPU"}) {
        park_mouse(game);
        const ScreenGrab before_page = game.grab();
        ASSERT_TRUE(point_and_click(game, layout.tab(page_number(page)))) << page;
        EXPECT_TRUE(game.grab_changed_from(before_page, 48, rate_top, 400,
                                           static_cast<std::uint32_t>(layout.page_row(2, 2)))
                        .present())
            << page;
    }

    // The drive steps' state hashes of the cars (one line in 1000 steps) are never written while
    // the race is frozen: no step runs from a freeze to its end.
    bool frozen = false;
    for (const std::string& line : game_lines_from(game.log(), "race::load_stage: loaded")) {
        if (line == "debug: race frozen 1" || line == "debug: race frozen 0") frozen = line.back() == '1';
        EXPECT_FALSE(frozen && line.starts_with("replay check: ")) << line;
    }
}

}  // namespace
}  // namespace zelk::test
