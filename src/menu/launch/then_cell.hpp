// What follows a launched race: the race's then-cell, written by the launch before its race and
// taken by the event runner after each race (1: the program ends through its closing path).
#pragma once

#include <atomic>
#include <cstdint>

#include "menu/launch/switch_pair.hpp"

namespace zelk::menu::launch {

std::atomic<std::uint8_t>& race_then_cell();

inline void keep_then_for_race(Then then) { race_then_cell().store(then == Then::Quit ? 1 : 0); }

// Whether the cell held Quit; it is left holding Menus.
inline bool take_then_quit() { return race_then_cell().exchange(0) == 1; }

}  // namespace zelk::menu::launch
