// The race loop's keyboard step: merged keys, repeats, the Ctrl+F12 freeze and the screenshot
// written every turn keypad 0 is held.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gfx/screen/screen.hpp"
#include "input/store.hpp"
#include "screen_fixture.hpp"
#include "shell/input/take_screenshot.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::gfx {
namespace {

using test_support::new_log_lines;

class KeyStepTest : public test_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        race_frozen().store(0);
        handles.window = &window;
        handles.gfx = &owner;
        handles.store = &input;
    }
    void hold(std::uint8_t key, bool down = true) { input.key_state[key].store(down ? 0xFF : 0); }
    // One turn of the step; `tables` is the store's key tables after it.
    std::uint8_t turn() {
        const std::uint8_t frozen = take_screenshot(handles, *session);
        tables = input.key_tables.read();
        return frozen;
    }
    std::uint32_t race_word(std::size_t at) { return race::owner_shared::settings::read(*session)->u32(at); }

    input::InputStore input;
    shell::LoopHandles handles;
    input::KeyTables tables;
    std::unique_ptr<Session> session = session::build_session();
};

TEST_F(KeyStepTest, ControlAndShiftReadAlikeAndTheExtraButtonsFollowTheirWord) {
    struct Case {
        std::uint8_t raw_key;
        std::uint32_t extra;
        std::vector<std::uint8_t> down, up;
    };
    const std::vector<Case> cases = {
        {key_right_control, 0, {key_left_control, key_right_control}, {key_left_shift, key_extra_1}},
        {key_left_shift, 0, {key_left_shift, key_right_shift}, {key_left_control}},
        {key_extra_1, 2, {key_extra_2}, {key_extra_1}},
        {30, 1, {30, key_extra_1}, {key_extra_2}},
    };
    for (const auto& c : cases) {
        input::InputStore fresh;
        input::KeyTables t;
        t.extra_buttons = c.extra;
        fresh.key_state[c.raw_key].store(0xFF);
        update_key_tables(fresh.key_state, t);
        for (const auto k : c.down) EXPECT_NE(t.down[k], 0) << int(c.raw_key) << " key " << int(k);
        for (const auto k : c.up) EXPECT_EQ(t.down[k], 0) << int(c.raw_key) << " key " << int(k);
        EXPECT_EQ(fresh.key_state[key_left_control].load() | fresh.key_state[key_left_shift].load(),
                  c.raw_key == key_left_shift ? 0xFF : 0)
            << "the raw table is not changed";
    }
}

// A key that went down between two turns is pressed on the next turn, once, whatever else it did
// in between and however it stood at the turn before: a quick tap (down and up in one frame's
// events), or a key held at that turn let go and pressed again (a slow frame taking a second press
// of it); a key only held or only let go is not pressed. Either control key reads as both. The
// window's events are applied as its pump applies them: a key going down sets its state and its
// tap, going up clears its state.
TEST_F(KeyStepTest, AKeyThatWentDownBetweenTwoTurnsIsPressedOnTheNextOnce) {
    struct Case {
        const char* name;
        std::uint8_t key, read;  // the key typed, the key read in the tables
        bool held_before;
        std::vector<bool> events;  // true: down, false: up
        bool pressed, down;
    };
    const std::vector<Case> cases = {
        {"tapped from up", 30, 30, false, {true, false}, true, true},
        {"pressed from up and held", 30, 30, false, {true}, true, true},
        {"held, let go and pressed again", 30, 30, true, {false, true}, true, true},
        {"held, let go, pressed and let go again", 30, 30, true, {false, true, false}, true, true},
        {"held all along", 30, 30, true, {}, false, true},
        {"held and let go", 30, 30, true, {false}, false, false},
        {"up all along", 30, 30, false, {}, false, false},
        {"the right control pressed again, read as the left", key_right_control, key_left_control, true,
         {false, true, false}, true, true},
    };
    for (const Case& c : cases) {
        input::InputStore fresh;
        input::KeyTables t;
        const auto apply = [&](bool down) {
            fresh.key_state[c.key].store(down ? 0xFF : 0);
            if (down) fresh.key_taps[c.key].store(1);
        };
        if (c.held_before) {
            apply(true);
            update_key_tables(fresh.key_state, t, &fresh.key_taps);
            update_key_tables(fresh.key_state, t, &fresh.key_taps);
            ASSERT_EQ(t.pressed[c.read] & 1, 0) << c.name << ": a held key is pressed on its first turn only";
        }
        for (const bool down : c.events) apply(down);
        update_key_tables(fresh.key_state, t, &fresh.key_taps);
        EXPECT_EQ(t.pressed[c.read] & 1, c.pressed ? 1 : 0) << c.name;
        EXPECT_EQ(t.down[c.read] != 0, c.down) << c.name;
        EXPECT_EQ(fresh.key_taps[c.key].load(), 0) << c.name << ": the turn takes the taps";
        update_key_tables(fresh.key_state, t, &fresh.key_taps);
        EXPECT_EQ(t.pressed[c.read] & 1, 0) << c.name << ": pressed once";
    }
}

