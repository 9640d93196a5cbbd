// STAND-INS for the subsystems that the start-up steps, the main loop and the shut-down call but
// that are not built yet: the settings and game-data loaders, the screen layer and the saves.
// Each does the least its caller needs so that a run goes end to end; each is replaced by its
// subsystem's own function under the same name.
#pragma once

#include <cstdint>
#include <string>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {
// The picture buffer handed to the memory lists.
Status take_block(PictureOwner& picture, Bytes block, std::uint32_t counted);
}  // namespace zelk::gfx

namespace zelk::menu {
// The menus' own car lists, in place before the start-up: until the menus land with their lists,
// the first and second car lists hold car description 0 alone, so that the start-up's secret-car
// step keeps a car in each.
void place_car_lists(Owners& owners);
}  // namespace zelk::menu
