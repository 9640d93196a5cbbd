// The program's own PNG reader: it takes only pictures the picture buffer can show (8-bit grey,
// RGB or palette colour, not interlaced, at most 800 x 600, one data chunk) and decodes them
// into the owner's picture buffer as 32-bit colours. Files it does not take come back as not
// loaded, for the PCX loader to try; malformed ones give a refusal text.
#pragma once

#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"

namespace zelk::gfx {

// The file's first 128 bytes go into the owner's header copy whether or not the reader takes it.
Result<LoadResult> read_png(std::string_view path, GfxOwner& owner);

}  // namespace zelk::gfx
