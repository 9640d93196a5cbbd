// A pump with pads and a frozen game clock: events are pushed into SDL's queue and taken by one
// call of the pump at a chosen game time.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include <SDL.h>

#include "owners/owners.hpp"
#include "input/store.hpp"
#include "shell/input/menu_pads.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/ffi/sdl_pads.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell::test_pads {

inline sdl::Event pad_event(sdl::Event::Kind kind, std::int32_t pad, std::uint8_t control, bool down,
                            std::int32_t value) {
    sdl::Event event;
    event.kind = kind;
    event.pad = pad;
    event.control = control;
    event.down = down;
    event.value = value;
    return event;
}
inline sdl::Event pad_button(std::uint8_t button, bool down, std::int32_t pad = 900) {
    return pad_event(sdl::Event::Kind::GamepadButton, pad, button, down, 0);
}
inline sdl::Event pad_axis(std::uint8_t axis, std::int32_t value, std::int32_t pad = 900) {
    return pad_event(sdl::Event::Kind::GamepadAxis, pad, axis, false, value);
}
// A plain joystick's button and hat.
inline sdl::Event stick_button(std::uint8_t button, bool down, std::int32_t pad = 901) {
    return pad_event(sdl::Event::Kind::JoystickButton, pad, button, down, 0);
}
inline sdl::Event stick_hat(std::uint8_t hat, std::uint8_t bits, std::int32_t pad = 901) {
    return pad_event(sdl::Event::Kind::JoystickHat, pad, hat, false, bits);
}

// SDL's gamepad buttons the tests press.
inline constexpr std::uint8_t south = 0, east = 1, west = 2, north = 3, back = 4, start = 6,
                              left_shoulder = 9, dpad_up = 11, dpad_down = 12, dpad_left = 13,
                              dpad_right = 14;

class PadPump : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        // SDL drops the pads' events while the program has windows and none has the focus: a
        // window an earlier test opened (the menu screen, say) would swallow this test's presses.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(sdl::start_pads());
        while (sdl::poll_event()) {
        }
        reset_menu_pads();
        {
            TextEntry& entry = text_entry();
            std::lock_guard hold(entry.lock);
            entry.typed_text.clear();
            entry.text_wanted_at.reset();
            entry.text_input_on = false;
            entry.pad_typing = false;
            entry.keyboard_shift.reset();
            entry.keyboard_layout = 0;
            entry.keyboard_row = entry.keyboard_column = 0;
            entry.keyboard_text.clear();
        }
        handles_.window = &window_;
        handles_.store = store_.get();
        handles_.clock = &clock_;
        handles_.racing = &racing_;
        handles_.pad_menus = &pad_menus_;
        log_.clear();
    }
    void TearDown() override {
        reset_menu_pads();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    // One pump call at game time t with the events in SDL's queue.
    void pump_at(std::uint32_t t, std::initializer_list<sdl::Event> events = {}) {
        for (const sdl::Event& event : events) ASSERT_TRUE(sdl::push_event(event));
        system::freeze_clock(clock_, t);
        follow_window(handles_);
    }
    std::uint8_t take_last_key() { return input::take_last_key(store_.get()); }
    std::uint8_t key_state(std::uint8_t code) const { return store_->key_state[code].load(); }

    test::ProgramLog log_;
    WindowRecord window_;
    ClockRecord clock_;
    std::uint8_t racing_ = 0, pad_menus_ = 0;
    std::unique_ptr<input::InputStore> store_ = std::make_unique<input::InputStore>();
    input::InputStore* input_ = store_.get();  // the pads' menu words
    LoopHandles handles_;
};

}  // namespace zelk::shell::test_pads
