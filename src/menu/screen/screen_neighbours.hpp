// STAND-IN until the screens' drawing and moves, the lobby and the pending text character land:
// the least of each that a screen loop needs, under their final names. (The last key and the
// question keys are the input store's: see screen_world.cpp.)
// - `draw_screen_frame`: takes the window events, runs the screen, scene and overlay programs
//   through the function-list interpreter (no 3D states set, nothing rendered) and shows the frame.
// - `draw_menu_items`, `screen_screenshot`: draw nothing, answer Ok.
// - `move_along_link`: the lit item's link in the direction (Up and Down pass over skipped items
//   along their own links; a link of kind 1 runs its action), with menu sound 1.
// - `take_text_char`: no character until the pump keeps the pending text character.
// - `net_screens::lobby_loop`: does nothing, answers Ok.
// `close_from_screen` is real: the closing path the main loop sets.
#pragma once

#include <cstdint>

#include "menu/screen/screen_world.hpp"

namespace zelk::menu {

Status draw_screen_frame(ScreenState& state, bool first);
Status draw_menu_items(Owners& owners, std::uint16_t menu);
Status move_along_link(LoopContext& context, std::uint16_t menu, MoveDirection direction);
Status screen_screenshot(Owners& owners);
std::uint32_t take_text_char(Owners& owners);

namespace net_screens {
Status lobby_loop(LoopContext& context, std::uint8_t mode, const Invitation& invitation);
}

// The closing path: set once by the main loop; the screen's close hands the owners to it.
void set_closing_path(void (*path)(Owners&));
[[noreturn]] void close_from_screen(LoopContext& context);

}  // namespace zelk::menu
