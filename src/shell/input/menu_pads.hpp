// Pads driving the menus: gamepad buttons, left sticks, plain joystick buttons and hats become
// menu function codes, through the pad's menu binding or fixed default buttons; held directions
// repeat (the first repeat 400 ms after the press, then every 120 ms). Game thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/input/menu_keys.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/core/options/profiles.hpp"

namespace zelk::shell {

// Menu function codes: the values held and repeated.
namespace menu_code {
inline constexpr std::uint8_t up = 0, down = 1, left = 2, right = 3, enter = 4, back = 5, west = 6, start = 7,
                              left_shoulder = 8, right_shoulder = 9;
}

// Eight entries {kind, number} for enter, back, up, down, left, right, west and shoulder. Kind 255
// is a button, 0..3 a hat direction (up, right, down, left) of hat `number`, 254 unbound; 253 as
// the first byte: the pad has no binding.
using MenuBinding = std::array<std::uint8_t, 16>;
inline constexpr std::uint8_t bound_button = 255, unbound_entry = 254, no_binding = 253;

struct MenuPadRecord {
    std::vector<std::uint8_t> held;  // newest last
    std::uint64_t next_repeat = 0;
    bool start_pending = false;  // the release of a start pressed in a race
    std::uint64_t start_due = 0;
    std::array<std::uint8_t, 4> bound_hats{};       // hats 0..3 as seen through bindings
    std::uint8_t default_hat = 0;                   // hat 0 for the default directions
    std::array<std::uint8_t, 2> stick{0xFF, 0xFF};  // the left stick's direction per axis, 0xFF none
};
struct MenuPads {
    PoisonLock lock;
    MenuPadRecord record;
};
MenuPads& menu_pads();
// Empties the record and the D-pad map (a fresh start).
void reset_menu_pads();

// The menu binding of a profile's bindings: its eight menu controls, unbound ones kind 254.
MenuBinding menu_binding(const options::document::Bindings& bindings);
// The pad's binding from the first control profile of the store's lists, in order, with the pad's
// name; first byte 253 when none has it.
MenuBinding pad_binding(input::InputStore& input, std::int32_t instance_id);

// The packed input of bound_pad_input: a button (number, pressed) or a hat (number, value bits).
std::uint32_t packed_button(std::uint8_t number, bool pressed);
std::uint32_t packed_hat(std::uint8_t number, std::uint8_t bits);

// Applies an input through the pad's binding.
void bound_pad_input(input::InputStore& input, std::int32_t instance_id, std::uint32_t packed, bool race,
                     std::uint64_t now);

// The bookkeeping of held codes; the caller holds the record's lock.
std::optional<MenuKey> hold_menu_code(MenuPadRecord& record, std::uint8_t code, bool released, bool race,
                                      std::uint64_t now);

// The pump's pad steps, by the event SDL reported. Buttons and axes in SDL's gamepad numbering.
void gamepad_button_to_menus(input::InputStore& input, std::int32_t instance_id, std::uint8_t button, bool down,
                             bool race, std::uint64_t now);
void left_stick_to_menus(input::InputStore& input, std::uint8_t axis, std::int32_t value, bool race,
                         std::uint64_t now);
void joystick_button_to_menus(input::InputStore& input, std::int32_t instance_id, std::uint8_t button, bool down,
                              bool race, std::uint64_t now);
void joystick_hat_to_menus(input::InputStore& input, std::int32_t instance_id, std::uint8_t hat, std::uint8_t bits,
                           bool race, std::uint64_t now);

// Once a pump call, after its events: the due release of a race's start, else the repeat of the
// newest held code.
void repeat_menu_keys(input::InputStore& input, std::uint64_t now);

}  // namespace zelk::shell
