// STAND-INS for the subsystems that the start-up steps, the main loop and the shut-down call but
// that are not built yet: the settings and game-data loaders, the screen layer and the saves.
// Each does the least its caller needs so that a run goes end to end; each is replaced by its
// subsystem's own function under the same name.
#pragma once

#include <cstdint>
#include <string>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::options {
// The automatic progress save option (display key auto_save_progress).
bool auto_save_progress();
void set_auto_save_progress(bool on);
}  // namespace zelk::options

namespace zelk::gfx {
// The picture buffer handed to the memory lists.
Status take_block(PictureOwner& picture, Bytes block, std::uint32_t counted);
}  // namespace zelk::gfx

namespace zelk::menu {
// The game's films outside a menu screen (system/play_films.cpp): mode 0 the intro films before the main
// menu.
Status play_films(Owners& owners, std::uint32_t mode);
}  // namespace zelk::menu
