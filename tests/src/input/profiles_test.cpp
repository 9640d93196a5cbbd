// Control profiles: the most-recently-used lists, the defaults, capturing a moved control and
// giving it to a control, the axis settings' steps, the axes' labels and the settings' texts.
#include <gtest/gtest.h>

#include <climits>

#include "input/profiles.hpp"
#include "input/setting_texts.hpp"

namespace zelk {
namespace {

using input::profile::CapturedControl;
using input::profile::DeviceId;
using options::document::AxisUse;
using options::document::Digital;
using options::document::HatDirection;

// Name, serial and nth together tell one device from another; a call with the name alone gives the
// first device of that name, without a serial.
DeviceId device_named(std::string name, std::uint32_t nth = 1, std::optional<std::string> serial = std::nullopt) {
    return {std::move(name), std::move(serial), nth};
}

// The list runs from least to most recently used: the front is the next to go and a lookup, new or
// repeated, ends at the back.
TEST(ProfileLists, TheSeventeenthControllerPushesOutTheLeastRecentlyUsed) {
    input::ProfileList list;
    // Looking up an unknown device adds its profile, so these sixteen calls fill the list in the
    // order pad 0 to pad 15.
    for (int n = 0; n < 16; ++n) input::profile::profile_for_device(list, device_named("pad " + std::to_string(n)), 0);
    // Using the oldest moves it to the newest place: pad 1 is now the least recently used.
    input::profile::profile_for_device(list, device_named("pad 0"), 0);
    // Before this call the order is pad 1, 2, ... 15, 0. The new entry drops pad 1 from the front,
    // which leaves pad 2 there and the count at 16.
    input::profile::profile_for_device(list, device_named("pad 16"), 0);
    // Fatal on failure, since front() and back() below need a list with entries.
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list.front().device.name, "pad 2");
    EXPECT_EQ(list.back().device.name, "pad 16");
    // Had the second lookup not moved pad 0, it would have been the one dropped here instead of
    // pad 1.
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const input::Profile& p) { return p.device.name == "pad 0"; }));
}

TEST(ProfileLists, EqualNameAndSerialDifferByNth) {
    input::ProfileList list;
    // The lookup returns a reference into the list, so setting wheel here marks the stored
    // profile, and the lookups below can tell it from the others.
    input::profile::profile_for_device(list, device_named("twin", 1, "S1"), 0).wheel = true;
    // The reference is read before the next lookup, since lookups add and move entries in the list
    // it points into.
    const input::Profile& second = input::profile::profile_for_device(list, device_named("twin", 2, "S1"), 0);
    EXPECT_FALSE(second.wheel);
    EXPECT_EQ(list.size(), 2u);
    // Without a serial against with one: separate profiles too.
    input::profile::profile_for_device(list, device_named("twin", 1), 0);
    EXPECT_EQ(list.size(), 3u);
    // Finding the marked profile again shows that name, serial and nth all matched; the count
    // stays at 3 because nothing was added.
    EXPECT_TRUE(input::profile::profile_for_device(list, device_named("twin", 1, "S1"), 0).wheel);
    EXPECT_EQ(list.size(), 3u);
}

