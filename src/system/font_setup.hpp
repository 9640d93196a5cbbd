// The fonts as the start-up and the front end build them over the picture owner's glyph store
// for the open screen, the fonts' memory given back, and the installer's palette as pixels of
// the open screen.
#pragma once

#include <cstdint>

#include "gfx/fonts/build_fonts.hpp"
#include "gfx/screen/window_record.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system {

inline constexpr std::uint32_t install_palette_unreadable = 0x80AF7445u;

// gfx::build_fonts over the picture owner's glyph store with its font scratch list; its failure
// (0x80A48020 while the fonts are built) comes back unchanged.
Status build_fonts(PictureOwner& picture, const shell::WindowRecord& window);

// build_fonts for the front end, whose menus draw their texts in every font: a font whose sheet
// 00 is not there fails with "the font sheet <its file> is not there".
Status build_front_end_fonts(PictureOwner& picture, const shell::WindowRecord& window);

// Frees every palette and table charged to the fonts' list, then the list itself (its bytes
// come off the memory count), and marks the fonts as not built. Refuses with "a memory list
// holding a block" while the list holds one.
Status release_glyph_store(gfx::GlyphStore& store);

// files\d\gfx\install.pal as 256 colours red << 16 | green << 8 | blue, packed for the open
// screen into the picture owner's installer palette. A file that cannot be opened, read or
// closed is Fatal 0x80AF7445; a refusal of the file layer comes back as BadInput with its text.
Status load_install_palette(PictureOwner& picture, const shell::WindowRecord& window);

}  // namespace zelk::system
