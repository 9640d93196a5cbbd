/*
 * Reads and writes a loop's 16-bit menu value in place in the bytes of the menu state, and refuses
 * a state too short to hold both bytes.
 */
#include "race/settings/menu_items.hpp"

#include <cstring>

namespace zelk::race::settings_copy {

std::optional<std::uint16_t> item_value(std::span<const std::uint8_t> menu_state, const LoopItems& items) {
    if (items.value_byte + 2 > menu_state.size()) return std::nullopt;
    std::uint16_t value = 0;
    std::memcpy(&value, menu_state.data() + items.value_byte, 2);
    return value;
}

// False leaves the state untouched: the value at 42570 needs at least 42572 bytes.
bool set_item_value(std::span<std::uint8_t> menu_state, const LoopItems& items, std::uint16_t value) {
    if (items.value_byte + 2 > menu_state.size()) return false;
    std::memcpy(menu_state.data() + items.value_byte, &value, 2);
    return true;
}

}  // namespace zelk::race::settings_copy
