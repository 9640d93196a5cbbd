// What the screen loop reaches beside the screen world's own services: the pending text character
// (the input store's, which the window pump fills; the last key and the question keys are the
// input store's too: see screen_world.cpp), taken.
// `net_screens::lobby_loop` enters the lobby over the owners with the invitation as its entry.
// `close_from_screen` is real: the closing path the main loop sets.
#pragma once

#include <cstdint>

#include "menu/screen/screen_world.hpp"

namespace zelk::menu {

std::uint32_t take_text_char(Owners& owners);

namespace net_screens {
Status lobby_loop(LoopContext& context, std::uint8_t mode, const Invitation& invitation);
}

// The closing path: set once by the main loop; the screen's close hands the owners to it.
void set_closing_path(void (*path)(Owners&));
[[noreturn]] void close_from_screen(LoopContext& context);

}  // namespace zelk::menu
