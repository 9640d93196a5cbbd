// The menu sprites: the button and backdrop sprites of "files\g\graphics\sprites\mbuts00.pcx"
// cut into a glyph table of their own, which the screen loop draws over every backdrop (glyph
// 160) and the menu items and buttons draw from.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "gfx/fonts/build_fonts.hpp"
#include "gfx/owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::menu {

inline constexpr std::string_view menu_sprites_path = "files\\g\\graphics\\sprites\\mbuts00.pcx";
inline constexpr std::string_view sprite_needs_palette = "a menu sprite whose pixels need a palette";
// The room the sheet's table is cut into, in kilobytes before scaling by the screen's bytes a
// pixel; counted in while the sheet is cut and counted out again after.
inline constexpr std::uint32_t menu_sprites_kilobytes = 1024;

// Cuts the sheet into a newly held table (kept with the fonts, and released with them) and
// answers its handle. The sheet must be direct colour: its sprites are drawn in their own colours.
Result<std::uint32_t> load_menu_sprites(gfx::GfxOwner& gfx, gfx::ListFields& scratch, std::uint32_t scratch_kilobytes,
                                        const gfx::FontScreen& screen);

// The menus' sprite table in place: loaded at the main menu's first opening and kept while it
// is held; its handle becomes the loop store's overlay glyph table. A folder without the sheet
// (a partial game folder) gets the menus without sprites: the line below is logged and the
// overlay table stays 0, which the screen loop and the item drawing pass over.
inline constexpr std::string_view no_menu_sprites_line =
    "menu: files\\g\\graphics\\sprites\\mbuts00.pcx is not there: the menus are drawn without their sprites";
Status hold_menu_sprites(Owners& owners);

}  // namespace zelk::menu