TEST(ProfileDefaults, EachKindAndTheNamedWheelGetTheirBindings) {
    const input::Profile pad = input::profile::default_profile(device_named("pad"), input::class_gamepad);
    // For a pedal the last field says whether the axis rests at its high end; false means it rests
    // low and is pressed upwards.
    EXPECT_EQ(pad.bindings.axes[1], (AxisUse{AxisUse::Pedal, 5, false}));
    EXPECT_EQ(pad.bindings.digital[0], (Digital{Digital::Hat, 0, HatDirection::left}));
    EXPECT_EQ(pad.axes.size(), 1u);
    // Dead zone and range are in thousandths of the travel. With 100 and 1000, a stick half over
    // (500) gives (500 - 100) / 900 of 256, about 114.
    EXPECT_EQ(pad.axes[0].dead_zone, 100u);
    EXPECT_EQ(pad.axes[0].range, 1000u);
    const input::Profile stick = input::profile::default_profile(device_named("stick"), input::class_joystick);
    // For a half axis the last field picks the half: true is the part above the middle.
    EXPECT_EQ(stick.bindings.axes[2], (AxisUse{AxisUse::Half, 1, true}));
    const input::Profile wheel = input::profile::default_profile(device_named("wheel"), input::class_wheel);
    EXPECT_TRUE(wheel.wheel);
    EXPECT_FALSE(wheel.bindings.axes[1].has_value());
    // The class passed is the joystick's, so the shifter flag and the range of 300 come from the
    // device's name.
    const input::Profile named = input::profile::default_profile(device_named("FANATEC Wheel"), input::class_joystick);
    EXPECT_TRUE(named.shifter);
    EXPECT_EQ(named.axes[0].range, 300u);
    // Gears start at slot 11, and both ends of the run are checked: slot 11 holds button 13 and
    // slot 17 button 19, two above the slot.
    EXPECT_EQ(named.bindings.digital[11], (Digital{Digital::Button, 13, HatDirection::up}));
    EXPECT_EQ(named.bindings.digital[17], (Digital{Digital::Button, 19, HatDirection::up}));
}

// A reading at its defaults but for one axis, so a pair of them differs in that axis alone.
input::PadReading reading_with_axis(std::size_t axis, std::int32_t value) {
    input::PadReading reading;
    reading.profile_axes[axis] = value;
    return reading;
}

TEST(ProfileCapture, TheAxisMovedMostPastHalfIsCaptured) {
    const auto captured = input::profile::capture_control(reading_with_axis(2, 0), reading_with_axis(2, 20000), 6, 14,
                                                          std::nullopt);
    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(captured->index, 2);
    EXPECT_EQ(captured->current, 20000);
    // The limit itself is not enough: a move of exactly 16384 captures nothing, while 20000 above
    // does.
    EXPECT_FALSE(input::profile::capture_control(reading_with_axis(2, 0), reading_with_axis(2, 16384), 6, 14,
                                                 std::nullopt).has_value());
    // Past the axis count nothing is looked at; a capture already made is kept.
    EXPECT_FALSE(input::profile::capture_control({}, reading_with_axis(3, 30000), 3, 13, std::nullopt).has_value());
    // Neither reading shows a move, so the result can only be the earlier capture passed in.
    EXPECT_EQ(input::profile::capture_control({}, {}, 6, 13, captured), captured);
    // Buttons, then hats.
    input::PadReading rest, now;
    // Button 1 is down in both readings and so is no new press. Of the new ones, 4 and 7, the
    // lower index wins.
    rest.buttons = 1u << 1;
    now.buttons = 1u << 1 | 1u << 4 | 1u << 7;
    EXPECT_EQ(input::profile::capture_control(rest, now, 6, 3, std::nullopt)->index, 4);
    // With the buttons back as they were at rest, the hat is the only change left. Hats count
    // hundredths of a degree clockwise from up, so 27000 is left.
    now.buttons = rest.buttons;
    now.hats[1] = 27000;
    const auto hat = input::profile::capture_control(rest, now, 6, 3, std::nullopt);
    EXPECT_EQ(hat->kind, CapturedControl::Hat);
    EXPECT_EQ(hat->index, 1);
    EXPECT_EQ(hat->direction, HatDirection::left);
}

