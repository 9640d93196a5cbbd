// The current menu as the frame's presentation reads it: the menus' own, read through the reader
// the owners set.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::shell {

// The running menu screen's menu number + 1 (0: none): the menus' `current_menu`, read through the
// reader the owners set (none set: no menu).
using CurrentMenuReader = std::uint32_t (*)();
void set_current_menu_reader(CurrentMenuReader reader);
std::uint32_t current_menu();

}  // namespace zelk::shell
