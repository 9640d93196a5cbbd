// A menu action's word from its number and field bytes, packed as the static menus pack an
// item's three action bytes.
#pragma once

#include <cstdint>

#include "menu_state/menu_action.hpp"
#include "menu_state/static_menus.hpp"

namespace zelk::test {

constexpr std::uint32_t action_word(menu::ActionId id, std::uint8_t first = 0, std::uint8_t second = 0) {
    return menu::packed_action({static_cast<std::uint8_t>(id), first, second});
}

}  // namespace zelk::test
