// The redefine-keys capture and the learning of a control over SDL itself (its dummy video
// driver and a virtual joystick): a key typed goes through the window pump's last-key byte into
// the binding, and a button held while a control is learned shows in the merged reading and in
// the control's binding of the profile.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "input/controller_table.hpp"
#include "input/device_backend.hpp"
#include "input/profiles.hpp"
#include "owners/access.hpp"
#include "screens/players/capture_key.hpp"
#include "screens/players/control_learning.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_pads.hpp"
#include "zelk/platform/input/sdl_pads.hpp"
#include "zelk/test/sdl_event_makers.hpp"

namespace zelk::screens {
namespace player_input_test {

void drain_events() {
    while (sdl::poll_event()) {
    }
}

TEST(PlayerInputUnderSdl, AKeyTypedWhileACaptureWaitsLandsInTheBinding) {
    ASSERT_TRUE(sdl::init_video());
    drain_events();
    std::unique_ptr<menu::MenuOwner> menus = menu::build_menu_owner();
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
    Flagged<PlayerRecord> record;
    {
        auto entry = menus->entry_store.write();
        entry->key_word = 1;
        entry->key_row = 3;
    }
    constexpr std::int32_t scancode_a = 4;
    ASSERT_TRUE(sdl::push_event(test::key_event(scancode_a, true)));
    ASSERT_TRUE(sdl::push_event(test::key_event(scancode_a, false)));
    shell::LoopHandles handles;
    handles.store = input.get();
    shell::follow_window(handles);
    const std::uint8_t code = shell::key_code_of(scancode_a);
    ASSERT_NE(code, 0);
    ASSERT_TRUE(capture_key(*menus, *input, &record));
    EXPECT_EQ(menus->owner.read()->keys[3], code);
    EXPECT_EQ(system::owner::read(record, [](const PlayerRecord& r) { return r.u8(player_field::key_scan_codes + 3); }),
              code);
    EXPECT_EQ(menus->entry_store.read()->key_word & 1, 0u);
}

TEST(PlayerInputUnderSdl, AButtonHeldWhileLearningIsMergedAndBound) {
    ASSERT_TRUE(sdl::init_video());
    ASSERT_TRUE(sdl::start_pads());
    drain_events();
    const std::optional<std::int32_t> stick = sdl::attach_virtual_pad("zelk learning stick", false, 6, 1);
    ASSERT_TRUE(stick);
    drain_events();
    input::install_backend(std::make_unique<input::SdlPads>());
    auto input = std::make_unique<input::InputStore>();
    const std::vector<input::DeviceInfo> devices = input::store::list_devices();
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_TRUE(input::store::add_controller(*input, devices[0]).value());

    // Gear up (control 5) is learned on the stick: its binding is left unbound meanwhile.
    const ControlCode gear_up = control_code(5);
    mark_control_learning(*input, 0, 1, gear_up);
    const auto binding = [&] {
        auto lists = input->profiles.lock();
        return input::profile::digital_entry((*lists)[0].back().bindings.digital[4]);
    };
    EXPECT_EQ(binding(), input::profile::form_unbound);

    const input::PadReading rest = input::backend_read(0);
    ASSERT_TRUE(sdl::set_virtual_button(*stick, 4, true));
    drain_events();
    (void)merge_learned_input(*input, input::backend_read(0));
    const input::PadReading merged = merge_learned_input(*input, input::backend_read(0));
    EXPECT_EQ(merged.buttons, 1u << 4);

    const auto captured = input::profile::capture_control(rest, merged, devices[0].axis_count, gear_up.kind, std::nullopt);
    ASSERT_TRUE(captured);
    const std::optional<options::document::DeviceId> id = input::store::listed_identity(*input, 0)->id;
    input::profile::assign_control(*input, 0, id, devices[0].device_class,
                                   input::profile::control_code(gear_up.kind, gear_up.code), *captured);
    EXPECT_EQ(binding(), 4u << 8 | input::profile::form_button);

    EXPECT_TRUE(sdl::detach_virtual_pad(*stick));
    input::install_backend(nullptr);
    drain_events();
}

}  // namespace player_input_test
}  // namespace zelk::screens
