// The intro films in a real window under Xvfb, as a player meets them: a key typed with xdotool
// during the MPEG film ends it and the AVI film starts, a key during the AVI film ends it and the
// main menu comes, and the window closed during a film ends the run cleanly.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "program_run.hpp"
#include "zelk/demo/demo_films.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/mpeg_audio_tools.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

constexpr std::string_view keys_window_title = "Oskevar";
constexpr std::string_view keys_closed_end =
    "system::main_loop: leaving (the game was closed)\nstandalone: ending: the game was closed\n";

// The game started in the folder on the display, running until its window is closed. Its two
// intro films last 30 s and 20 s, longer than a run may take (15 s): only a key ends them in time.
struct WindowedFilmRun {
    TempDir dir;
    std::string display;
    std::future<ProgramRun> running;

    explicit WindowedFilmRun(const std::string& on) : display(on) {
        write_folder(dir.path(), demo_folder());
        EXPECT_TRUE(write_demo_films(dir.path(), 30, 30)) << "ffmpeg did not make the MPEG film";
        RunOptions options;
        options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                               "DISPLAY=" + display};
        options.frames = std::nullopt;
        options.give_up_after = std::chrono::milliseconds(15'000);
        running = std::async(std::launch::async,
                             [folder = dir.path(), options] { return run_program(folder, {}, options); });
    }
    std::string log(std::string_view name = "zelk.log") const {
        return main_thread_lines(read_text(dir.path() / name));
    }

    // Waits until the log holds the text (after the place given), or the run ends; where it is.
    std::size_t wait_for(std::string_view text, std::size_t from = 0, std::string_view name = "zelk.log") {
        for (;;) {
            const std::string now = log(name);
            if (const std::size_t at = now.find(text, from); at != std::string::npos) return at;
            if (running.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready) {
                const std::string last = log(name);
                const std::size_t at = last.find(text, from);
                EXPECT_NE(at, std::string::npos) << "the run ended before " << text << "\n" << last;
                return at;
            }
        }
    }

    // A key pressed in the focused game window, through the X test extension (given up on when
    // the window does not come).
    void press_key() const {
        ScopedEnv on_display("DISPLAY", display);
        EXPECT_TRUE(run_quiet_tool({"/usr/bin/timeout", "10", "/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name",
                                    std::string(keys_window_title), "windowfocus", "--sync", "key", "x"}));
    }

    // The window closed as a window manager asks it: WM_DELETE_WINDOW.
    void close_window() const {
        Display* x = XOpenDisplay(display.c_str());
        ASSERT_NE(x, nullptr);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
        bool sent = false;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(x, children[i], &name) == 0 || name == nullptr) continue;
            const bool game = keys_window_title == name;
            XFree(name);
            if (!game) continue;
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = children[i];
            event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(x, children[i], False, NoEventMask, &event);
            sent = true;
        }
        if (children) XFree(children);
        XCloseDisplay(x);
        EXPECT_TRUE(sent) << "no game window";
    }

    ProgramRun ended() { return running.get(); }
};

const std::string keys_mpeg_line =
    "gfx::play_film: " + std::string(demo_mpeg_film_path) + ": MPEG-1, 750 packets, 25.000 a second";
const std::string keys_avi_line = "gfx::play_film: " + std::string(demo_avi_film_path) + ": AVI 160 x 120";

class IntroFilmKeys : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.running()) GTEST_SKIP() << display.why();
    }
    VirtualDisplay display;
};

TEST_F(IntroFilmKeys, AKeyEndsEachFilmAndTheMainMenuComes) {
    WindowedFilmRun run(display.name());
    const std::size_t mpeg = run.wait_for(keys_mpeg_line);
    ASSERT_NE(mpeg, std::string::npos);
    run.press_key();
    const std::size_t avi = run.wait_for(keys_avi_line, mpeg);
    ASSERT_NE(avi, std::string::npos);
    run.press_key();
    ASSERT_NE(run.wait_for("menu::play_films: done\n", avi), std::string::npos);
    // The game log's line when the main menu starts.
    ASSERT_NE(run.wait_for("BEV: Starting GB_Front", 0, "var/logfile.txt"), std::string::npos);
    run.close_window();
    const ProgramRun ended = run.ended();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    EXPECT_TRUE(run.log().ends_with(keys_closed_end)) << run.log();
}

TEST_F(IntroFilmKeys, ClosingTheWindowDuringAFilmEndsTheRunCleanly) {
    WindowedFilmRun run(display.name());
    ASSERT_NE(run.wait_for(keys_mpeg_line), std::string::npos);
    run.close_window();
    const ProgramRun ended = run.ended();
    EXPECT_EQ(ended.exit_code, 0) << ended.err;
    const std::string log = run.log();
    EXPECT_TRUE(log.ends_with(keys_closed_end)) << log;
    for (const std::string_view fault : {"not played", "passed over", "error", "panic"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

}  // namespace
}  // namespace zelk::test
