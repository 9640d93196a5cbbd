/*
 * Turns pad input into menu keys in two passes: first through the menu binding of the profile with
 * the pad's name, then through fixed default buttons for functions that binding leaves unbound.
 * Both passes end in hold_menu_code, which tracks held codes and names the key to send, if any.
 * repeat_menu_keys later works from the same record, so presses and repeats must use the same
 * clock. The record's lock stays held while send_menu_key takes the text-entry mutex, so code
 * holding that mutex must not then take the record's lock.
 */
#include "shell/input/menu_pads.hpp"

#include "input/store.hpp"
#include "input/profiles.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {
namespace {

// The first delay also sets how long after a race's start press its EscapeReleased is sent.
constexpr std::uint64_t first_repeat_ms = 400, repeat_ms = 120;
constexpr std::size_t binding_entries = 8;

// The menu function of each binding entry.
constexpr std::array<std::uint8_t, binding_entries> entry_codes = {
    menu_code::enter, menu_code::back,  menu_code::up,   menu_code::down,
    menu_code::left,  menu_code::right, menu_code::west, menu_code::left_shoulder};
// The four directions follow entry_up in the order of their codes, so entry_up + code finds a
// direction's entry: left, code 2, is entry 4.
constexpr std::size_t entry_enter = 0, entry_back = 1, entry_up = 2, entry_west = 6, entry_shoulder = 7;
// The profile's digital bindings menu_enter .. menu_tab, in the entries' order.
using input::profile::first_menu_digital;

// Gamepad buttons by SDL's number, as the menus index them: 0..3 the D-pad (up, down, left,
// right), 4 south, 5 east, 6 west, 7 north, 8 and 9 the shoulders, 10 back, 11 start, 12 guide,
// 13 and 14 the sticks, 15 any other.
constexpr std::array<std::uint8_t, 15> button_indices = {4, 5, 6, 7, 10, 12, 11, 13, 14, 8, 9, 0, 1, 2, 3};
// The table above is indexed by SDL's number: button 11, D-pad up, gives index 0. Numbers past its
// end become index_other.
constexpr std::uint8_t index_back = 10, index_start = 11, index_guide = 12, index_other = 15;

// Hat bits of the directions up, down, left, right (the codes 0..3).
constexpr std::array<std::uint8_t, 4> direction_bits = {0x01, 0x04, 0x08, 0x02};

// SDL reports a gamepad's D-pad as four separate buttons, while bindings know hat directions, so
// the held directions are gathered here into one hat value for each pad.
struct ButtonMap {
    std::mutex lock;
    std::map<std::uint32_t, std::uint8_t> dpad;  // held D-pad bits by instance id
};
ButtonMap& button_map() {
    static ButtonMap map;
    return map;
}

// The first byte must be tested as well: a pad without a binding has zeros in its other bytes,
// which would read as entries bound to hat 0, up.
bool unbound(const MenuBinding& binding, std::size_t entry) {
    return binding[0] == no_binding || binding[2 * entry] == unbound_entry;
}

// Takes the record's lock itself, so it is for callers that do not hold it; apply_binding already
// does and calls hold_menu_code directly.
void hold_and_send(input::InputStore& input, std::uint8_t code, bool released, bool race, std::uint64_t now) {
    MenuPads& pads = menu_pads();
    PoisonGuard hold(pads.lock);
    if (std::optional<MenuKey> key = hold_menu_code(pads.record, code, released, race, now)) {
        send_menu_key(input, *key);
    }
}

void count_press(input::InputStore& input, bool down) {
    if (down) input.menu_presses.fetch_add(1);
}

// Unpacks bit 0 as the button mark, bits 8 to 15 as the number and bits 16 to 23 as the value.
// 0x10201 is therefore button 2, pressed.
void apply_binding(input::InputStore& input, const MenuBinding& binding, std::uint32_t packed, bool race,
                   std::uint64_t now) {
    if (binding[0] == no_binding) return;
    const bool button = (packed & 1) != 0;
    const auto number = static_cast<std::uint8_t>(packed >> 8);
    const auto value = static_cast<std::uint8_t>(packed >> 16);
    MenuPads& pads = menu_pads();
    PoisonGuard hold(pads.lock);
    MenuPadRecord& record = pads.record;
    std::uint8_t set = 0, cleared = 0;
    if (button) {
        if (number > 31) return;
    } else if (number < record.bound_hats.size()) {
        // Only changed directions count. Going from up (0x01) to right (0x02) sets 0x02 and clears
        // 0x01; a repeated report changes nothing. Hats from 4 on leave both masks zero and so
        // have no effect.
        const std::uint8_t old = std::exchange(record.bound_hats[number], value);
        set = static_cast<std::uint8_t>(value & ~old);
        cleared = static_cast<std::uint8_t>(old & ~value);
    }
    // The loop does not stop at a match, because one button or direction may be bound to several
    // functions.
    for (std::size_t entry = 0; entry < binding_entries; ++entry) {
        const std::uint8_t kind = binding[2 * entry];
        if (binding[2 * entry + 1] != number) continue;
        std::optional<bool> pressed;
        if (button && kind == bound_button) {
            pressed = value == 1;
        } else if (!button && kind <= 3) {
            // Kinds 0 to 3 are the bit positions of SDL's hat values: kind 1, right, tests 0x02.
            // This order differs from that of the menu codes.
            const auto bit = static_cast<std::uint8_t>(1u << kind);
            if (set & bit) pressed = true;
            if (cleared & bit) pressed = false;
        }
        if (!pressed) continue;
        // Of the bound functions, only enter and back count as menu presses.
        if (*pressed && entry <= entry_back) input.menu_presses.fetch_add(1);
        if (std::optional<MenuKey> key = hold_menu_code(record, entry_codes[entry], !*pressed, race, now)) {
            send_menu_key(input, *key);
        }
    }
}

// Returns all directions the pad now holds, not just the changed one: with up held, pressing right
// gives 0x03, and releasing up then gives 0x02. The index must be 0 to 3; a pad's first event
// starts from zero.
std::uint8_t update_dpad(std::int32_t instance_id, std::uint8_t index, bool down) {
    ButtonMap& map = button_map();
    std::lock_guard hold(map.lock);
    std::uint8_t& bits = map.dpad[static_cast<std::uint32_t>(instance_id)];
    const std::uint8_t bit = direction_bits[index];
    bits = static_cast<std::uint8_t>(down ? bits | bit : bits & ~bit);
    return bits;
}

// Back or start while the on-screen keyboard is shown closes it.
bool close_keyboard(input::InputStore& input, std::uint8_t last_key) {
    TextEntry& entry = text_entry();
    std::lock_guard hold(entry.lock);
    // keyboard_shift holds a value only while the keyboard is shown, so an empty one leaves the
    // press to the caller.
    if (!entry.keyboard_shift) return false;
    entry.keyboard_shift.reset();
    input.last_key.exchange(last_key);
    return true;
}

// The codes the fixed default buttons give, when the binding leaves their functions unbound.
std::optional<std::uint8_t> default_code(input::InputStore& input, const MenuBinding& binding, std::uint8_t index,
                                         bool down, bool race) {
    // Indices 0 to 3 equal the direction codes, so the index can be returned as the code.
    if (index <= menu_code::right) {
        if (unbound(binding, entry_up + index)) return index;
    } else if (index == menu_code::enter || index == menu_code::back) {
        // The press is counted only when the function is unbound; a bound one was counted by
        // apply_binding.
        if (unbound(binding, index == menu_code::enter ? entry_enter : entry_back)) {
            count_press(input, down);
            return index;
        }
    } else if (index == menu_code::west) {
        if (unbound(binding, entry_west)) return menu_code::west;
    } else if (index == menu_code::left_shoulder || index == menu_code::right_shoulder) {
        // One entry covers both shoulders, so binding it turns off the default of each.
        if (!race && unbound(binding, entry_shoulder)) {
            if (down) input.shoulder.store(index == menu_code::left_shoulder ? 1 : 2);
            return index;
        }
    }
    // North ends here too: its index 7 is the value of menu_code::start and must not be passed on
    // as a code.
    return std::nullopt;
}

}  // namespace

