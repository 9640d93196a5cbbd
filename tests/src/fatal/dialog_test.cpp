/*
 * Runs the stop dialog and the notice queue over a headless SDL window and checks the codes
 * returned, the texts drawn and the notices left waiting. A test fills the port's script and then
 * opens a dialog; on each turn the port sets the clock and queues events before the real port goes
 * on, and each screen lock starts a new recorded frame. The stop dialog tests pass the port
 * directly, while notices and the end dialog find it through the thread's port. That pointer, the
 * notice queue and an environment variable outlive a test, so the fixture resets them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

#include "child.hpp"
#include "error_dialog/notices.hpp"
#include "error_dialog/sdl_dialog_port.hpp"
#include "error_dialog/stop_dialog.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk {
namespace {

using error_dialog::DialogChoice;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// One turn of a script: the clock to show and the key to press before the dialog takes events.
struct Turn {
    // Milliseconds, and the value the port's clock keeps until the next turn replaces it.
    std::uint64_t at_ms = 0;
    std::int32_t scancode = 0;  // 0: no key
    bool quit = false;
};

// A dialog port over a headless SDL window whose clock and keys follow a script, and which keeps
// what each frame drew.
class ScriptedPort : public error_dialog::SdlDialogPort {
public:
    // The clock reads now_ through this, so the port must stay at one address while in use; the
    // fixture holds it by unique_ptr.
    ScriptedPort(SDL_Window* window, sdl::RendererHandle renderer)
        : SdlDialogPort(window, renderer, [this] { return now_; }) {}

    // Plays one turn per call. turn_ is never set back, so a script runs on across several dialogs
    // on the same port, and a fresh script from turn 0 needs a fresh port.
    void follow_window() override {
        if (turn_ < script.size()) {
            const Turn& t = script[turn_];
            now_ = t.at_ms;
            if (t.scancode) {
                sdl::Event key;
                key.kind = sdl::Event::Kind::Key;
                key.scancode = t.scancode;
                key.down = true;
                sdl::push_event(key);
            }
            // A turn with both a key and a quit queues the key first.
            if (t.quit) {
                sdl::Event quit;
                quit.kind = sdl::Event::Kind::Quit;
                sdl::push_event(quit);
            }
        } else {
            sdl::Event escape;  // a script that ran out leaves by the safe way
            escape.kind = sdl::Event::Kind::Key;
            escape.scancode = sdl::scancode_escape;
            escape.down = true;
            sdl::push_event(escape);
        }
        ++turn_;
        // Runs while the dialog is open and this turn's events are already queued, which lets a
        // test raise a notice from inside a dialog.
        if (on_turn) on_turn();
        SdlDialogPort::follow_window();
    }
    // Opens the lists that draw_text and fill append to through back(), so it has to come before
    // both of them in a frame.
    bool lock_screen(int scale) override {
        frames.emplace_back();
        fills.emplace_back();
        // The parameter hides the member of the same name, hence this->.
        this->scale = scale;
        return SdlDialogPort::lock_screen(scale);
    }
    bool draw_text(int slot, std::string_view utf8, int x, int y) override {
        frames.back().emplace_back(utf8);
        return SdlDialogPort::draw_text(slot, utf8, x, y);
    }
    void fill(int x, int y, int w, int h, error_dialog::Rgb c) override {
        fills.back().push_back({x, y, w, h});
        SdlDialogPort::fill(x, y, w, h, c);
    }

    std::vector<Turn> script;
    std::function<void()> on_turn;
    std::vector<std::vector<std::string>> frames;           // the texts of each frame
    std::vector<std::vector<std::array<int, 4>>> fills;     // the rectangles of each frame
    // Holds the scale of the latest frame, as each lock overwrites it.
    int scale = 0;

private:
    std::uint64_t now_ = 0;
    std::size_t turn_ = 0;
};

// Gives each test an 800 x 600 window with its own port, dialogs switched on and no notices
// waiting. TearDown switches dialogs off again through the environment, so tests outside this
// fixture do not open one.
class StopDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(sdl::init_video()); }
    void SetUp() override {
        ::unsetenv("ZELK_NO_ERROR_DIALOG");
        error_dialog::forget_notices();
        open(800, 600);
    }
    void TearDown() override {
        // The thread's port is a plain pointer to port_, so it is cleared before the port is
        // destroyed.
        error_dialog::set_thread_port(nullptr);
        port_.reset();
        sdl::close_window(window_, renderer_.renderer, renderer_.token);
        ::setenv("ZELK_NO_ERROR_DIALOG", "1", 1);
    }
    // Replaces the window and the port, which also clears the recorded frames and starts the
    // script at turn 0. Tests call it between two dialogs for that reason, even when the size
    // stays the same.
    void open(int width, int height) {
        if (window_) {
            // The port was built on this window and renderer, so it goes before they are closed.
            port_.reset();
            sdl::close_window(window_, renderer_.renderer, renderer_.token);
        }
        window_ = sdl::create_window("Oskevar", width, height, true);
        ASSERT_NE(window_, nullptr);
        renderer_ = *sdl::create_renderer(window_);
        port_ = std::make_unique<ScriptedPort>(window_, renderer_);
        // Empties the event queue, so that events from opening the window or from the dialog
        // before cannot mix with the script.
        while (sdl::poll_event()) {
        }
    }
    // Returns the code of the choice taken: in these tests Quit gives 0, Continue 1, Yes 3 and No
    // 4, and 255 stands for a quit before the first frame. initial is an index into choices, and
    // countdown is in seconds.
    std::uint8_t ask(std::uint16_t title, std::string_view message, std::vector<DialogChoice> choices,
                     std::size_t initial = 0, int countdown = 0) {
        return error_dialog::show_stop_dialog(*port_, title, message, choices, initial, countdown);
    }

    SDL_Window* window_ = nullptr;
    sdl::RendererHandle renderer_;
    std::unique_ptr<ScriptedPort> port_;
};

// The order matters: No is last, so Escape and a late quit pick it, and an initial index of 1
// highlights it.
const std::vector<DialogChoice> yes_no = {DialogChoice::Yes, DialogChoice::No};
const std::vector<DialogChoice> continue_only = {DialogChoice::Continue};

TEST_F(StopDialog, TheDeleteQuestionLocksYesForFiveSeconds) {
    // Both presses of Up fall inside the lock and do nothing. After 1200 ms 3.8 seconds remain,
    // shown as 4, and after 4100 ms 0.9 remain, shown as 1, so Enter still takes No.
    port_->script = {{0, sdl::scancode_up}, {1200, sdl::scancode_up}, {4100, sdl::scancode_return}};
    EXPECT_EQ(ask(error_dialog::text_id::delete_title, "Delete all?", yes_no, 1, 5), 4);  // No stayed highlighted
    ASSERT_EQ(port_->frames.size(), 3u);
    EXPECT_THAT(port_->frames[0], Contains("Yes (5)"));
    EXPECT_THAT(port_->frames[1], Contains("Yes (4)"));
    EXPECT_THAT(port_->frames[2], Contains("Yes (1)"));
    EXPECT_THAT(port_->frames[0], Contains("No"));

    open(800, 600);
    // At 5000 ms the lock is just over: Up reaches Yes in that same turn and Enter then confirms
    // it.
    port_->script = {{0, 0}, {5000, sdl::scancode_up}, {5100, sdl::scancode_return}};
    EXPECT_EQ(ask(error_dialog::text_id::delete_title, "Delete all?", yes_no, 1, 5), 3);
    // Contains compares whole texts, so a label that still carried a count would not match.
    EXPECT_THAT(port_->frames[1], Contains("Yes"));
    EXPECT_THAT(port_->frames[1], Not(Contains("Yes (0)")));
}

TEST_F(StopDialog, EscapeGivesTheLastChoiceAtAnyTime) {
    // Escape works while the countdown is still running.
    port_->script = {{0, sdl::scancode_escape}};
    EXPECT_EQ(ask(error_dialog::text_id::delete_title, "Delete all?", yes_no, 1, 5), 4);
    open(800, 600);
    // Down moves to the second choice and the keypad's Enter confirms like the main one, which
    // gives the code of Quit.
    port_->script = {{0, sdl::scancode_down}, {10, sdl::scancode_keypad_enter}};
    EXPECT_EQ(ask(error_dialog::text_id::notice, "", {DialogChoice::MainMenu, DialogChoice::Quit}), 0);
}

TEST_F(StopDialog, AQuitBeforeTheFirstFrameGives255AndAfterItTheLastChoice) {
    port_->script = {{0, 0, true}};
    EXPECT_EQ(ask(error_dialog::text_id::notice, "x", continue_only), 255);
    open(800, 600);
    // One frame has been drawn when the quit comes, so the answer is No, the last choice, although
    // Yes is highlighted.
    port_->script = {{0, 0}, {10, 0, true}};
    EXPECT_EQ(ask(error_dialog::text_id::notice, "x", yes_no, 0), 4);
}

TEST_F(StopDialog, TheErrorTitleAddsTheLogLineAndTheKeysLineIsAlwaysDrawn) {
    port_->script = {{0, sdl::scancode_return}};
    EXPECT_EQ(ask(error_dialog::text_id::error, "Error code [80000001]", {DialogChoice::Quit}), 0);
    // ElementsAre fixes the order as well as the texts: title, message, log line, choices, keys
    // line.
    EXPECT_THAT(port_->frames[0], ElementsAre("Oskevar has stopped", "Error code [80000001]",
                                              "The details are in zelk.log.", "Quit",
                                              "Up and Down choose, Enter confirms"));
    open(800, 600);
    port_->set_touch_mode(true);
    port_->script = {{0, sdl::scancode_return}};
    ask(error_dialog::text_id::notice, "", continue_only);
    // An empty message draws no text at all, and touch mode changes the wording of the last line.
    EXPECT_THAT(port_->frames[0], ElementsAre("Notice", "Continue", "Tap to choose"));
}

TEST_F(StopDialog, ABigWindowIsScaledAndALongMessageIsCutAboveTheChoices) {
    // 1920 x 1200 at scale 2 is 960 x 600 in logical units, which the rectangles below are
    // measured in.
    open(1920, 1200);
    std::string message;
    for (int i = 0; i < 400; ++i) message += "word ";
    port_->script = {{0, sdl::scancode_return}};
    EXPECT_EQ(ask(error_dialog::text_id::notice, message, continue_only), 1);
    EXPECT_EQ(port_->scale, 2);
    // The whole logical screen (960 x 600), then the 720-wide panel centred on it.
    EXPECT_EQ(port_->fills[0][0], (std::array<int, 4>{0, 0, 960, 600}));
    // (960 - 720) / 2 = 120 on each side of the panel.
    EXPECT_EQ(port_->fills[0][1][0], 120);
    EXPECT_EQ(port_->fills[0][1][2], 720);
    EXPECT_EQ(port_->fills[0][1][3], 580);  // the panel's height is cut at the screen less 20
    const auto& texts = port_->frames[0];
    EXPECT_EQ(texts.back(), "Up and Down choose, Enter confirms");
    EXPECT_EQ(texts[texts.size() - 2], "Continue");
    // Lines of 30 from 80 below the panel's top, down to the choices: 14 lines of the message fit.
    EXPECT_EQ(texts.size(), 1 + 14 + 2u);
}

TEST_F(StopDialog, NoticesWaitWhileDialogsAreOffAndShowInOrderLater) {
    ::setenv("ZELK_NO_ERROR_DIALOG", "", 1);
    error_dialog::set_thread_port(port_.get());
    error_dialog::show_notice("first");
    std::thread net([] { error_dialog::queue_notice(error_dialog::Notice::by_id(0x20FD, "Mika")); });
    // Joining before going on fixes the order of the two notices.
    net.join();
    error_dialog::show_queued_notices();
    EXPECT_EQ(error_dialog::waiting_notices().size(), 2u);
    EXPECT_TRUE(port_->frames.empty());

    ::unsetenv("ZELK_NO_ERROR_DIALOG");
    // One Enter for each dialog: the second dialog carries on at the script's second turn.
    port_->script = {{0, sdl::scancode_return}, {10, sdl::scancode_return}};
    error_dialog::show_queued_notices();
    ASSERT_EQ(port_->frames.size(), 2u);
    // Index 0 is the title, so the message is at 1.
    EXPECT_EQ(port_->frames[0][1], "first");
    EXPECT_EQ(port_->frames[1][1], "Player Mika sent data that could not be understood and was dropped.");
    EXPECT_TRUE(error_dialog::waiting_notices().empty());
}

TEST_F(StopDialog, ANoticeOffTheGameThreadOrDuringADialogIsQueuedNotLost) {
    // The worker has no port of its own, so its notice goes to the queue.
    std::thread worker([] { error_dialog::show_notice("from a worker"); });
    worker.join();
    EXPECT_EQ(error_dialog::waiting_notices(), std::vector{error_dialog::Notice::plain("from a worker")});

    error_dialog::forget_notices();
    error_dialog::set_thread_port(port_.get());
    port_->script = {{0, 0}, {10, sdl::scancode_return}};
    port_->on_turn = [] { error_dialog::show_notice("raised inside"); };
    error_dialog::show_notice("outer");
    EXPECT_EQ(port_->frames.size(), 2u);  // one dialog, never nested
    auto waiting = error_dialog::waiting_notices();
    // on_turn ran in both turns, so the same text waits twice; show_notice does not drop repeats
    // as notice_once does.
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].text, "raised inside");
}

TEST_F(StopDialog, NoticeOnceShowsOnce) {
    // No port is set for this thread, so the notice stays in the queue where it can be counted.
    error_dialog::notice_once("slot 3", 0x20E6, "3");
    error_dialog::notice_once("slot 3", 0x20E6, "3");
    EXPECT_EQ(error_dialog::waiting_notices(), std::vector{error_dialog::Notice::by_id(0x20E6, "3")});
    EXPECT_EQ(error_dialog::notice_text(error_dialog::waiting_notices()[0]),
              "The saved game in slot 3 is damaged and was not loaded.");
}

TEST_F(StopDialog, TheEndDialogShowsOnTheGameThreadOnly) {
    std::thread other([] { standalone::show_end_dialog("not here"); });
    other.join();
    EXPECT_TRUE(port_->frames.empty());
    error_dialog::set_thread_port(port_.get());
    // With a port in place, a quit already under way is enough to keep the end dialog from
    // opening.
    port_->set_quit(true);
    standalone::show_end_dialog("quit under way");
    EXPECT_TRUE(port_->frames.empty());
    port_->set_quit(false);
    port_->script = {{0, sdl::scancode_return}};
    standalone::show_end_dialog("fatal error 0x80000001");
    ASSERT_EQ(port_->frames.size(), 1u);
    EXPECT_EQ(port_->frames[0][0], "Oskevar has stopped");
    EXPECT_EQ(port_->frames[0][1], "fatal error 0x80000001");
}

TEST(Notices, EachIsLoggedAtOnceAndOnceOnly) {
    test::TempDir dir;
    // A child process gets its own zelk.log in the folder. It leaves by _exit, which runs no
    // destructors, so the lines must have been written by then.
    int status = test::run_in_child(dir.path(), [] {
        std::thread net([] { error_dialog::show_notice("Player 2 sent data that could not be understood"); });
        net.join();
        error_dialog::notice_once("replay 7", 0x20E7, "7");
        error_dialog::notice_once("replay 7", 0x20E7, "7");
        ::_exit(error_dialog::waiting_notices().size() == 2 ? 0 : 7);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::read_lines(dir.path() / "zelk.log"),
              (std::vector<std::string>{"notice: Player 2 sent data that could not be understood",
                                        "notice: The replay in slot 7 is damaged or cannot be read."}));
}

}  // namespace
}  // namespace zelk
