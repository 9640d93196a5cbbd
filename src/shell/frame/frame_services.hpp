// STAND-IN until the renderer core and the hardware backends land: the least of each that the
// frame's presentation reads or publishes (the washed background's suppression flag, the
// hardware render scale). The current menu is the menus'
// own, read through the reader the owners set. Replace each by its subsystem's own as it lands;
// the frame reaches them only through these names.
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk::render::wash {

// Set while a loop draws its own background over the whole output: no washed sides then.
std::atomic<bool>& background_suppressed();

}  // namespace zelk::render::wash

namespace zelk::render {

// The scale the hardware renderers draw at, in percent; 0 outside a letterboxed race frame.
std::atomic<std::uint32_t>& hardware_render_scale();

}  // namespace zelk::render

namespace zelk::shell {

// The running menu screen's menu number + 1 (0: none): the menus' `current_menu`, read through the
// reader the owners set (none set: no menu).
using CurrentMenuReader = std::uint32_t (*)();
void set_current_menu_reader(CurrentMenuReader reader);
std::uint32_t current_menu();

}  // namespace zelk::shell