MenuPads& menu_pads() {
    static MenuPads pads;
    return pads;
}

// Held codes and a pending start release are dropped without sending a key. The two locks are
// taken one after the other, never together.
void reset_menu_pads() {
    {
        MenuPads& pads = menu_pads();
        PoisonGuard hold(pads.lock);
        pads.record = MenuPadRecord{};
    }
    ButtonMap& map = button_map();
    std::lock_guard hold(map.lock);
    map.dpad.clear();
}

MenuBinding menu_binding(const options::document::Bindings& bindings) {
    MenuBinding binding{};
    for (std::size_t entry = 0; entry < binding_entries; ++entry) {
        // The low byte is the kind and the high byte the number: 0x02FF becomes {255, 2}, button
        // 2.
        const std::uint16_t code = input::profile::digital_entry(bindings.digital[first_menu_digital + entry]);
        binding[2 * entry] = static_cast<std::uint8_t>(code & 0xFF);
        binding[2 * entry + 1] = static_cast<std::uint8_t>(code >> 8);
    }
    return binding;
}

// Looked up anew for each input, so a changed profile takes effect at the next one. Pads with the
// same name share a binding. The profiles' lock is released on return, before callers take the
// record's lock.
MenuBinding pad_binding(input::InputStore& input, std::int32_t instance_id) {
    const std::string name = sdl::joystick_name(instance_id, "");
    auto lists = input.profiles.lock();
    for (const input::ProfileList& list : *lists) {
        for (const input::Profile& profile : list) {
            if (profile.device.name == name) return menu_binding(profile.bindings);
        }
    }
    MenuBinding none{};
    none[0] = no_binding;
    return none;
}

