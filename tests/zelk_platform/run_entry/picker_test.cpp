// The picker and the import's wait, headless with SDL's dummy video driver, driven by pushed events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "zelk/core/gfx/wrap_text.hpp"
#include "zelk/platform/run_entry/picker.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/platform/run_entry/sdl_calls.hpp"

namespace zelk::run_entry {
namespace {

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
}

void push_click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
}

// The picker opens SDL's video part; events pushed before that would be dropped by its start.
struct Video {
    Video() { EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError(); }
};

TEST(Picker, QuitAndEscapeEndIt) {
    Video video;
    push_quit();
    EXPECT_EQ(run_picker("").kind, PickOutcome::Kind::Quit);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(key);
    const PickOutcome escaped = run_picker("an import failed");
    EXPECT_EQ(escaped.kind, PickOutcome::Kind::Quit);
    EXPECT_EQ(escaped.last_message, "an import failed");
}

TEST(Picker, ADroppedFolderIsPicked) {
    Video video;
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup("/games/rally");
    push(drop);
    const PickOutcome picked = run_picker("");
    EXPECT_EQ(picked.kind, PickOutcome::Kind::Picked);
    EXPECT_EQ(picked.path, "/games/rally");
}

TEST(Picker, AButtonWhoseDialogGivesNothingSaysSo) {
    Video video;
    // The window is 960 by 540 pixels, so the layout is scaled by 2: "Pick a zip file" spans
    // x 250..440, y 150..180 in layout units. A click beside both buttons does nothing.
    push_click(10, 10);
    push_click(2 * 300, 2 * 160);
    push_quit();  // queued right behind the click: the dialog's answer is taken before it
    const PickOutcome outcome = run_picker("");
    EXPECT_EQ(outcome.kind, PickOutcome::Kind::Quit);
    EXPECT_EQ(outcome.last_message, "Nothing was picked.");

    push_click(2 * 235, 2 * 160);  // between the two buttons
    push_quit();
    EXPECT_EQ(run_picker("").last_message, "");
}

TEST(Import, AQuickImportGivesItsResultAndASlowOneItsError) {
    Video video;
    const auto quick = run_import("/x", [](const std::string& path, files::ImportProgress&) -> Result<std::string> {
        return path + "/game";
    });
    ASSERT_TRUE(quick.ok());
    EXPECT_EQ(*quick, "/x/game");
    const auto slow = run_import("/y", [](const std::string&, files::ImportProgress& progress) -> Result<std::string> {
        progress.set_phase("Unpacking the zip");
        progress.set_bytes(3u << 20, 10u << 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        return Error::bad_input("the zip holds no game data");
    });
    ASSERT_FALSE(slow.ok());
    EXPECT_EQ(slow.error().text, "the zip holds no game data");
    EXPECT_THROW((void)run_import("/z", [](const std::string&, files::ImportProgress&) -> Result<std::string> {
                     panic("the import broke");
                 }),
                 Panic);
}

TEST(Import, ProgressTextsAndWrappedMessages) {
    EXPECT_EQ(progress_text(5u << 20, 0), "5 MB");
    EXPECT_EQ(progress_text(3u << 20, 10u << 20), "3 of 10 MB (30%)");
    EXPECT_EQ(progress_text(20u << 20, 10u << 20), "20 of 10 MB (100%)");
    const auto by_chars = [](std::string_view line) { return static_cast<int>(8 * line.size()); };
    EXPECT_EQ(gfx::wrap_text("aaa bbb ccc", 56, by_chars), (std::vector<std::string>{"aaa bbb", "ccc"}));
    EXPECT_EQ(gfx::wrap_text("abcdefghij k", 32, by_chars), (std::vector<std::string>{"abcd", "efgh", "ij k"}));
    EXPECT_EQ(gfx::wrap_text("one\ntwo three", 400, by_chars), (std::vector<std::string>{"one", "two three"}));
}

TEST(RunCells, RenderWindowKeepsWholeHundredths) {
    EXPECT_EQ(render_window_of(std::nullopt, std::nullopt), (RenderWindow{0, 0}));
    EXPECT_EQ(render_window_of(150, 1200), (RenderWindow{150, 1200}));
    // Past 655.35 s: a render from 10:55 on starts where it was asked to.
    set_render_window(render_window_of(65536, 540000));
    EXPECT_EQ(render_window(), (RenderWindow{65536, 540000}));
    set_render_window({});
}

}  // namespace
}  // namespace zelk::run_entry
