/*
 * Plugs virtual controllers into SDL and checks which of them the menus list, what keys their
 * buttons and hats become and when the device list is marked as changed. Each test attaches its
 * devices, calls pump_at with rising times to have SDL's events handled, and then reads the log,
 * listed_pads() and the last key. The devices and the change mark live outside the fixture object,
 * so a test detaches what it attached before it ends.
 */
#include <string>
#include <vector>

#include "pad_fixture.hpp"
#include "shell/input/pad_list.hpp"
#include "zelk/platform/input/sdl_pads.hpp"

namespace zelk::shell::test_pads {
namespace {

bool listed(std::int32_t id) {
    const std::vector<std::uint32_t> ids = listed_pads();
    return std::find(ids.begin(), ids.end(), static_cast<std::uint32_t>(id)) != ids.end();
}

TEST_F(PadPump, AVirtualGamepadIsOpenedDrivesTheMenusAndIsClosedWhenUnplugged) {
    // An earlier test may have left the mark set; from 0, the 1 read below can come from this
    // attach alone, and exchange(0) clears it again for the check after the unplugging.
    input::devices_changed().store(0);
    const std::optional<std::int32_t> pad = sdl::attach_virtual_pad("zelk test pad", true);
    ASSERT_TRUE(pad);
    pump_at(100);
    EXPECT_EQ(input::devices_changed().exchange(0), 1) << "the input thread lists the controllers again";
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"platform: zelk test pad appeared; a gamepad for the menus: true"});
    EXPECT_TRUE(listed(*pad));

    // SDL reports the button both as a gamepad button and as a joystick button; the menus take it once.
    ASSERT_TRUE(sdl::set_virtual_button(*pad, dpad_down, true));
    ASSERT_TRUE(sdl::set_virtual_button(*pad, south, true));
    pump_at(200);
    EXPECT_EQ(input_->menu_presses.load(), 1u);
    EXPECT_EQ(input_->menu_signal.load(), 1);
    ASSERT_TRUE(sdl::set_virtual_button(*pad, south, false));
    pump_at(300);
    pump_at(600);
    EXPECT_EQ(take_last_key(), code_down);

    ASSERT_TRUE(sdl::detach_virtual_pad(*pad));
    pump_at(700);
    EXPECT_FALSE(listed(*pad));
    EXPECT_EQ(input::devices_changed().exchange(0), 1) << "and again when it is pulled out";
}

TEST_F(PadPump, APlainJoystickIsNoGamepadForTheMenus) {
    const std::optional<std::int32_t> stick = sdl::attach_virtual_pad("zelk test stick", false, 4, 1);
    ASSERT_TRUE(stick);
    pump_at(100);
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"platform: zelk test stick appeared; a gamepad for the menus: false"});
    EXPECT_FALSE(listed(*stick));
    EXPECT_EQ(input::devices_changed().exchange(0), 1);
    // Its events reach the menus once the input thread's listing of the pads has opened it.
    input::SdlPads pads;
    ASSERT_EQ(pads.list_devices().size(), 1u);
    ASSERT_TRUE(sdl::set_virtual_hat(*stick, 0, 0x02));
    log_.clear();
    pump_at(200);
    EXPECT_EQ(take_last_key(), code_right);
    // SDL counts buttons from 0 and the log from 1, so button 1 here is button 2 in the line
    // below.
    ASSERT_TRUE(sdl::set_virtual_button(*stick, 1, true));
    pump_at(300);
    EXPECT_EQ(take_last_key(), code_escape);
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"platform: zelk test stick button 2 in the menus (back)"});
    ASSERT_TRUE(sdl::detach_virtual_pad(*stick));
    pump_at(400);
    EXPECT_EQ(pads.list_devices().size(), 1u);  // gone, and kept in its place
}

TEST_F(PadPump, ClosingADeviceClosesEveryEntryOfIt) {
    const std::optional<std::int32_t> first = sdl::attach_virtual_pad("zelk first pad", true);
    const std::optional<std::int32_t> second = sdl::attach_virtual_pad("zelk second pad", true);
    ASSERT_TRUE(first && second);
    pump_at(100);
    // The pump has opened the pad already, so this adds a second entry with the same id. If
    // close_pad removed one entry and stopped, listed() would still find the other.
    open_pad(*first);
    const std::vector<std::uint32_t> before = listed_pads();
    EXPECT_EQ(std::count(before.begin(), before.end(), static_cast<std::uint32_t>(*first)), 2);
    close_pad(*first);
    EXPECT_FALSE(listed(*first));
    EXPECT_TRUE(listed(*second));
    ASSERT_TRUE(sdl::detach_virtual_pad(*first));
    ASSERT_TRUE(sdl::detach_virtual_pad(*second));
    pump_at(200);
    EXPECT_FALSE(listed(*second));
}

}  // namespace
}  // namespace zelk::shell::test_pads