// Button 2 pressed packs to 0x10201, and released to 0x00201.
std::uint32_t packed_button(std::uint8_t number, bool pressed) {
    return 1u | std::uint32_t{number} << 8 | (pressed ? 1u : 0u) << 16;
}

// Bit 0 stays clear, which marks a hat: hat 0 with up and right held packs to 0x30000.
std::uint32_t packed_hat(std::uint8_t number, std::uint8_t bits) {
    return std::uint32_t{number} << 8 | std::uint32_t{bits} << 16;
}

void bound_pad_input(input::InputStore& input, std::int32_t instance_id, std::uint32_t packed, bool race,
                     std::uint64_t now) {
    apply_binding(input, pad_binding(input, instance_id), packed, race, now);
}

// Returns the key to send now, or nothing. A release never gives a key; it only ends the repeat,
// and releasing a code that is not held does no harm.
std::optional<MenuKey> hold_menu_code(MenuPadRecord& record, std::uint8_t code, bool released, bool race,
                                      std::uint64_t now) {
    if (released) {
        const bool newest = !record.held.empty() && record.held.back() == code;
        std::erase(record.held, code);
        // The next older code becomes the one that repeats, after a full delay: with up held,
        // releasing right at 1000 lets up repeat from 1400. Releasing an older code leaves the
        // timing alone.
        if (newest) record.next_repeat = now + first_repeat_ms;
        return std::nullopt;
    }
    const auto hold_newest = [&] {
        // Removing the code first keeps it in the list once, so a single release is enough to end
        // it.
        std::erase(record.held, code);
        record.held.push_back(code);
        record.next_repeat = now + first_repeat_ms;
    };
    switch (code) {
        // Back and west are not put in the held list, so they do not repeat.
        case menu_code::back:
            return MenuKey::Back;
        case menu_code::west:
            return MenuKey::Delete;
        case menu_code::start:
            // In a race the escape key's release is timed rather than tied to the button:
            // repeat_menu_keys sends it once start_due is reached.
            if (race) {
                record.start_pending = true;
                record.start_due = now + first_repeat_ms;
                return MenuKey::EscapeHeld;
            }
            hold_newest();
            return MenuKey::Enter;
        default:
            break;
    }
    hold_newest();
    // Codes 0 to 4 have the values of MenuKey's Up to Enter; the cast relies on both orders
    // staying the same.
    if (code <= menu_code::enter) return static_cast<MenuKey>(code);
    if (code == menu_code::left_shoulder || code == menu_code::right_shoulder) return MenuKey::Tab;
    return std::nullopt;
}

void gamepad_button_to_menus(input::InputStore& input, std::int32_t instance_id, std::uint8_t button, bool down,
                             bool race, std::uint64_t now) {
    const std::uint8_t index = button < button_indices.size() ? button_indices[button] : index_other;
    const MenuBinding binding = pad_binding(input, instance_id);
    // The D-pad is matched as hat 0, with all its held directions.
    if (index <= menu_code::right) {
        apply_binding(input, binding, packed_hat(0, update_dpad(instance_id, index, down)), race, now);
    } else if (index <= index_start) {
        // Bindings number the buttons from south: indices 4 to 11 become buttons 0 to 7, so start
        // is button 7.
        apply_binding(input, binding, packed_button(static_cast<std::uint8_t>(index - 4), down), race, now);
    } else if (index != index_guide && index != index_other) {
        // The sticks, indices 13 and 14, become buttons 8 and 9, closing the gap left by the guide
        // button.
        apply_binding(input, binding, packed_button(static_cast<std::uint8_t>(index - 5), down), race, now);
    }
    if (std::optional<std::uint8_t> code = default_code(input, binding, index, down, race)) {
        hold_and_send(input, *code, !down, race, now);
    }
    if (index == index_back || index == index_start) {
        // A press that closes the keyboard ends here, so start does not also send Enter or escape.
        if (down && close_keyboard(input, index == index_back ? code_escape : code_return)) return;
        if (index == index_back) return;
        if (down) {
            input.menu_presses.fetch_add(1);
            input.start_presses.fetch_add(1);
        }
        hold_and_send(input, menu_code::start, !down, race, now);
    }
}

