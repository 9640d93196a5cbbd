/*
 * Routes pad events from the pump: added and removed devices go to the pad list, and buttons, hats
 * and the left stick go to the menus with the race state and clock reading of that moment. Device
 * events are handled even without an input store; the rest need one.
 */
#include "shell/input/pad_events.hpp"

#include "input/store.hpp"
#include "shell/input/menu_pads.hpp"
#include "shell/input/pad_list.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/platform/ffi/sdl_pads.hpp"

namespace zelk::shell {

// A null racing pointer counts as no race; a null pad_menus leaves the pads with the race.
bool race_holds_pads(const LoopHandles& handles) {
    return handles.racing && *handles.racing == 1 && !(handles.pad_menus && *handles.pad_menus != 0);
}

std::uint64_t pad_clock(const LoopHandles& handles) {
    // Static, so that successive readings without a handles' clock come from one record.
    static ClockRecord own_clock;
    return system::milliseconds(handles.clock ? *handles.clock : own_clock);
}

void take_pad_event(LoopHandles& handles, const sdl::Event& event) {
    using Kind = sdl::Event::Kind;
    // The input thread lists the controllers again on its next pass.
    if (event.kind == Kind::PadAdded || event.kind == Kind::PadRemoved) input::devices_changed().store(1);
    if (event.kind == Kind::PadAdded) return open_pad(event.pad);
    if (event.kind == Kind::PadRemoved) return close_pad(event.pad);
    if (!handles.store) return;
    input::InputStore& input = *handles.store;
    const bool race = race_holds_pads(handles);
    switch (event.kind) {
        case Kind::GamepadButton:
            gamepad_button_to_menus(input, event.pad, event.control, event.down, race, pad_clock(handles));
            break;
        case Kind::GamepadAxis:
            if (event.control <= 1)
                left_stick_to_menus(input, event.control, event.value, race, pad_clock(handles));
            // Stored in a race as well, unlike the left stick's menu moves.
            if (event.control == 3) input.right_stick_y.store(event.value);
            break;
        case Kind::JoystickHat:
            // SDL also reports a gamepad's input as joystick events; without this test one press
            // would act twice.
            if (sdl::is_gamepad(event.pad)) break;
            joystick_hat_to_menus(input, event.pad, event.control, static_cast<std::uint8_t>(event.value),
                                  race, pad_clock(handles));
            break;
        case Kind::JoystickButton:
            if (sdl::is_gamepad(event.pad)) break;
            joystick_button_to_menus(input, event.pad, event.control, event.down, race, pad_clock(handles));
            break;
        default:
            break;
    }
}

void repeat_pad_keys(LoopHandles& handles) {
    // Uses the clock that timed the presses, since the due times are compared with it.
    if (handles.store) repeat_menu_keys(*handles.store, pad_clock(handles));
}

}  // namespace zelk::shell
