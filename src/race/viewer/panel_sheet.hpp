// The replay viewer panel's picture sheet: the one picture its items, its render button and its
// time bar are cut from, read from the game folder into a keyed texture (magenta is clear) and
// copied to its card texture, made with the viewer's screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race::viewer {

// The game folder's sheet, 256 x 256 (the texture's size; the picture entries' places are on it).
inline constexpr std::string_view panel_sheet_path = "files\\d\\gfx\\rplpanel.pcx";
inline constexpr std::uint32_t panel_sheet_side = 256;
inline constexpr std::string_view panel_sheet_not_read = "race::viewer: the panel sheet was not read: ";

// The sheet's card texture into `cell.viewer.sheet_card`; a sheet that is not there, or not of the
// texture's size, leaves none (logged once: the panel then shows the status strip alone).
Status load_panel_sheet(gfx::GfxOwner& gfx, replay_v2::ReplayCell& cell);

}  // namespace zelk::race::viewer