TEST(ProfileAssign, CapturedAxesBecomePedalsHalvesOrTheSteering) {
    input::InputStore store;
    const DeviceId id = device_named("stick");
    // Takes the axis index, its value at rest and its value now; assigning works out the direction
    // from the last two.
    const auto axis = [](std::uint8_t a, std::int32_t rest, std::int32_t now) {
        return CapturedControl{CapturedControl::Axis, a, rest, now, HatDirection::up};
    };
    // Returns a copy of the newest profile, read afresh at each call, so every check sees the
    // assignment just before it.
    const auto profile = [&] { return store.profiles.read()[0].back(); };
    // Player 0 has no profile yet, so this call also makes one. The axis went down from a rest of
    // 30000, hence a pedal that rests high.
    input::profile::assign_control(store, 0, id, 2, input::profile::control_code(14), axis(3, 30000, -20000));
    EXPECT_EQ(profile().bindings.axes[1], (AxisUse{AxisUse::Pedal, 3, true}));
    input::profile::assign_control(store, 0, id, 2, input::profile::control_code(15), axis(1, 0, 20000));
    EXPECT_EQ(profile().bindings.axes[2], (AxisUse{AxisUse::Half, 1, true}));
    // Steering takes the whole axis, so its binding carries no direction. The downward move is
    // kept as invert in the axis's settings, and the settings list grows to five entries to hold
    // index 4.
    input::profile::assign_control(store, 0, id, 2, input::profile::control_code(13), axis(4, 0, -30000));
    EXPECT_EQ(profile().bindings.axes[0], (AxisUse{AxisUse::Centred, 4, false}));
    ASSERT_EQ(profile().axes.size(), 5u);
    EXPECT_TRUE(profile().axes[4].invert);
    // No identity: nothing happens.
    input::profile::assign_control(store, 1, std::nullopt, 2, input::profile::control_code(13), axis(4, 0, -30000));
    EXPECT_TRUE(store.profiles.read()[1].empty());
}

TEST(ProfileAssign, AButtonGivenToOneControlHandsItsOldBindingToTheOtherInTheGroup) {
    input::InputStore store;
    const DeviceId id = device_named("stick");
    auto& digital = (*store.profiles.lock())[0].emplace_back(input::profile::default_profile(id, 2)).bindings.digital;
    digital[2] = Digital{Digital::Button, 3, HatDirection::up};  // accelerate
    digital[3] = Digital{Digital::Button, 8, HatDirection::up};  // brake
    // The same button as accelerate on purpose: it shows that the swap stays inside the group.
    digital[11] = Digital{Digital::Button, 3, HatDirection::up};  // gear 1: another group
    input::profile::assign_control(store, 0, id, 2, input::profile::control_code(3),
                                   {CapturedControl::Button, 3, 0, 0, HatDirection::up});
    // read() gives a copy of the lists: the bindings are kept whole, not a reference into it.
    const auto after = store.profiles.read()[0].back().bindings.digital;
    // Brake takes button 3 and accelerate, which held it, gets brake's old button 8, so neither is
    // left unbound.
    EXPECT_EQ(after[3], (Digital{Digital::Button, 3, HatDirection::up}));
    EXPECT_EQ(after[2], (Digital{Digital::Button, 8, HatDirection::up}));
    EXPECT_EQ(after[11], (Digital{Digital::Button, 3, HatDirection::up}));
    // The camera already held button 3 by default and is in the group too, but the first other
    // control holding it took the swap.
    EXPECT_EQ(after[7], (Digital{Digital::Button, 3, HatDirection::up}));
}

TEST(ProfileAxisSteps, RangeDeadZoneAndSensitivityStayWithinTheirBounds) {
    input::Profile profile = input::profile::default_profile(device_named("stick"), 2);
    using Row = input::profile::AxisRow;
    // Less than a whole step above the floor may be left: 105 goes to 100, and a further step down
    // stays there.
    profile.axes[0].range = 105;
    input::profile::step_axis_setting(profile, 0, Row::range, false);
    EXPECT_EQ(profile.axes[0].range, 100u);
    input::profile::step_axis_setting(profile, 0, Row::range, false);
    EXPECT_EQ(profile.axes[0].range, 100u);
    // Stepping an axis that has no settings entry first extends the list up to its index. The new
    // entry starts at 1000, the top, so the step up leaves it there.
    input::profile::step_axis_setting(profile, 3, Row::range, true);  // a new entry at full range
    EXPECT_EQ(profile.axes.size(), 4u);
    EXPECT_EQ(profile.axes[3].range, 1000u);
    // The dead zone's top is 900, short of the full 1000 of travel; sensitivity below stops at
    // -100 in the same way.
    profile.axes[0].dead_zone = 895;
    input::profile::step_axis_setting(profile, 0, Row::dead_zone, true);
    EXPECT_EQ(profile.axes[0].dead_zone, 900u);
    profile.axes[0].sensitivity = -95;
    input::profile::step_axis_setting(profile, 0, Row::sensitivity, false);
    EXPECT_EQ(profile.axes[0].sensitivity, -100);
    input::profile::step_axis_setting(profile, 0, Row::invert, true);
    EXPECT_TRUE(profile.axes[0].invert);
}

