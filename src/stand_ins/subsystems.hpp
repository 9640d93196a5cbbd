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
