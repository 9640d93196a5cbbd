// Loading PCX pictures into a picture buffer: as 32-bit colours (every ".pcx" picture and the
// fallback of the PNG reader) or as palette indices (glyph sheets, masks). One-plane pictures
// are read through the program's one picture stream; three-plane pictures go to the 24-bit
// loader. Each load leaves the picture's description and palette in the owner.
#pragma once

#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"

namespace zelk::gfx {

inline constexpr std::string_view picture_without_rows = "a PCX picture without rows";

// The outcome code, or a refusal text.
Result<PcxOutcome> load_pcx_colours(std::string_view path, GfxOwner& owner);
// The same with one index byte a pixel, already settled into a load result. A pixel past the
// buffer ends the program: index pictures are sized by the program, never by the file.
Result<LoadResult> load_pcx_indices(std::string_view path, GfxOwner& owner);

// Reads planes, line length and header size from the header copy, cuts the picture to the room
// and fills the description and the palette colours.
void pcx_geometry(GfxOwner& owner);

}  // namespace zelk::gfx