TEST(ProfileTexts, RowsLabelsAndLabelledTexts) {
    // The flag chooses between two sets of axis names; index 9 in the first set shows the numbered
    // form.
    EXPECT_EQ(input::layouts::control_label(true, 9), "a9");
    EXPECT_EQ(input::layouts::control_label(true, 2), "z");
    EXPECT_EQ(input::layouts::control_label(false, 4), "lt");
    EXPECT_EQ(input::profile::with_label("Steering", "x"), "Steering (x)");
    struct Case {
        std::uint16_t code;
        std::uint32_t row;
    };
    // These rows fit a pattern on the code's two bytes: with a low byte of 0 or 0x10 the row is 15
    // plus the high byte (0x0310 gives 18), with 0x11 it is 24 plus it (0x0511 gives 29). Code
    // 0x0800 gives 13 instead, and codes 2 and 12 give one less than themselves.
    const Case rows[] = {{0x0100, 16}, {0x0700, 22}, {0x0800, 13}, {1, 23}, {2, 1}, {12, 11},
                         {15, 15},     {0x0310, 18}, {0x0511, 29}, {18, 13}};
    for (const Case& c : rows) EXPECT_EQ(input::profile::control_slot(c.code), c.row) << c.code;
}

TEST(ProfileTexts, AxisSettingTextsByKind) {
    namespace ip = input::profile;
    // The sign labels bring their own trailing space, as the number is put straight after them.
    const ip::SettingLabels labels{"Flat", "minus ", "Fast", "plus ", "Slow", "deg"};
    options::document::AxisSettings record;
    // Kind 3 prints this in tenths, 45 as 4.5, unless a given text replaces it.
    record.dead_zone = 45;
    record.range = 700;
    const std::string_view given = "given";
    struct Case {
        std::uint32_t kind;
        std::int32_t amount;
        std::uint32_t tenths, flags, second;
        std::optional<std::string_view> given;
        std::string text;
    };
    // The scaled value is second * tenths / 1000: 900 * 300 / 1000 = 270. The largest inputs need
    // a 64-bit product, and INT_MIN needs a wider type than int for its magnitude. Kinds 0 and 4
    // give an empty text.
    const Case cases[] = {
        {1, 0, 0, 0, 0, {}, "Flat"},
        {1, -20, 0, 0, 0, {}, "minus 20 (Fast)"},
        {1, 35, 0, 0, 0, {}, "plus 35 (Slow)"},
        {1, INT_MIN, 0, 0, 0, {}, "minus 2147483648 (Fast)"},
        {2, 0, 123, 0, 0, {}, "12.3"},
        {2, 0, 5, 0, 900, {}, "0.5"},  // the second value alone adds nothing
        {2, 0, 300, ip::setting_scaled, 900, {}, "30.0 (270 deg)"},
        {2, 0, 4'294'967'295u, 3, 4'294'967'295u, {}, "429496729.5 (18446744065119617 deg)"},
        {3, 0, 0, 0, 0, {}, "4.5"},
        {3, 0, 999, 0, 0, given, "given"},
        {0, 20, 0, 0, 0, {}, ""},
        {4, 0, 20, 0, 0, {}, ""},
    };
    for (const Case& c : cases) {
        // Filled by position: tenths, flags and second share a type in the case, so swapping two
        // of them would still compile.
        const ip::SettingValues values{c.amount, c.tenths, c.flags, c.second, c.given};
        EXPECT_EQ(ip::axis_setting_text(c.kind, record, values, labels), c.text) << "kind " << c.kind;
    }
}

}  // namespace
}  // namespace zelk
