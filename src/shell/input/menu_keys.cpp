/*
 * Routes menu keys either to the on-screen keyboard or to the menus, as key codes and signals in
 * the input store. An engaged `keyboard_shift` means the keyboard is up, and its value is the
 * shift state; resetting it hides the keyboard. The public functions that send a key or reset the
 * pads hold the entry's lock, and the helpers rely on that.
 */
#include "shell/input/menu_keys.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include "input/store.hpp"
#include "shell/on_screen_keyboard/osk_layouts.hpp"

namespace zelk::shell {
namespace {

void set_last_key(input::InputStore& input, std::uint8_t code) {
    input::press_key(input, code);
}

// Only the echo is shortened; the typed text stays as it is, and callers send a backspace code as
// well. An empty echo is left alone, as pop_back needs a character.
void drop_last_echo_byte(TextEntry& entry) {
    if (!entry.keyboard_text.empty()) entry.keyboard_text.pop_back();
}

// Types the selected key's character unless the typed text is full; the echo keeps its last 64.
void type_character(TextEntry& entry, std::uint8_t character) {
    // Full typed text drops the character from the echo too.
    if (entry.typed_text.size() >= typed_text_room) return;
    entry.typed_text.push_back(character);
    if (entry.keyboard_text.size() >= typed_text_room) entry.keyboard_text.erase(0, 1);
    entry.keyboard_text.push_back(static_cast<char>(character));
}

// Pressing the key of the active layout goes back to layout 0; from layout 2, key 1 goes straight
// to 1.
void toggle_layout(TextEntry& entry, std::uint8_t layout) {
    entry.keyboard_layout = entry.keyboard_layout == layout ? 0 : layout;
}

void press_selected_key(input::InputStore& input, TextEntry& entry) {
    const bool shift = entry.keyboard_shift.value_or(false);
    if (entry.keyboard_row != osk::function_row) {
        type_character(entry, osk::key_character(entry.keyboard_layout, entry.keyboard_row,
                                                 entry.keyboard_column, shift));
        return;
    }
    switch (static_cast<osk::FunctionKey>(entry.keyboard_column % osk::keys_in_row(osk::function_row))) {
        case osk::FunctionKey::Shift:
            // Shift stays on until pressed again, as typing a character does not change it.
            entry.keyboard_shift = !shift;
            break;
        case osk::FunctionKey::Symbols:
            toggle_layout(entry, 1);
            break;
        case osk::FunctionKey::Accents:
            toggle_layout(entry, 2);
            break;
        case osk::FunctionKey::Space:
            type_character(entry, ' ');
            break;
        case osk::FunctionKey::Delete:
            drop_last_echo_byte(entry);
            set_last_key(input, code_backspace);
            break;
        case osk::FunctionKey::Done:
            // Hides the keyboard, so the next key goes to the menus.
            entry.keyboard_shift.reset();
            set_last_key(input, code_return);
            break;
    }
}

// Up and down keep the selection's place across rows of different key counts.
void move_row(TextEntry& entry, bool up) {
    const std::uint64_t row = entry.keyboard_row % osk::row_count;
    // Going up adds row_count - 1 instead of subtracting 1, which would wrap the unsigned row at
    // 0.
    const std::uint64_t next = (row + (up ? osk::row_count - 1 : 1)) % osk::row_count;
    const std::uint64_t from = osk::keys_in_row(row), to = osk::keys_in_row(next);
    entry.keyboard_row = next;
    // Maps the middle of the old key to the key below or above it. From 10 keys to 5, column 7
    // gives (15 * 5) / 20 = 3. The minimum matters only if the old column lay past its row's end.
    entry.keyboard_column = std::min(((2 * entry.keyboard_column + 1) * to) / (2 * from), to - 1);
}

void move_column(TextEntry& entry, bool left) {
    const std::uint64_t keys = osk::keys_in_row(entry.keyboard_row);
    const std::uint64_t column = entry.keyboard_column % keys;
    // Wraps at both ends: with 10 keys, left from column 0 gives 9.
    entry.keyboard_column = (column + (left ? keys - 1 : 1)) % keys;
}

// Writes the held state of escape directly, without a key press.
void escape_state(input::InputStore& input, MenuKey key) {
    input.key_state[code_escape].store(key == MenuKey::EscapeHeld ? 0xFF : 0);
}

void to_menus(input::InputStore& input, TextEntry& entry, MenuKey key) {
    static constexpr std::array<std::uint8_t, 4> direction_codes = {code_up, code_down, code_left,
                                                                    code_right};
    switch (key) {
        case MenuKey::Up:
        case MenuKey::Down:
        case MenuKey::Left:
        case MenuKey::Right:
            // The key's own value is the index, so Up, Down, Left and Right must keep the values 0
            // to 3 in the table's order.
            set_last_key(input, direction_codes[static_cast<std::size_t>(key)]);
            break;
        case MenuKey::Enter:
            // Marks the entry as typed from a pad; pads_to_menu_keys clears it.
            entry.pad_typing = true;
            input.menu_signal.store(1);
            set_last_key(input, code_return);
            break;
        case MenuKey::Back:
            input.menu_signal.store(-1);
            set_last_key(input, code_escape);
            break;
        case MenuKey::EscapeHeld:
        case MenuKey::EscapeReleased:
            escape_state(input, key);
            break;
        case MenuKey::Delete:
            input.menu_signal.store(2);
            set_last_key(input, code_delete);
            break;
        case MenuKey::Tab:
            set_last_key(input, code_tab);
            break;
    }
}

// The keyboard's own keys; escape and tab reach the menus as with the keyboard hidden. False for
// a key that is not the keyboard's.
bool to_keyboard(input::InputStore& input, TextEntry& entry, MenuKey key) {
    switch (key) {
        case MenuKey::Up:
        case MenuKey::Down:
            move_row(entry, key == MenuKey::Up);
            return true;
        case MenuKey::Left:
        case MenuKey::Right:
            move_column(entry, key == MenuKey::Left);
            return true;
        case MenuKey::Enter:
            press_selected_key(input, entry);
            return true;
        case MenuKey::Back:
            // Closes the keyboard and sends escape, but leaves `menu_signal` untouched, unlike
            // Back with the keyboard hidden.
            entry.keyboard_shift.reset();
            set_last_key(input, code_escape);
            return true;
        case MenuKey::Delete:
            drop_last_echo_byte(entry);
            set_last_key(input, code_backspace);
            return true;
        default:
            return false;
    }
}

}  // namespace

// Leaves the typed text and the shift state alone, and takes no lock itself.
void clear_keyboard_keys(TextEntry& entry) {
    entry.keyboard_layout = 0;
    entry.keyboard_row = 0;
    entry.keyboard_column = 0;
    entry.keyboard_text.clear();
}

void send_menu_key(input::InputStore& input, MenuKey key) {
    TextEntry& entry = text_entry();
    std::lock_guard hold(entry.lock);
    // A key the keyboard does not take falls through to the menus under the same lock.
    if (entry.keyboard_shift && to_keyboard(input, entry, key)) return;
    to_menus(input, entry, key);
}

void pads_to_menu_keys() {
    TextEntry& entry = text_entry();
    std::lock_guard hold(entry.lock);
    // Hides the keyboard and puts its selection back to the first key; the typed text is kept.
    entry.keyboard_shift.reset();
    clear_keyboard_keys(entry);
    entry.pad_typing = false;
}

}  // namespace zelk::shell