void left_stick_to_menus(input::InputStore& input, std::uint8_t axis, std::int32_t value, bool race,
                         std::uint64_t now) {
    if (race || axis > 1) return;
    MenuPads& pads = menu_pads();
    PoisonGuard hold(pads.lock);
    MenuPadRecord& record = pads.record;
    std::uint8_t& stored = record.stick[axis];
    // Starting from the stored direction gives the stick a dead band: 17000 on axis 0 presses
    // right, 12000 keeps it, and 9000 releases it.
    std::uint8_t direction = stored;
    if (value >= 16'000) {
        direction = axis == 0 ? menu_code::right : menu_code::down;
    } else if (value <= -16'000) {
        direction = axis == 0 ? menu_code::left : menu_code::up;
    } else if (value >= -10'000 && value <= 10'000) {
        direction = 0xFF;
    }
    if (direction == stored) return;
    // The old direction is released first, since a fast swing can go from left to right without a
    // reading near the centre.
    if (stored != 0xFF) hold_menu_code(record, stored, true, false, now);
    stored = direction;
    if (direction == 0xFF) return;
    if (std::optional<MenuKey> key = hold_menu_code(record, direction, false, false, now)) {
        send_menu_key(input, *key);
    }
}

void joystick_button_to_menus(input::InputStore& input, std::int32_t instance_id, std::uint8_t button, bool down,
                              bool race, std::uint64_t now) {
    // The menus count joystick buttons from 1: button 1 enters, button 2 goes back.
    const unsigned number = button + 1u;
    if (number == 1 || number == 2) count_press(input, down);
    const MenuBinding binding = pad_binding(input, instance_id);
    // Bindings count joystick buttons from 0, unlike the menus and the log line below.
    apply_binding(input, binding, packed_button(button, down), race, now);
    if (down && !race) {
        const char* suffix = number == 1 ? " (enter)" : number == 2 ? " (back)" : "";
        logfile::write_program_line("platform: " + sdl::joystick_name(instance_id, "a joystick") +
                                    " button " + std::to_string(number) + " in the menus" + suffix);
    }
    if (number == 1 && unbound(binding, entry_enter))
        hold_and_send(input, menu_code::enter, !down, race, now);
    if (number == 2 && unbound(binding, entry_back)) hold_and_send(input, menu_code::back, !down, race, now);
}

void joystick_hat_to_menus(input::InputStore& input, std::int32_t instance_id, std::uint8_t hat, std::uint8_t bits,
                           bool race, std::uint64_t now) {
    if (race) return;
    // This step takes the record's lock itself, so it must finish before the lock is taken below
    // for the default directions.
    const MenuBinding binding = pad_binding(input, instance_id);
    apply_binding(input, binding, packed_hat(hat, bits), race, now);
    if (hat != 0) return;
    MenuPads& pads = menu_pads();
    PoisonGuard hold(pads.lock);
    // The defaults need their own old value: apply_binding may already have stored the new bits in
    // bound_hats, and comparing with those would show no change.
    const std::uint8_t old = std::exchange(pads.record.default_hat, bits);
    for (std::uint8_t code = menu_code::up; code <= menu_code::right; ++code) {
        if (!unbound(binding, entry_up + code)) continue;
        const std::uint8_t bit = direction_bits[code];
        if ((bits & bit) == (old & bit)) continue;
        const bool released = (bits & bit) == 0;
        if (std::optional<MenuKey> key = hold_menu_code(pads.record, code, released, race, now)) {
            send_menu_key(input, *key);
        }
    }
}

void repeat_menu_keys(input::InputStore& input, std::uint64_t now) {
    MenuPads& pads = menu_pads();
    PoisonGuard hold(pads.lock);
    MenuPadRecord& record = pads.record;
    // The due start release goes first and uses up this call; a held code's repeat waits for the
    // next one.
    if (record.start_pending && now >= record.start_due) {
        record.start_pending = false;
        send_menu_key(input, MenuKey::EscapeReleased);
        return;
    }
    if (record.held.empty() || now < record.next_repeat) return;
    // Counted from now rather than from the missed time, so a late call sends one key and not a
    // burst.
    record.next_repeat = now + repeat_ms;
    const std::uint8_t code = record.held.back();
    if (code <= menu_code::enter) {
        send_menu_key(input, static_cast<MenuKey>(code));
    } else if (code == menu_code::start) {
        send_menu_key(input, MenuKey::Enter);
    } else if (code == menu_code::left_shoulder || code == menu_code::right_shoulder) {
        send_menu_key(input, MenuKey::Tab);
    }
}

}  // namespace zelk::shell
