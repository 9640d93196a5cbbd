/*
 * Runs the window's event pass and the showing of a frame against made-up input: SDL events pushed
 * into the real queue, a clock the test moves by hand and pixels it fills in. Events go through
 * follow_window into the input store, the window record and the text queue; frames go through
 * show_frame into the renderer, the counters and the log. ShownFrames builds on FrameLoop and also
 * opens the screen, which stays open for later tests. Hooks, pacing inputs and the screen slot
 * belong to the process, so tests put back the sizes they change and the capturing hooks they
 * install.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "render/frame_flags.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "debug/imgui_sdl.hpp"
#include "gfx/draw2d/draw_list.hpp"
#include "gfx/draw2d/rect.hpp"
#include "gfx/screen/display_refresh.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/screen.hpp"
#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "gfx/screen_modes/try_screen_mode.hpp"
#include "input/store.hpp"
#include "opened_screen.hpp"
#include "render/quads/switches.hpp"
#include "shell/frame/frame.hpp"
#include "shell/frame/frame_checks.hpp"
#include "shell/frame/frame_services.hpp"
#include "shell/input/controller_rebinding.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/resize_settle.hpp"
#include "shell/window/waits.hpp"
#include "shell/window/window_follow.hpp"
#include "strings/language_owner.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/sdl_event_makers.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::shell {
namespace {

int watches_started = 0;
void count_watch() {
    ++watches_started;
}

bool has_line(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

sdl::Event key(std::int32_t scancode, bool down, std::uint16_t modifiers = 0, bool repeat = false) {
    return test::key_event(scancode, down, modifiers, repeat);
}
sdl::Event typed(std::string text) {
    return test::typed_event(std::move(text));
}

class FrameLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        set_close_watch(count_watch);
        pacing::inputs().frame_limit = gfx::frame_limit_off;
        // SDL's queue is shared by the tests; what an earlier one left there would otherwise be
        // handled in this test's first pass.
        while (sdl::poll_event()) {
        }
        // The handles hold bare pointers to the fixture's members. Clock, gfx, language and racing
        // are left for the tests that need them.
        handles_.window = &window_;
        handles_.store = store_.get();
        handles_.quit = &quit_;
    }
    // Queues the whole list first and then makes one pass, so events in one list are handled
    // together; a second call means a second pass.
    void pump(std::initializer_list<sdl::Event> events) {
        for (const sdl::Event& event : events) ASSERT_TRUE(sdl::push_event(event));
        follow_window(handles_);
    }
    std::uint8_t key_state(std::uint8_t code) const { return store_->key_state[code].load(); }
    // Taking the code leaves 0 behind, so a second read with no new key in between gives 0.
    std::uint8_t take_last_key() { return input::take_last_key(store_.get()); }

    test::ProgramLog log_;
    WindowRecord window_;
    std::unique_ptr<input::InputStore> store_ = std::make_unique<input::InputStore>();
    std::atomic<std::uint32_t> quit_{0};
    LoopHandles handles_;
};

TEST(FrameSteps, RenderScaleAndTextInputArea) {
    struct ScaleCase {
        std::uint8_t state;
        std::uint64_t dest, frame;
        std::uint32_t option, scale;
    } scales[] = {{1, 1440, 640, 100, 225}, {1, 1440, 640, 50, 112}, {1, 1440, 0, 100, 400},
                  {1, 640, 640, 100, 100},  {0, 1440, 640, 100, 0},  {1, 1920, 640, 200, 400}};
    // The scale is dest * option / frame, cut to a whole number and capped at 400: 1440 * 50 / 640
    // = 112.5 gives 112, 1920 * 200 / 640 = 600 gives 400. A frame of no width gives the cap, and
    // state 0 gives 0.
    for (const ScaleCase& c : scales) EXPECT_EQ(render_scale_of(c.state, c.dest, c.frame, c.option), c.scale);

    // The area starts an eighth of the way in, is three quarters wide and a twentieth high.
    // Without a y it sits at half the height; a given y is scaled to the window and then held
    // inside it, so 60 in a window 10 high gives 1, and 10 / 20 = 0 is raised to a height of 1.
    EXPECT_EQ(text_input_area(800, 600, std::nullopt), (std::array<std::int32_t, 4>{100, 300, 600, 30}));
    EXPECT_EQ(text_input_area(800, 600, 900), (std::array<std::int32_t, 4>{100, 600, 600, 30}));
    EXPECT_EQ(text_input_area(1600, 1200, -5), (std::array<std::int32_t, 4>{200, 0, 1200, 60}));
    EXPECT_EQ(text_input_area(8, 10, 60), (std::array<std::int32_t, 4>{1, 1, 6, 1}));
}

TEST_F(FrameLoop, TheDeveloperWindowTakesTheKeysItCaptures) {
    bool wants = true;
    debug::set_ui_context_maker([&]() -> Result<std::unique_ptr<debug::UiContext>> {
        return std::unique_ptr<debug::UiContext>(std::make_unique<test_support::QuietUi>(&wants));
    });
    debug::set_developer_window_shown(true);
    sdl::Event a = key(4, true);
    a.keycode = 'a';
    pump({a});
    EXPECT_EQ(take_last_key(), 0);
    wants = false;
    pump({a});
    EXPECT_EQ(take_last_key(), 0x1E);
    debug::set_developer_window_shown(false);
    wants = true;
    pump({a});  // hidden: the game sees every key
    EXPECT_EQ(take_last_key(), 0x1E);
    // The context points at this test's local flag, so it is dropped before the flag goes away,
    // and the maker, which captures the flag, right after it.
    debug::drop_developer_state();
    debug::set_ui_context_maker(nullptr);
}

std::uint32_t rebinds_seen = 0;

TEST_F(FrameLoop, AControllersChangeRebindsThePlayers) {
    rebinds_seen = 0;
    set_controller_rebinding([] { ++rebinds_seen; });
    // Set once but followed by two passes: the pass that sees it clears it, so the second must not
    // rebind again.
    store_->controllers_changed = 1;
    follow_window(handles_);
    follow_window(handles_);
    set_controller_rebinding(nullptr);
    EXPECT_EQ(rebinds_seen, 1u);
}

TEST_F(FrameLoop, WaitsPumpInSlicesOfTenMilliseconds) {
    std::uint32_t clock = 70'000;
    ClockRecord game_clock;
    system::freeze_clock(game_clock, clock);
    handles_.clock = &game_clock;
    std::vector<std::uint64_t> sleeps;
    // The sleep moves the frozen clock on instead of waiting, so a wait ends when enough pretended
    // time has gone by and the test takes no real time.
    set_wait_sleep([&](std::uint64_t ms) {
        sleeps.push_back(ms);
        clock += static_cast<std::uint32_t>(ms);
        system::freeze_clock(game_clock, clock);
    });
    wait_for_key_or_time(handles_, 25);
    // The last slice is cut to what is left: 25 = 10 + 10 + 5.
    EXPECT_EQ(sleeps, (std::vector<std::uint64_t>{10, 10, 5}));
    sleeps.clear();
    pause_pumping(handles_);
    EXPECT_EQ(sleeps.size(), 25u);
    sleeps.clear();
    store_->last_key = 0x1E;  // a key pressed before the wait ends it at once
    wait_for_key_or_time(handles_, 1000);
    EXPECT_TRUE(sleeps.empty());
    // The key that ended the wait is used up by it, so it cannot act on what comes next.
    EXPECT_EQ(take_last_key(), 0);
    window_.closed = 1;
    pause_pumping(handles_);
    EXPECT_TRUE(sleeps.empty());
    // The sleep above refers to locals of this test, so it is replaced before they go out of
    // scope; the same holds for the clock.
    set_wait_sleep([](std::uint64_t) {});
    handles_.clock = nullptr;
}

TEST_F(FrameLoop, AMessageDropsTheKeysOfItsPauseAndEndsOnAQuit) {
    std::uint32_t clock = 90'000;
    ClockRecord game_clock;
    system::freeze_clock(game_clock, clock);
    handles_.clock = &game_clock;
    int sleeps = 0;
    // The sleeps double as a timeline: events are pushed from inside them, to arrive between two
    // passes. Exactly 3 sleeps are expected, so no further slice follows the quit.
    set_wait_sleep([&](std::uint64_t ms) {
        ++sleeps;
        clock += static_cast<std::uint32_t>(ms);
        system::freeze_clock(game_clock, clock);
        if (sleeps == 1) sdl::push_event(key(4, true));  // pressed during the pause: dropped
        if (sleeps == 3) {
            sdl::Event close;
            close.kind = sdl::Event::Kind::Quit;
            sdl::push_event(close);
        }
    });
    EXPECT_TRUE(show_message_until_key(handles_).ok());
    EXPECT_EQ(sleeps, 3);
    EXPECT_EQ(window_.closed, 1);
    EXPECT_EQ(take_last_key(), 0);
    set_wait_sleep([](std::uint64_t) {});
    handles_.clock = nullptr;
}

TEST_F(FrameLoop, TheMessageIsDrawnInTheHandlesLanguage) {
    std::vector<std::string> drawn;
    // Records the slot, the place and the text instead of drawing, to be compared below with slot
    // 37 at 400, 300.
    set_line_printer(
        [&](LoopHandles&, std::uint32_t slot, std::string_view text, std::int32_t x, std::int32_t y) {
            drawn.push_back(fmt::format("{} {} {} {}", slot, x, y, text));
            return ok();
        });
    strings::LanguageOwner own;
    own.strings.added_texts.write(std::make_shared<strings::AddedTexts>(
        strings::AddedTexts{{static_cast<std::uint16_t>(message_text_id), "Replay n\xE3o gravado"}}));
    strings::LanguageOwner lacking;
    lacking.strings.added_texts.write(
        std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2001, "x"}}));
    const struct {
        const char* name;
        strings::LanguageOwner* language;
        std::string text;  // Windows-1252, as drawn
    } cases[] = {
        {"the language's own text", &own, "Replay n\xE3o gravado"},
        {"an id the language lacks: English", &lacking, "The replay could not be saved. Press a key."},
        {"no language yet: English", nullptr, "The replay could not be saved. Press a key."},
    };
    window_.closed = 1;  // the message is drawn once, then the quit ends it
    for (const auto& c : cases) {
        drawn.clear();
        handles_.language = c.language;
        EXPECT_EQ(message_text(handles_), c.text) << c.name;
        EXPECT_TRUE(show_message_until_key(handles_).ok()) << c.name;
        EXPECT_EQ(drawn, std::vector<std::string>{"37 400 300 " + c.text}) << c.name;
    }
    handles_.language = nullptr;
    set_line_printer(nullptr);
}

TEST_F(FrameLoop, ATextLineTooLongIsRefused) {
    const Status refused = show_text_line(handles_, std::string(1024, 'x'));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
}

TEST(KeyCodes, TranslationTable) {
    const std::pair<std::int32_t, std::uint8_t> cases[] = {
        {4, 0x1E},   {29, 0x2C}, {30, 0x02}, {39, 0x0B},  {40, 0x1C}, {41, 0x01},  {50, 0x2B},
        {57, 0x3A},  {67, 0x44}, {68, 0x57}, {69, 0x58},  {70, 0},    {72, 0},     {82, 0x66},
        {88, 0x60},  {98, 0x52}, {99, 0x53}, {101, 0x7A}, {102, 0},   {224, 0x1D}, {231, 0x79},
        {282, 0x01}, {270, 0},   {0, 0},     {512, 0}};
    // Code 0 means the game has no such key, as for Print Screen, 70. 512 is the first number past
    // SDL's scancodes and must be answered with 0 as well.
    for (auto [scancode, code] : cases) EXPECT_EQ(key_code_of(scancode), code) << scancode;
}

TEST(TypedText, Windows1252Bytes) {
    EXPECT_EQ(typed_bytes_of("a~ \xC3\xA9"), "a~ \xE9");
    // The euro sign, U+20AC, is past the one-byte range but has the byte 0x80 in Windows-1252, so
    // a plain cut to the low byte would not do.
    EXPECT_EQ(typed_bytes_of("\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2\xC5\x92"), "\x80\x85\x99\x8C");
    EXPECT_EQ(typed_bytes_of("x\xF0\x9F\x98\x80y\n\x01"), "xy");  // an emoji and controls are dropped
    EXPECT_EQ(typed_bytes_of("\xC2\x81\xC2\x9F"), "");            // C1 controls are no characters
}

TEST_F(FrameLoop, KeysSetTheirStateAndTheLastKey) {
    // Two presses in one pass: both keys keep their state and a tap, but there is room for one
    // last key, and the later press wins.
    pump({key(40, true), key(4, true)});
    EXPECT_EQ(key_state(0x1C), 0xFF);
    EXPECT_EQ(key_state(0x1E), 0xFF);
    EXPECT_EQ(take_last_key(), 0x1E);
    EXPECT_EQ(store_->key_taps[0x1C].load(), 1);
    EXPECT_EQ(store_->key_taps[0x1E].load(), 1);
    EXPECT_EQ(store_->reading_taps[0x1C].load(), 1) << "for the input thread's next reading too";
    pump({key(40, false), key(70, true)});  // Print Screen has no code
    EXPECT_EQ(key_state(0x1C), 0);
    EXPECT_EQ(take_last_key(), 0);
    input::forget_key_taps(*store_);
    pump({key(4, true, 0, true)});  // repeats store the last key again, but tap no new press
    EXPECT_EQ(take_last_key(), 0x1E);
    EXPECT_EQ(store_->key_taps[0x1E].load(), 0);
    EXPECT_EQ(store_->reading_taps[0x1E].load(), 0);
    pump({key(282, true)});  // the Back key is Escape
    EXPECT_EQ(take_last_key(), 0x01);
}

TEST_F(FrameLoop, HotKeysAreTakenOnlyOnFreshPresses) {
    const bool shown = debug::developer_window_shown();
    // 0x0040 and 0x0080 are SDL's left and right Ctrl, 0x0100 and 0x0200 its left and right Alt;
    // either side works. Scancode 68 is F11 and 40 is Enter.
    pump({key(68, true, 0x0040)});
    EXPECT_EQ(debug::developer_window_shown(), !shown);
    EXPECT_EQ(log_.last(), shown ? "debug: the UI hidden" : "debug: the UI shown");
    EXPECT_EQ(take_last_key(), 0);
    debug::set_developer_window_shown(false);  // the repeat goes to the game
    pump({key(68, true, 0x0080, true)});       // a held Ctrl+F11 repeats as F11
    EXPECT_EQ(take_last_key(), 0x57);
    pump({key(68, true, 0x0080)});
    EXPECT_TRUE(debug::developer_window_shown());
    debug::set_developer_window_shown(false);
    pump({key(68, true)});  // F11 alone goes to the game
    EXPECT_EQ(take_last_key(), 0x57);

    // From windowed, 0, the first Alt+Enter gives 1 and the one after the repeat gives 0, so the
    // process-wide mode ends as it began.
    const std::uint8_t mode = sdl::window_mode().load();
    pump({key(40, true, 0x0100)});
    EXPECT_EQ(sdl::window_mode().load(), mode == 0 ? 1 : 0);
    EXPECT_EQ(take_last_key(), 0);
    pump({key(40, true, 0x0200, true)});
    EXPECT_EQ(take_last_key(), 0x1C);
    pump({key(40, true, 0x0200)});
    EXPECT_EQ(sdl::window_mode().load(), 0);
}

TEST_F(FrameLoop, TypedTextIsQueuedWhileAFieldAsksForIt) {
    pump({typed("ignored")});  // no field asks: text input is off
    // Taking the text is also how a field asks for it, even when there is none yet, so this call
    // has to come before the next pass.
    EXPECT_TRUE(text::take_typed_text().empty());
    follow_window(handles_);  // the field's wish turns text input on
    ASSERT_TRUE(text_entry().text_input_on);
    pump({typed("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), typed(std::string(30, 'a')),
          typed(std::string(30, 'b')), typed(std::string(10, 'c'))});
    const std::deque<std::uint8_t> queued = text::take_typed_text();
    // The four texts come to 2 + 30 + 30 + 10 = 72 bytes, the emoji being dropped. The queue stops
    // at 64 and turns away the newest, which leaves two of the c's.
    ASSERT_EQ(queued.size(), 64u);
    EXPECT_EQ(queued[0], 0xE9);
    EXPECT_EQ(queued[1], 0x80);
    EXPECT_EQ(queued[2], 'a');
    EXPECT_EQ(queued[63], 'c');

    // A field that stops asking for 0.5 s turns text input off and empties the queue.
    text_entry().text_wanted_at = std::chrono::steady_clock::now() - std::chrono::milliseconds(600);
    text_entry().typed_text.push_back('z');
    follow_window(handles_);
    EXPECT_FALSE(text_entry().text_input_on);
    EXPECT_TRUE(text_entry().typed_text.empty());
}

TEST_F(FrameLoop, FocusEvents) {
    sdl::Event gained, lost;
    gained.kind = sdl::Event::Kind::FocusGained;
    lost.kind = sdl::Event::Kind::FocusLost;
    pump({gained});
    EXPECT_EQ(window_.focused, 1);
    pump({gained, lost});
    EXPECT_EQ(window_.focused, 0);
}

TEST_F(FrameLoop, ACloseDuringTheCopyWaitsForItsEnd) {
    copy_running() = 1;
    sdl::Event close;
    close.kind = sdl::Event::Kind::Quit;
    pump({close});
    copy_running() = 0;
    EXPECT_EQ(window_.closed, 0);
    // The close is remembered here instead of in window_.closed. Taking it with exchange keeps it
    // from reaching a later test.
    EXPECT_EQ(closed_during_copy().exchange(0), 1);
    EXPECT_EQ(log_.last(), "platform: the window was closed during the copy: quitting at its end");
}

TEST_F(FrameLoop, AQuitSetsTheSwitchAndTheNextFrameIsNotShown) {
    const int watches = watches_started;
    const std::int32_t counted = frame_counters().frame_counter.load();
    sdl::Event close;
    close.kind = sdl::Event::Kind::Quit;
    pump({close, key(4, true)});  // polling goes on after a close
    EXPECT_EQ(window_.closed, 1);
    EXPECT_EQ(quit_.load(), 1u);
    EXPECT_EQ(watches_started, watches + 1);
    EXPECT_TRUE(has_line(log_.lines(), "platform: the window was closed: the quit switch is set"));
    EXPECT_EQ(take_last_key(), 0x1E);
    EXPECT_FALSE(show_frame(handles_));
    EXPECT_EQ(frame_counters().frame_counter.load(), counted);
}

TEST(Letterbox, Fits) {
    struct Case {
        std::uint64_t fw, fh, ow, oh;
        Letterbox fit;
    } cases[] = {
        {640, 480, 1920, 1080, {240, 0, 1440, 1080, false}},
        {640, 480, 1280, 960, {0, 0, 1280, 960, true}},
        {640, 480, 640, 480, {0, 0, 640, 480, true}},
        {800, 600, 1000, 1000, {0, 125, 1000, 750, false}},
        {640, 480, 1281, 960, {0, 0, 1280, 960, true}},
        {0, 480, 1920, 1080, {0, 0, 1920, 1080, false}},
    };
    for (const Case& c : cases) {
        // 640 x 480 into 1920 x 1080 is held by the height: 1080 * 640 / 480 = 1440 wide, with
        // (1920 - 1440) / 2 = 240 on each side. In 1281 x 960 the one spare column halves to 0,
        // and the fit still counts as a whole multiple. A frame of no width gets the full output.
        const Letterbox got = letterbox_fit(c.fw, c.fh, c.ow, c.oh);
        EXPECT_EQ(got.x, c.fit.x);
        EXPECT_EQ(got.y, c.fit.y);
        EXPECT_EQ(got.width, c.fit.width);
        EXPECT_EQ(got.height, c.fit.height);
        EXPECT_EQ(got.whole_multiple, c.fit.whole_multiple) << c.ow << " x " << c.oh;
    }
}

class ShownFrames : public FrameLoop {
  protected:
    void SetUp() override {
        FrameLoop::SetUp();
        // The screen slot outlives the test, so a screen that is already open is used again.
        // owner_ is new in each test, though, and in a later one has listed no modes.
        if (screen_slot().record.state == no_screen_yet) {
            window_.processor_flag = 1;
            ASSERT_TRUE(gfx::list_primary_modes(*owner_, window_));
            ASSERT_TRUE(gfx::choose_screen_modes(*owner_, window_));
            gfx::reopen_screen(*owner_, window_);
        }
        ASSERT_NE(screen_slot().record.state, no_screen_yet) << log_.last();
        log_.clear();
    }
    std::unique_ptr<gfx::GfxOwner> owner_ = std::make_unique<gfx::GfxOwner>();
};

TEST_F(ShownFrames, FramesAreCountedAndASmallFrameIsNotShown) {
    const std::int32_t counted = frame_counters().frame_counter.load();
    EXPECT_TRUE(show_frame(handles_));
    EXPECT_EQ(frame_counters().frame_counter.load(), counted + 1);
    EXPECT_TRUE(log_.lines().empty()) << log_.last();

    ScreenSlot& slot = screen_slot();
    gfx::SharedPixels kept;
    {
        // The tiny buffer goes in under the slot's lock, and the shared pointer in kept holds the
        // real pixels until they are put back.
        PoisonGuard hold(slot.lock);
        kept = slot.record.pixels;
        slot.record.pixels = std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(16, 4));
    }
    EXPECT_TRUE(show_frame(handles_));
    {
        PoisonGuard hold(slot.lock);
        slot.record.pixels = kept;
    }
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"platform: no frame shown: the frame is smaller than the screen"});
    // The frame that was not shown is counted too, and show_frame still answers true: it is no
    // reason to end the loop.
    EXPECT_EQ(frame_counters().frame_counter.load(), counted + 2);
}

// The presented output, read back from the window's software renderer.
std::vector<std::uint32_t> output_row(std::int32_t y, std::int32_t width) {
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    const SDL_Rect line{0, y, width, 1};
    EXPECT_EQ(SDL_RenderReadPixels(screen_slot().record.renderer.renderer, &line, SDL_PIXELFORMAT_ARGB8888,
                                   row.data(), width * 4),
              0)
        << SDL_GetError();
    return row;
}

TEST_F(ShownFrames, TheFrameIsLetterboxedIntoTheOutput) {
    ScreenSlot& slot = screen_slot();
    SDL_Window* window = slot.record.window;
    std::uint64_t kept_width = 0, kept_height = 0, frame_width = 0;
    std::uint8_t kept_state = 0;
    {
        PoisonGuard hold(slot.lock);
        // The menu screen of the dummy display: a 4:3 frame, as 640 x 480 is.
        ASSERT_EQ(slot.record.frame_width * 3, slot.record.frame_height * 4);
        frame_width = slot.record.frame_width;
        kept_width = slot.record.window_width;
        kept_height = slot.record.window_height;
        kept_state = slot.record.state;
        slot.record.state = 1;  // the window has the race's size
        // The top byte is 0 here but reads back as 0xFF, since the output is opaque.
        std::fill(slot.record.pixels->words.begin(), slot.record.pixels->words.end(), 0x00C04020u);
    }
    // In 1920 x 1080 the picture covers columns 240 to 240 + 1440 - 1 = 1679 and is smoothed, and
    // the scale is 1440 * 100 / frame_width, 225 for 640. Twice the frame's size fills the window,
    // is a whole multiple and so keeps hard pixels, at 200.
    struct Case {
        std::uint32_t width, height;
        std::int32_t left, right;  // the first and the last column of the picture
        SDL_ScaleMode mode;
        std::uint32_t render_scale;
    } cases[] = {
        {1920, 1080, 240, 1679, SDL_ScaleModeLinear, static_cast<std::uint32_t>(144'000 / frame_width)},
        {static_cast<std::uint32_t>(2 * frame_width), static_cast<std::uint32_t>(frame_width * 3 / 2), 0,
         static_cast<std::int32_t>(2 * frame_width - 1), SDL_ScaleModeNearest, 200}};
    for (const Case& c : cases) {
        sdl::set_window_size(window, c.width, c.height);
        EXPECT_TRUE(show_frame(handles_));
        const std::vector<std::uint32_t> row =
            output_row(static_cast<std::int32_t>(c.height / 2), static_cast<std::int32_t>(c.width));
        EXPECT_EQ(row[static_cast<std::size_t>(c.left)], 0xFFC04020u) << c.width;
        EXPECT_EQ(row[static_cast<std::size_t>(c.right)], 0xFFC04020u) << c.width;
        // Columns 239 and 1680 lie in the black bars; the second case has none, and left - 1 would
        // be outside the row.
        if (c.left > 0) {
            EXPECT_EQ(row[static_cast<std::size_t>(c.left - 1)], 0xFF000000u) << c.width;
            EXPECT_EQ(row[static_cast<std::size_t>(c.right + 1)], 0xFF000000u) << c.width;
        }
        SDL_ScaleMode mode{};
        ASSERT_EQ(SDL_GetTextureScaleMode(slot.record.frame_texture->texture, &mode), 0);
        EXPECT_EQ(mode, c.mode) << c.width;
        EXPECT_EQ(render::frame_flags().hardware_render_scale.load(), c.render_scale) << c.width;
    }
    sdl::set_window_size(window, static_cast<std::uint32_t>(kept_width),
                         static_cast<std::uint32_t>(kept_height));
    EXPECT_TRUE(show_frame(handles_));
    PoisonGuard hold(slot.lock);
    slot.record.state = kept_state;
    std::fill(slot.record.pixels->words.begin(), slot.record.pixels->words.end(), 0u);
}

TEST_F(ShownFrames, TheFrameCountDumpsTheLastFrameAndEndsTheRun) {
    test::TempDir folder;
    const std::filesystem::path kept = std::filesystem::current_path();
    // The dump is written to the current folder, so the test moves into a temporary one and back
    // before its last checks.
    std::filesystem::current_path(folder.path());
    const std::uint64_t shown = frame_counters().frames_shown.load();
    // The limit is compared with the frames shown since the process began, so 2 more are allowed
    // from here. Setting it to 0 afterwards turns it off.
    run_entry::set_frame_count(static_cast<std::uint32_t>(shown + 2));
    EXPECT_TRUE(show_frame(handles_));
    EXPECT_EQ(window_.closed, 0);
    EXPECT_FALSE(std::filesystem::exists("zelk_frame.raw"));
    EXPECT_TRUE(show_frame(handles_));
    run_entry::set_frame_count(0);
    std::filesystem::current_path(kept);
    EXPECT_EQ(window_.closed, 1);
    EXPECT_EQ(quit_.load(), 1u);
    const ScreenRecord& record = screen_slot().record;
    EXPECT_EQ(folder.read("zelk_frame.raw").size(), record.pixels->length);
    EXPECT_EQ(log_.last(),
              fmt::format("platform: {} frames shown; the last is in zelk_frame.raw ({} x {}, {} "
                          "bits); quitting",
                          shown + 2, record.frame_width, record.frame_height, record.bits));
    EXPECT_FALSE(show_frame(handles_));
}

TEST(DisplayRefresh, TheLineIsLoggedWhenTheValuesChange) {
    test::ProgramLog log;
    pacing::inputs().smooth_frames = false;
    note_display_refresh(144.0, false);
    // Same values as before, so no second line. At 144 a second a refresh takes 6.94 ms; the frame
    // is held for two of them, 13.89 ms, giving 72 a second.
    note_display_refresh(144.0, false);
    note_display_refresh(std::nullopt, true);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "platform: the display refreshes 144.00 times a second: a frame every 13.89 ms "
                  "(72.00 a second)",
                  "platform: the display refreshes an unknown number of times a second: showing a "
                  "frame waits for it"}));
    EXPECT_TRUE(pacing::inputs().vsync.load());
    EXPECT_EQ(pacing::inputs().refresh.load(), 0.0);
    note_display_refresh(60.0, false);
    pacing::inputs().smooth_frames = true;
}

TEST(FrameLimitOption, StepsThroughTheDisplaysChoices) {
    pacing::PacingInputs& inputs = pacing::inputs();
    inputs.refresh = 144.0;
    inputs.smooth_frames = false;
    inputs.frame_limit = gfx::frame_limit_display;
    gfx::frame_limit(false);
    EXPECT_EQ(inputs.frame_limit.load(), 62u);  // 60 a second
    gfx::frame_limit(true);
    gfx::frame_limit(true);
    EXPECT_EQ(inputs.frame_limit.load(), gfx::frame_limit_display);
    // These inputs pace the frames of later tests too, so they go back to smooth frames, no known
    // rate and no limit.
    inputs.smooth_frames = true;
    inputs.refresh = 0.0;
    inputs.frame_limit = gfx::frame_limit_off;
}

TEST_F(ShownFrames, AResizeSettlesAfter400MsInAWindow) {
    std::uint32_t clock = 80'000;
    ClockRecord game_clock;
    handles_.clock = &game_clock;
    const auto advance = [&](std::uint32_t ms) {
        clock += ms;
        system::freeze_clock(game_clock, clock);
    };
    advance(0);
    handles_.gfx = owner_.get();
    const std::uint8_t racing = 1;
    handles_.racing = &racing;
    SDL_Window* window = screen_slot().record.window;
    ASSERT_NE(window, nullptr);
    sdl::Event resized;
    resized.kind = sdl::Event::Kind::Resized;

    const std::uint64_t kept_width = screen_slot().record.window_width;
    const std::uint64_t kept_height = screen_slot().record.window_height;
    // The smallest size is 320 x 240 and the greatest width 16,384; each refused size is off by
    // one in one direction.
    EXPECT_FALSE(size_can_be_kept(319, 240));
    EXPECT_FALSE(size_can_be_kept(320, 239));
    EXPECT_FALSE(size_can_be_kept(16'385, 600));
    EXPECT_TRUE(size_can_be_kept(16'384, 240));

    sdl::set_window_size(window, 1000, 700);
    pump({resized});
    // The second resize, at 80,100, starts the 400 ms again. At 80,499 the first is 499 ms old and
    // yet nothing has settled; 1 ms later the second reaches 400 and the size is taken.
    advance(100);
    pump({resized});
    advance(399);
    follow_window(handles_);
    EXPECT_TRUE(resize_stamp());
    advance(1);
    follow_window(handles_);
    EXPECT_FALSE(resize_stamp());
    EXPECT_TRUE(
        has_line(log_.lines(), "platform: the window was resized to 1000 x 700: the race's size from now on"))
        << log_.last();
    EXPECT_EQ(screen_slot().record.window_width, 1000u);
    EXPECT_EQ(gfx::kept_window_size().width, 1000u);
    // The menu's mode follows from the race's, so it has to be worked out again when the race's
    // size changes.
    EXPECT_EQ(owner_->modes.menu_key, gfx::menu_key_of(owner_->modes.race_key));

    log_.clear();
    sdl::window_mode() = 1;  // in fullscreen a resize is dropped
    sdl::set_window_size(window, 1100, 700);
    pump({resized});
    advance(500);
    follow_window(handles_);
    sdl::window_mode() = 0;
    EXPECT_FALSE(resize_stamp());
    EXPECT_TRUE(log_.lines().empty()) << log_.last();
    handles_.racing = nullptr;
    handles_.clock = nullptr;
    gfx::clear_kept_window_size();
    sdl::set_window_size(window, static_cast<std::uint32_t>(kept_width),
                         static_cast<std::uint32_t>(kept_height));
    // Resizing the window does not by itself put the record back; that takes a settled resize, so
    // the sizes are written here.
    PoisonGuard hold(screen_slot().lock);
    screen_slot().record.window_width = kept_width;
    screen_slot().record.window_height = kept_height;
}

TEST_F(ShownFrames, TheFrameChecksTheNoted2dList) {
    const gfx::draw2d::Switches kept = gfx::draw2d::switches();
    gfx::draw2d::set_switches({true, false, false});
    forget_check_tally();
    const std::uint32_t stride = static_cast<std::uint32_t>(screen_slot().record.frame_width * 4);
    // The replay zeroes the first 16 bytes, which nothing did on the real canvas, and just those
    // 16 must be reported.
    gfx::draw2d::note_draw(gfx::draw2d::RowsClearedCommand{16, stride, 1});  // noted but never drawn
    EXPECT_TRUE(show_frame(handles_));
    gfx::draw2d::set_switches(kept);
    const std::vector<std::string> lines = log_.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "2d check: menu None frame 1: Counts { glyphs: 0, sprites: 0, rects: 0, backgrounds: 0, "
              "images: 0, clears: 1 }");
    EXPECT_EQ(lines[1].rfind("2d check: MISMATCH menu None: 16 bytes differ, first at byte 0; ", 0), 0u)
        << lines[1];
    EXPECT_EQ(check_totals().frames_differ, 1u);
}

TEST_F(ShownFrames, ShapesDrawnThroughThe2dLayerPassTheCheck) {
    // The screen may have been opened by another test's owner, so this owner_ lists and chooses
    // its own modes before it locks and draws.
    window_.processor_flag = 1;
    ASSERT_TRUE(gfx::list_primary_modes(*owner_, window_));
    ASSERT_TRUE(gfx::choose_screen_modes(*owner_, window_));
    gfx::reopen_screen(*owner_, window_);
    const gfx::draw2d::Switches kept = gfx::draw2d::switches();
    gfx::draw2d::set_switches({true, false, false});
    // Throws away commands noted before this point; left in, they would be counted and replayed
    // with this frame's.
    gfx::draw2d::take_frame_list();
    forget_check_tally();
    log_.clear();
    ASSERT_TRUE(gfx::lock_screen(*owner_, window_));
    const std::array<std::uint32_t, 4> colours{0, 0x00FF0000, 0x0000FF00, 0x000000FF};
    const gfx::PaletteRef palette{std::span<const std::uint32_t>(colours), 0};
    ASSERT_TRUE(gfx::fill_rect({10, 10, 40, 20}, 1, palette, *owner_));
    gfx::draw_box({5, 5, 100, 60}, 2, palette, *owner_);
    // Starts left of the screen, at x = -10. No difference is expected, so the replay has to clip
    // the line as the drawing did.
    gfx::draw_hline(-10, 70, 700, 3, palette, *owner_);
    EXPECT_TRUE(show_frame(handles_));
    gfx::draw2d::set_switches(kept);
    // The fill, the box and the line count as one rect each.
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"2d check: menu None frame 1: Counts { glyphs: 0, sprites: 0, "
                                       "rects: 3, backgrounds: 0, images: 0, clears: 0 }"});
    EXPECT_EQ(check_totals().problems, 0u);
    EXPECT_EQ(check_totals().frames_differ, 0u);
}

}  // namespace
}  // namespace zelk::shell
