/*
 * Feeds made-up pad and joystick events to the menu pump at chosen times and checks what comes
 * out: the last key, the held escape key, the menu counters and the log. Times are passed in as
 * milliseconds, so holds and repeats are tested without waiting. A button or direction acts by
 * default or through a profile's binding, and a record of held codes decides what repeats and
 * when; the last two tests call hold_menu_code on such a record directly. Taking the last key
 * clears it, so a later 0 means that nothing new came.
 */
#include <string>
#include <vector>

#include "pad_fixture.hpp"

namespace zelk::shell::test_pads {
namespace {

// A held pad key: the key at the press, again 400 ms later, then every 120 ms until the release.
TEST_F(PadPump, AHeldDpadDirectionRepeats) {
    pump_at(1000, {pad_button(dpad_down, true)});
    EXPECT_EQ(take_last_key(), code_down);
    // Pressed at 1000, the key is due at 1400, 1520 and 1640, and the times 1 ms before the first
    // two must give nothing. At 1700 the next one, due at 1760, is still to come.
    const std::pair<std::uint32_t, std::uint8_t> turns[] = {
        {1200, 0}, {1399, 0}, {1400, code_down}, {1519, 0}, {1520, code_down}, {1640, code_down}, {1700, 0}};
    for (auto [t, key] : turns) {
        pump_at(t);
        EXPECT_EQ(take_last_key(), key) << "at " << t;
    }
    pump_at(1710, {pad_button(dpad_down, false)});
    // Long past 1760, so a release that was missed would show here as a repeat.
    pump_at(2500);
    EXPECT_EQ(take_last_key(), 0);
}

TEST_F(PadPump, TheNewestHeldDirectionRepeatsAndAReleaseGivesTheOlderOneBack) {
    pump_at(0, {pad_button(dpad_down, true)});
    pump_at(100, {pad_button(dpad_right, true)});
    EXPECT_EQ(take_last_key(), code_right);
    // Down alone would have repeated at 400. The press of right took over and set the next repeat
    // to 100 + 400 = 500.
    pump_at(450);
    EXPECT_EQ(take_last_key(), 0);
    pump_at(500);
    EXPECT_EQ(take_last_key(), code_right);
    // Letting go of the newest direction starts a full delay for the older one: 550 + 400 = 950,
    // not the 120 ms step of a running repeat.
    pump_at(550, {pad_button(dpad_right, false)});
    pump_at(949);
    EXPECT_EQ(take_last_key(), 0);
    pump_at(950);
    EXPECT_EQ(take_last_key(), code_down);
}

TEST_F(PadPump, StartInARaceHoldsEscapeFor400Milliseconds) {
    racing_ = 1;
    pump_at(5000, {pad_button(start, true)});
    EXPECT_EQ(key_state(code_escape), 0xFF);
    EXPECT_EQ(take_last_key(), 0);
    EXPECT_EQ(input_->start_presses.load(), 1u);
    EXPECT_EQ(input_->menu_presses.load(), 1u);
    // An early release doesn't end the hold. Escape stays down until 5000 + 400 and is seen as a
    // key state, never as a last key.
    pump_at(5010, {pad_button(start, false)});
    pump_at(5399);
    EXPECT_EQ(key_state(code_escape), 0xFF);
    pump_at(5400);
    EXPECT_EQ(key_state(code_escape), 0);
}

TEST_F(PadPump, StartOutsideARaceOrWithPadMenusEnters) {
    for (auto [racing, pad_menus] : {std::pair{0, 0}, std::pair{1, 1}}) {
        racing_ = static_cast<std::uint8_t>(racing);
        pad_menus_ = static_cast<std::uint8_t>(pad_menus);
        // Press and release come in one pump, so the key must be given at the press and not depend
        // on the button still being down.
        pump_at(100, {pad_button(start, true), pad_button(start, false)});
        EXPECT_EQ(take_last_key(), code_return);
        EXPECT_EQ(key_state(code_escape), 0);
    }
}

TEST_F(PadPump, DefaultButtons) {
    struct Case {
        std::uint8_t button;
        std::uint8_t last_key;
        std::int32_t signal;
        std::uint32_t presses;
    };
    const Case cases[] = {
        {south, code_return, 1, 1},
        {east, code_escape, -1, 1},
        {west, code_delete, 2, 0},
        {north, 0, 0, 0},
        {back, 0, 0, 0},
        {left_shoulder, code_tab, 0, 0},
    };
    for (const Case& c : cases) {
        // The held codes and the two counters would otherwise carry over from case to case.
        // shoulder is not reset, so the value checked after the loop is the one the left shoulder
        // left behind.
        reset_menu_pads();
        input_->menu_signal = 0;
        input_->menu_presses = 0;
        pump_at(0, {pad_button(c.button, true), pad_button(c.button, false)});
        EXPECT_EQ(take_last_key(), c.last_key) << int(c.button);
        EXPECT_EQ(input_->menu_signal.load(), c.signal) << int(c.button);
        EXPECT_EQ(input_->menu_presses.load(), c.presses) << int(c.button);
    }
    EXPECT_EQ(input_->shoulder.load(), 1);
    // In a race the shoulders are the race's.
    racing_ = 1;
    pump_at(0, {pad_button(10, true), pad_button(10, false)});
    EXPECT_EQ(take_last_key(), 0);
    EXPECT_EQ(input_->shoulder.load(), 1);
}

TEST_F(PadPump, TheLeftStickSetsAtSixteenThousandAndClearsAtTenThousand) {
    struct Step {
        std::uint8_t axis;
        std::int32_t value;
        std::uint8_t key;  // delivered at once
        bool repeats;      // still held 400 ms later
    };
    // The gap between the two limits keeps a stick near one of them from flickering. Once held,
    // 10001 still counts as held and 15000 gives no second press, while 10000 lets go. A jump from
    // 32767 to -32768 swaps right for left in one step.
    const Step steps[] = {
        {1, 15'999, 0, false},
        {1, 16'000, code_down, true},
        {1, 10'001, 0, true},
        {1, 15'000, 0, true},
        {1, 10'000, 0, false},
        {1, -16'000, code_up, true},
        {1, -10'000, 0, false},
        {0, 32'767, code_right, true},
        {0, -32'768, code_left, true},
        {0, -12'000, 0, true},
        {0, 0, 0, false},
    };
    std::uint32_t t = 10'000;
    for (const Step& step : steps) {
        pump_at(t, {pad_axis(step.axis, step.value)});
        EXPECT_EQ(take_last_key(), step.key) << step.value;
        pump_at(t + 400);
        EXPECT_EQ(take_last_key() != 0, step.repeats) << step.value;
        // A press at 10500 repeats at 10900 and is next due at 11020, just after the next step at
        // 11000. This holds only if a late repeat counts its 120 ms from the pump that gave it,
        // not from the time it was due.
        t += 500;  // before the next repeat (due 520 ms after the step)
    }
    racing_ = 1;
    pump_at(t, {pad_axis(1, 20'000)});
    EXPECT_EQ(take_last_key(), 0);
}

TEST_F(PadPump, TheRightStickIsKeptForTheInputThread) {
    // The value is far below the menu's limit of 16000 and is still kept as it came. The event for
    // axis 2 must not overwrite it.
    pump_at(0, {pad_axis(3, -1234), pad_axis(2, 999)});
    EXPECT_EQ(input_->right_stick_y.load(), -1234);
}

TEST_F(PadPump, PlainJoystickButtonsAndHat) {
    pump_at(0, {stick_button(0, true), stick_button(0, false)});
    EXPECT_EQ(take_last_key(), code_return);
    // The fifth button gives no key, so the escape from the second is still the last key. It isn't
    // counted as a menu press either: the 2 below are enter and back. The log numbers buttons from
    // 1, so index 4 is button 5.
    pump_at(0,
            {stick_button(1, true), stick_button(1, false), stick_button(4, true), stick_button(4, false)});
    EXPECT_EQ(take_last_key(), code_escape);
    EXPECT_EQ(input_->menu_presses.load(), 2u);
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"platform: a joystick button 1 in the menus (enter)",
                                                      "platform: a joystick button 2 in the menus (back)",
                                                      "platform: a joystick button 5 in the menus"}));
    pump_at(100, {stick_hat(0, 0x08)});
    EXPECT_EQ(take_last_key(), code_left);
    // 0x09 adds up (0x01) to the left (0x08) that is already held, so only up counts as a new
    // press.
    pump_at(200, {stick_hat(0, 0x09)});
    EXPECT_EQ(take_last_key(), code_up);
    // Hat 0 lets go of both directions, and the down on hat 1 is ignored. If either had failed, a
    // key would be waiting at 2000.
    pump_at(300, {stick_hat(0, 0x00), stick_hat(1, 0x04)});
    pump_at(2000);
    EXPECT_EQ(take_last_key(), 0);
    // In a race the hats are the race's and button presses are not logged.
    racing_ = 1;
    log_.clear();
    pump_at(3000, {stick_hat(0, 0x04), stick_button(2, true)});
    EXPECT_EQ(take_last_key(), 0);
    EXPECT_TRUE(log_.lines().empty());
}

// A profile for the pushed events' pad (SDL knows no name for it) binds enter to button 3 (the
// north button, bound button 3), up to hat 0's right and the shoulders to button 0 (south).
class BoundPad : public PadPump {
  protected:
    void SetUp() override {
        PadPump::SetUp();
        using options::document::Digital;
        input::Profile bound;
        bound.bindings.digital[menu_enter] = Digital{Digital::Button, 3};
        bound.bindings.digital[menu_up] = Digital{Digital::Hat, 0, options::document::HatDirection::right};
        bound.bindings.digital[menu_tab] = Digital{Digital::Button, 0};
        // Listed ahead of the right profile and differing in its name and its enter button.
        // Matching without regard to the name would bind enter to button 7.
        input::Profile other = bound;
        other.device.name = "another pad";
        other.bindings.digital[menu_enter] = Digital{Digital::Button, 7};
        auto lists = input_->profiles.lock();
        (*lists)[0].push_back(other);
        (*lists)[2].push_back(bound);
    }
    static constexpr std::size_t menu_enter = 19, menu_up = 21, menu_tab = 26;
};

TEST_F(BoundPad, TheFirstProfileWithThePadsNameGivesItsMenuControls) {
    const MenuBinding binding = pad_binding(*input_, 900);
    MenuBinding expected;
    expected.fill(0);
    // The binding is eight pairs: the even place says what kind of control it is, the odd one
    // which. Enter is pair 0, up pair 2 and tab pair 7; the others stay unbound.
    for (std::size_t entry = 0; entry < 8; ++entry) expected[2 * entry] = unbound_entry;
    expected[0] = bound_button, expected[1] = 3;  // enter
    expected[4] = 1, expected[5] = 0;             // up: hat 0 right
    expected[14] = bound_button, expected[15] = 0;
    EXPECT_EQ(binding, expected);
    // Leaves only the profile with the other name. The lock lasts just for this statement, so it
    // is free again before pad_binding reads the profiles.
    input_->profiles.lock()->at(2).clear();
    EXPECT_EQ(pad_binding(*input_, 900)[0], no_binding) << "no profile has the pad's name";
}

TEST_F(BoundPad, BoundButtonsReplaceTheDefaults) {
    pump_at(0, {pad_button(south, true), pad_button(south, false)});
    EXPECT_EQ(take_last_key(), code_tab);  // bound to the shoulder function
    EXPECT_EQ(input_->menu_presses.load(), 0u);
    pump_at(0, {pad_button(north, true), pad_button(north, false)});
    EXPECT_EQ(take_last_key(), code_return);
    EXPECT_EQ(input_->menu_presses.load(), 1u);
    // The D-pad is hat 0 to the binding: right gives up, and right's own default is still there.
    pump_at(0, {pad_button(dpad_right, true)});
    EXPECT_EQ(take_last_key(), code_right);
    // Up and right are both held by the one button, and the newer, right, is what repeats. The
    // single release below must free both, or the other would go on repeating.
    pump_at(400);
    EXPECT_EQ(take_last_key(), code_right);
    pump_at(500, {pad_button(dpad_right, false)});
    pump_at(5000);
    EXPECT_EQ(take_last_key(), 0);
    // Up is bound away from the D-pad's up.
    pump_at(6000, {pad_button(dpad_up, true), pad_button(dpad_up, false)});
    EXPECT_EQ(take_last_key(), 0);
}

TEST(HoldMenuCode, KeysOfPressedCodes) {
    const std::pair<std::uint8_t, std::optional<MenuKey>> cases[] = {
        {0, MenuKey::Up},    {1, MenuKey::Down}, {2, MenuKey::Left},   {3, MenuKey::Right},
        {4, MenuKey::Enter}, {5, MenuKey::Back}, {6, MenuKey::Delete}, {7, MenuKey::Enter},
        {8, MenuKey::Tab},   {9, MenuKey::Tab},  {10, std::nullopt},
    };
    for (auto [code, key] : cases) {
        MenuPadRecord record;
        EXPECT_EQ(hold_menu_code(record, code, false, false, 50), key) << int(code);
        // Back and delete act once and are not held. Code 10 gives no key, yet it is held and
        // timed like the rest.
        const bool held = code != 5 && code != 6;
        EXPECT_EQ(record.held, held ? std::vector<std::uint8_t>{code} : std::vector<std::uint8_t>{})
            << int(code);
        if (held) {
            EXPECT_EQ(record.next_repeat, 450u);
        }
    }
    MenuPadRecord record;
    // The last flag but one means a release and the last one a race. In a race code 7 is not held
    // for repeating; it starts the escape hold, due at 50 + 400.
    EXPECT_EQ(hold_menu_code(record, 7, false, true, 50), MenuKey::EscapeHeld);
    EXPECT_TRUE(record.held.empty());
    EXPECT_TRUE(record.start_pending);
    EXPECT_EQ(record.start_due, 450u);
}

TEST(HoldMenuCode, AReleaseOfAnOlderCodeKeepsTheRepeatTime) {
    MenuPadRecord record;
    hold_menu_code(record, 1, false, false, 0);
    hold_menu_code(record, 3, false, false, 100);
    hold_menu_code(record, 1, false, false, 200);  // pressed again: the newest
    EXPECT_EQ(record.held, (std::vector<std::uint8_t>{3, 1}));
    hold_menu_code(record, 3, true, false, 300);
    // The second press of 1 at 200 set the repeat to 600 and moved 1 behind 3, so 3 is now the
    // older code and its release leaves the time alone. Releasing 1, the newest, sets 350 + 400 =
    // 750 even though nothing is held any more.
    EXPECT_EQ(record.next_repeat, 600u);
    hold_menu_code(record, 1, true, false, 350);
    EXPECT_EQ(record.next_repeat, 750u);
    EXPECT_TRUE(record.held.empty());
}

}  // namespace
}  // namespace zelk::shell::test_pads
