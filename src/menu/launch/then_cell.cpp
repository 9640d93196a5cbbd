/*
 * Holds the program's single then-cell, made on first use with 0, meaning Menus.
 */
#include "menu/launch/then_cell.hpp"

namespace zelk::menu::launch {

std::atomic<std::uint8_t>& race_then_cell() {
    static std::atomic<std::uint8_t> cell{0};
    return cell;
}

}  // namespace zelk::menu::launch
