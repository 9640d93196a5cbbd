// STAND-IN until every option and settings key reaches the variable the game reads: the
// render_scale display option the frame's presentation reads. (The washed background's
// suppression flag and the hardware render scale are the renderer core's frame flags.) The
// current menu is the menus' own, read through the reader the owners set.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::shell {

// The display option render_scale, in percent.
std::atomic<std::uint32_t>& render_scale_option();
// The running menu screen's menu number + 1 (0: none): the menus' `current_menu`, read through the
// reader the owners set (none set: no menu).
using CurrentMenuReader = std::uint32_t (*)();
void set_current_menu_reader(CurrentMenuReader reader);
std::uint32_t current_menu();

}  // namespace zelk::shell