TEST_F(KeyStepTest, AHeldKeyIsPressedOnItsFirstTurnAndEveryTurnFromTheSixtyFifth) {
    hold(30);
    std::vector<int> pressed_turns;
    for (int t = 1; t <= 67; ++t) {
        turn();
        if (tables.pressed[30] & 1) pressed_turns.push_back(t);
    }
    EXPECT_EQ(pressed_turns, (std::vector<int>{1, 65, 66, 67}));
    EXPECT_EQ(tables.repeat[30], repeat_turns);
    hold(30, false);
    turn();
    EXPECT_EQ(tables.repeat[30], 0);
    EXPECT_EQ(tables.pressed[30], 0);
}

TEST_F(KeyStepTest, ControlF12TogglesTheFreezeAndHidesF11AndF12) {
    (void)new_log_lines();
    hold(key_right_control);
    hold(key_f11);
    hold(key_f12);
    EXPECT_EQ(turn(), 1);
    EXPECT_EQ(race_word(race::settings_cell::frozen), 1u);
    EXPECT_EQ(race_word(race::settings_cell::freeze_word), 0u);
    for (const auto k : {key_f11, key_f12}) {
        EXPECT_EQ(tables.down[k], 0);
        EXPECT_EQ(tables.pressed[k], 0);
        EXPECT_EQ(input.key_state[k].load(), 0);
    }
    EXPECT_EQ(turn(), 1) << "F12 went up in the raw table: no second toggle";
    hold(key_f12);
    EXPECT_EQ(turn(), 0);
    EXPECT_EQ(new_log_lines(), (std::vector<std::string>{"debug: race frozen 1", "debug: race frozen 0"}));

    hold(key_right_control, false);
    hold(key_f12);
    turn();
    EXPECT_EQ(race_frozen().load(), 0) << "F12 without control is the game's";
    EXPECT_NE(tables.down[key_f12], 0);
}

TEST_F(KeyStepTest, KeypadZeroWritesAScreenshotEveryTurnWhileScreenshotsAreOn) {
    screen(8, 4, 32, {0x102030});
    owner.surface.locked = 1;  // the frame already holds the screen
    hold(key_keypad_0);
    turn();
    EXPECT_FALSE(std::filesystem::exists("savedata/snapshot/001.png")) << "screenshots are off";

    owner.screenshot_switch = 1;
    turn();
    turn();
    EXPECT_TRUE(std::filesystem::exists("savedata/snapshot/001.png"));
    EXPECT_TRUE(std::filesystem::exists("savedata/snapshot/002.png"));
    EXPECT_EQ(owner.surface.locked, 1) << "a lock the step did not take is left";

    // No screen to lock: nothing written, the locked flag clear.
    owner.surface.locked = 0;
    turn();
    EXPECT_FALSE(std::filesystem::exists("savedata/snapshot/003.png"));
    EXPECT_EQ(owner.surface.locked, 0);

    // An open screen is locked for the screenshot and its locked flag cleared again.
    window.screen.bits = 32;
    window.screen.bytes_per_pixel = 4;
    window.screen.pitch = 8 * 4;
    owner.surface.screen_handle = screen_pixels_handle;
    owner.surface.screen_stride = 8 * 4;
    shell::ScreenRecord& record = shell::screen_slot().record;
    const std::uint8_t state_before = record.state;
    record.state = 0;
    turn();
    record.state = state_before;
    EXPECT_TRUE(std::filesystem::exists("savedata/snapshot/003.png"));
    EXPECT_EQ(owner.surface.locked, 0);
}

TEST_F(KeyStepTest, AScreenshotThatFailsIsLoggedAndTheGameGoesOn) {
    screen(8, 4, 32, {0x102030});
    owner.surface.locked = 1;
    owner.surface.lock.picture_buffer_flag = 1;
    owner.screenshot_switch = 1;
    hold(key_keypad_0);
    (void)new_log_lines();
    EXPECT_EQ(turn(), 0);
    const auto lines = new_log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the picture buffer as the surface"), std::string::npos) << lines[0];
    EXPECT_FALSE(std::filesystem::exists("savedata/snapshot/001.png"));
}

}  // namespace
}  // namespace zelk::gfx
