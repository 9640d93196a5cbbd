// Three-plane (24-bit) PCX pictures: the whole file is read into memory and decoded into the
// owner's picture buffer as 32-bit colours.
#pragma once

#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"

namespace zelk::gfx {

Result<PcxOutcome> read_pcx_24bit(std::string_view path, GfxOwner& owner);

}  // namespace zelk::gfx
