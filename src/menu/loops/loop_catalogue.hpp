// The 88 loop descriptors as the catalogue gives them (names and menu functions unset: the loop
// table adds them).
#pragma once

#include <array>

#include "menu/loops/loop_descriptor.hpp"
#include "menu_state/stores.hpp"

namespace zelk::menu {

std::array<LoopDescriptor, loop_count> build_loop_catalogue();

}  // namespace zelk::menu
