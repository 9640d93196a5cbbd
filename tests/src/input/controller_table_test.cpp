// The controller table's entries and a player's acquired pad: names, the settings file's
// overrides, the axis properties, the fatal second acquire and the "JOY:" line.
#include <gtest/gtest.h>

#include <cstring>

#include "input/controller_table.hpp"
#include "zelk/test/fake_pads.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk {
namespace {

// The name bytes need not end in a zero, so the length is measured with a bound of 32 and cannot
// run past that.
std::string entry_name(const input::ControllerEntry& entry) {
    return std::string(reinterpret_cast<const char*>(entry.name.data()), strnlen(reinterpret_cast<const char*>(entry.name.data()), 32));
}

TEST(ControllerTable, NamesCarryTheirNumberAndTwentyFiveCleanedBytes) {
    test::FakePadsInstalled pads;
    input::InputStore store;
    const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters
    // Pad 0's name opens with five bytes, two of them control characters. Its first 25 bytes are
    // thus 3 letters, 2 dropped bytes and 20 letters of long_name, which leaves 23 characters
    // after the number. Cleaning first and cutting afterwards would leave 25.
    for (std::uint8_t n = 0; n < 16; ++n) pads->plug(test::fake_device(n == 0 ? "Pad\x01\x1F" + long_name : long_name, n));
    for (const input::DeviceInfo& device : input::store::list_devices())
        ASSERT_TRUE(input::store::add_controller(store, device).value());
    const auto table = input::store::controller_table(store);
    ASSERT_EQ(table.size(), 16u);
    // The first 25 bytes are taken and their control characters dropped.
    EXPECT_EQ(entry_name(table[0]), "(1) Pad" + long_name.substr(0, 20));
    EXPECT_EQ(entry_name(table[1]), "(2) " + long_name.substr(0, 25));
    // A two-digit number lengthens the prefix to five characters, so this name is 30 long and
    // still inside the 32 bytes entry_name reads.
    EXPECT_EQ(entry_name(table[15]), "(16) " + long_name.substr(0, 25));
    EXPECT_EQ(table[15].axis_count, 6u);
    // A full table takes no more.
    EXPECT_FALSE(input::store::add_controller(store, test::fake_device("more", 99)).value());
    // Entries run from 0 to 15, so 16 is the first index outside the table. It answers with a
    // value of its own, not an error.
    EXPECT_EQ(input::store::controller_force_feedback(store, 16), input::ff_past_table);
}

TEST(ControllerTable, NoforcefeedbackKeepsTheEntrysOldFlag) {
    test::FakePadsInstalled pads;
    input::InputStore store;
    input::DeviceInfo rumbling = test::fake_device("rumble", 1);
    rumbling.force_feedback = 1;
    pads->plug(rumbling);
    // The pad reports force feedback, yet its entry stays at the 0 it held in the fresh store. The
    // setting has to be in place before the pad is added.
    store.settings.lock()->noforcefeedback = 1;
    ASSERT_TRUE(input::store::add_controller(store, rumbling).value());
    EXPECT_EQ(input::store::controller_table(store)[0].force_feedback, 0);
}

// A store with one listed pad of `axes` axes and player 0 on it.
struct AcquireRig {
    // The order of the members matters: the fake pads are installed before the store is used and
    // go away after it, and player refers into store, which must be built first.
    test::FakePadsInstalled pads;
    input::InputStore store;
    input::PlayerDevice& player = store.players[0];
    // Each set bit of axes is one axis: 0x3F gives six, 0x7 three.
    explicit AcquireRig(std::uint32_t axes = 0x3F) {
        pads->plug(test::fake_device("wheel", 7, axes));
        // EXPECT is used because gtest's ASSERT macros return from the function and cannot stand
        // in a constructor.
        EXPECT_TRUE(input::store::add_controller(store, input::store::list_devices()[0]).value());
    }
    Status acquire() { return input::store::acquire_player(store, player); }
};

TEST(ControllerAcquire, JoymodeForcesTheModeOnlyFromOneToThree) {
    struct Case {
        std::uint32_t joymode;
        std::uint8_t before, after;
    };
    // A joymode of 1 to 3 wins over the player's mode and is stored one lower, so 3 gives 2. With
    // 0 or 4 the player's own mode stays, except that 255 is replaced by 2 on this six-axis pad.
    const Case cases[] = {{3, 0, 2}, {1, 2, 0}, {0, 0, 0}, {4, 0, 0}, {0, 255, 2}, {4, 255, 2}};
    for (const Case& c : cases) {
        AcquireRig rig;
        rig.store.settings.lock()->joymode = c.joymode;
        rig.player.axis_mode = c.before;
        ASSERT_TRUE(rig.acquire().ok());
        EXPECT_EQ(rig.player.axis_mode, c.after) << c.joymode;
    }
    // With three axes and neither joymode nor axis_mode set by the test, the acquire settles on
    // mode 1.
    AcquireRig few(0x7);
    ASSERT_TRUE(few.acquire().ok());
    EXPECT_EQ(few.player.axis_mode, 1);
}

TEST(ControllerAcquire, ZonesFromTheSettingsShapeDeadZoneAndSaturation) {
    struct Case {
        std::uint32_t lower, upper;
        std::uint32_t player_lower, dead_zone, saturation;
    };
    // The lower zone is a percentage and the dead zone is in units of 10000, so 10 becomes 1000.
    // The 7777 equals 10000 * (100 - 10 - 20) / (100 - 10) with the fraction dropped.
    const Case cases[] = {
        {101, 0xFFFFFFFF, 0, 0, 10000},   // 101 is ignored
        {100, 0xFFFFFFFF, 100, 10000, 10000},
        {10, 20, 10, 1000, 7777},
        {50, 60, 50, 5000, 10000},        // nothing left between the zones
    };
    for (const Case& c : cases) {
        AcquireRig rig;
        rig.store.settings.lock()->joylowerdz = c.lower;
        rig.store.settings.lock()->joyupperdz = c.upper;
        ASSERT_TRUE(rig.acquire().ok());
        EXPECT_EQ(rig.player.lower_zone, c.player_lower);
        EXPECT_EQ(rig.player.pad->axes[0].dead_zone, c.dead_zone) << c.lower;
        // Axis 1 gets no dead zone, whatever joylowerdz says.
        EXPECT_EQ(rig.player.pad->axes[1].dead_zone, 0u);
        EXPECT_EQ(rig.player.pad->axes[3].saturation, c.saturation) << c.lower;
    }
}

TEST(ControllerAcquire, TheSecondAxisCodePicksTheFullRangeAxes) {
    for (std::uint8_t mode : {1, 2}) {
        AcquireRig rig;
        rig.player.axis_mode = mode;
        rig.player.second_axis_code = 0x0102;
        ASSERT_TRUE(rig.acquire().ok());
        for (std::size_t a = 0; a < input::axis_count; ++a) {
            // The bytes of 0x0102 are 1 and 2, the two axes that can run from -256 to 256 here. In
            // mode 2 axis 2 loses that and ends at 0 like the rest.
            const bool full = a == 1 || (a == 2 && mode != 2);
            EXPECT_EQ(rig.player.pad->axes[a].minimum, -256);
            EXPECT_EQ(rig.player.pad->axes[a].maximum, full ? 256 : 0) << a << " mode " << int(mode);
        }
    }
}

TEST(ControllerAcquire, ASecondAcquireIsFatalAndReleaseClearsThePlayer) {
    AcquireRig rig;
    ASSERT_TRUE(rig.acquire().ok());
    EXPECT_TRUE(rig.pads->acquired(0));
    EXPECT_EQ(rig.player.ready, 1);
    const Status again = rig.acquire();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(again.error().code, 0x8023831Du);
    // The refused acquire leaves the first one standing, so one release is enough to free the pad
    // and let the last acquire succeed.
    ASSERT_TRUE(input::store::release_player(rig.store, rig.player).ok());
    EXPECT_FALSE(rig.pads->acquired(0));
    EXPECT_FALSE(rig.player.pad.has_value());
    EXPECT_EQ(input::state_words(rig.player), input::StateWords{});
    EXPECT_TRUE(rig.acquire().ok());
}

TEST(ControllerAcquire, APadNoLongerListedCannotBeMadeAnObject) {
    AcquireRig rig;
    // The rig has already listed the pad and no scan follows, so its table entry remains and the
    // failure comes from opening the device.
    rig.pads->pull(0);
    const Status failed = rig.acquire();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code, 0x80238311u);
    EXPECT_EQ(failed.error().text, "Cannot create joystick object - check directx installation");
}

TEST(ControllerAcquire, TheJoyLineWritesTheAxisCodeInEightUpperCaseHexDigits) {
    test::GameLog log;
    logfile::set_log_level(2);
    AcquireRig rig;
    rig.store.settings.lock()->joycode = 0xAB12;
    rig.player.strength = 80;
    ASSERT_TRUE(rig.acquire().ok());
    // The final 80 is the player's strength, written even though ff= is 0.
    EXPECT_NE(log.text().find("JOY: 0 6 10 axmode= 3 axcode= 0000AB12 dz= 0 0 ff= 0 80"), std::string::npos)
        << log.text();
}

}  // namespace
}  // namespace zelk
