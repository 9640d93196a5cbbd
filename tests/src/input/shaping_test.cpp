// Axis shaping and the state words: a pad's primary axes through dead zone and saturation, a
// profile's axes through its settings, keys and digital bindings, hats and the shifter's memory.
#include <gtest/gtest.h>

#include "input/axis_value.hpp"
#include "input/profiles.hpp"
#include "input/read_device.hpp"

namespace zelk {
namespace {

using options::document::AxisSettings;
using options::document::AxisUse;
using options::document::Digital;
using options::document::HatDirection;

TEST(PrimaryAxisShaping, DeadZoneAndSaturationScaleBetweenThem) {
    const input::AxisProperties full{-256, 256, 2000, 8000};
    struct Case {
        std::int32_t raw, shaped;
    };
    const Case cases[] = {{6553, 0}, {26214, 256}, {16384, 128}, {-16384, -128}, {0, 0}, {32767, 256}, {-32768, -256}};
    for (const Case& c : cases) EXPECT_EQ(input::shape_primary_axis(c.raw, full), c.shaped) << c.raw;
    // A saturation below the dead zone: full scale as soon as the axis leaves the dead zone.
    EXPECT_EQ(input::shape_primary_axis(9000, {-256, 256, 2000, 1000}), 256);
    // A half axis (-256..0) at rest sits at its middle.
    EXPECT_EQ(input::shape_primary_axis(0, {-256, 0, 0, 10000}), -128);
}

AxisSettings axis_settings(std::uint32_t dead_zone, std::uint32_t range, std::int32_t sensitivity, bool invert = false) {
    AxisSettings entry;
    entry.dead_zone = dead_zone;
    entry.range = range;
    entry.sensitivity = sensitivity;
    entry.invert = invert;
    return entry;
}

std::array<std::int32_t, 8> axis_values(std::int32_t first) {
    return {first, 0, 0, 0, 0, 0, 0, 0};
}

TEST(ProfileAxisValue, PedalsHalvesAndCentredAxesFollowTheirSettings) {
    struct Case {
        AxisSettings settings;
        AxisUse use;
        std::int32_t raw, value;
        const char* what;
    };
    const AxisUse pedal_high{AxisUse::Pedal, 0, true}, pedal_low{AxisUse::Pedal, 0, false};
    const AxisUse centred{AxisUse::Centred, 0, false}, positive{AxisUse::Half, 0, true};
    const Case cases[] = {
        {axis_settings(0, 1000, 0), pedal_high, 32767, 0, "rest-high pedal at rest"},
        {axis_settings(0, 1000, 0), pedal_high, -32767, 256, "rest-high pedal pressed"},
        {axis_settings(0, 1000, 100), pedal_low, 0, 64, "sensitivity 100 at half travel"},
        {axis_settings(0, 1000, -100), pedal_low, 0, 192, "sensitivity -100 at half travel"},
        {axis_settings(static_cast<std::uint32_t>(-5), 1000, 0), centred, 32767, 0, "dead zone -5 reads 1000"},
        {axis_settings(0, 0, 0), pedal_low, 0, 128, "a range of 0 is the full range"},
        {axis_settings(0, 500, 0), pedal_low, 0, 256, "half the range is full at half travel"},
        {axis_settings(0, 1000, 0, true), centred, 16384, -128, "inverted centred"},
        {axis_settings(0, 1000, 0), centred, -16384, -128, "centred left"},
        {axis_settings(0, 1000, 0), positive, -16384, 0, "the positive half below its middle"},
        {axis_settings(0, 1000, 0), positive, 16384, 128, "the positive half"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input::axis_value({c.settings}, c.use, axis_values(c.raw)), c.value) << c.what;
    // An axis past the settings list has no dead zone and the full range.
    EXPECT_EQ(input::axis_value({}, centred, axis_values(32767)), 256);
    EXPECT_EQ(input::effective_range(0), 1000u);
    EXPECT_EQ(input::effective_range(1500), 1000u);
}

// The state words of player 0 through a fresh store: keys bound 1..12 (left 1, right 2, ...).
struct StateRig {
    input::InputStore store;
    std::array<std::uint8_t, 12> bindings{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    StateRig() { input::forget_shifters(); }
    void press(std::uint8_t key) { store.key_state[key] = 0x80; }
    input::StateWords state(const std::optional<input::Profile>& profile,
                            const std::optional<input::PadReading>& reading = std::nullopt) {
        return input::compute_state(bindings, store, profile, reading, 0);
    }
};

input::Profile pad_profile() {
    return input::profile::default_profile({"pad", std::nullopt, 1}, input::class_gamepad);
}

TEST(StateWords, LeftAndRightTogetherSteerStraightWithTheKeyedBit) {
    StateRig rig;
    rig.press(1);
    rig.press(2);
    for (const std::optional<input::Profile>& profile : {std::optional<input::Profile>{}, std::optional(pad_profile())}) {
        const input::StateWords state = rig.state(profile);
        EXPECT_EQ(state.steering, 0);
        EXPECT_NE(state.word & input::state_bit::keyed_steering, 0u);
    }
    rig.store.key_state[1] = 0;
    EXPECT_EQ(rig.state(std::nullopt).steering, 256);
}

TEST(StateWords, AKeyboardPlayerDrivesByItsKeys) {
    StateRig rig;
    rig.press(3);  // accelerate
    rig.press(5);  // gear up
    const input::StateWords state = rig.state(std::nullopt);
    EXPECT_EQ(state.accelerate, 256);
    EXPECT_EQ(state.brake, 0);
    EXPECT_EQ(state.word, 1u | input::state_bit::keyed_accelerate | 14u << 8);
}

TEST(StateWords, APadDrivesByItsProfilesAxesAndHat) {
    StateRig rig;
    input::PadReading reading;
    reading.connected = input::read_connected;
    reading.profile_axes = {-16384, 0, 0, 0, -32768, 32767, 0, 0};  // left stick half left, right trigger full
    const input::StateWords state = rig.state(pad_profile(), reading);
    EXPECT_EQ(state.accelerate, 256);
    EXPECT_EQ(state.brake, 0);
    EXPECT_EQ(state.steering, -114);  // through the default dead zone of 100
    EXPECT_EQ(state.word & input::state_bit::keyed_steering, 0u);
    EXPECT_EQ(state.word, 14u << 8);
    // The hat up-right is within reach of the right binding: steering from the hat, the octant kept.
    reading.hats[0] = 4500;
    const input::StateWords hat = rig.state(pad_profile(), reading);
    EXPECT_EQ(hat.steering, 256);
    EXPECT_NE(hat.word & input::state_bit::keyed_steering, 0u);
    EXPECT_EQ(hat.word >> input::state_bit::octant_shift, 1u);
}

// A pad unplugged in the race leaves its player on the keys: its axes steer and brake nothing (at
// 0 its triggers' pedals would be half down), and the accelerate key drives.
TEST(StateWords, APadWithNoReadingLeavesThePlayerOnTheKeys) {
    StateRig rig;
    rig.press(3);  // accelerate
    const input::StateWords state = rig.state(pad_profile());
    EXPECT_EQ(state.accelerate, 256);
    EXPECT_EQ(state.brake, 0);
    EXPECT_EQ(state.steering, 0);
    rig.store.key_state[3] = 0;
    rig.press(1);  // left
    const input::StateWords left = rig.state(pad_profile());
    EXPECT_EQ(left.accelerate, 0);
    EXPECT_EQ(left.steering, -256);
}

TEST(StateWords, AHatAtThirtySixThousandMatchesNoDirection) {
    StateRig rig;
    input::PadReading reading;
    reading.connected = input::read_connected;
    for (std::int32_t centred : {36000, 40000, -1}) {
        reading.hats[0] = centred;
        const input::StateWords state = rig.state(pad_profile(), reading);
        EXPECT_EQ(state.steering, 0) << centred;
        EXPECT_EQ(state.word >> input::state_bit::octant_shift, 0u) << centred;
    }
}

TEST(StateWords, AShifterShowsGearZeroForThreeReadingsThenNone) {
    StateRig rig;
    input::Profile profile = pad_profile();
    profile.shifter = true;
    profile.bindings.digital[11 + 2] = Digital{Digital::Button, 9, HatDirection::up};  // gear 3
    input::PadReading reading;
    reading.connected = input::read_connected;
    const auto gear = [&] { return rig.state(profile, reading).word >> 8 & 0xF; };
    reading.buttons = 1u << 9;
    EXPECT_EQ(gear(), 3u);
    reading.buttons = 0;
    EXPECT_EQ(gear(), 0u);
    EXPECT_EQ(gear(), 0u);
    EXPECT_EQ(gear(), 0u);
    EXPECT_EQ(gear(), 14u);
    // With no gear bound, the reading's own buttons and hat give the gear.
    input::Profile bare = pad_profile();
    bare.shifter = true;
    reading.buttons = 1u << 6;
    EXPECT_EQ(rig.state(bare, reading).word >> 8 & 0xF, 2u);
    reading.buttons = 0;
    reading.hats[0] = 9000;
    EXPECT_EQ(rig.state(bare, reading).word >> 8 & 0xF, 15u);
}

}  // namespace
}  // namespace zelk
