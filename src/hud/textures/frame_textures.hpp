// The race frame's texture step: it brings up to date the textures the game paints during a race
// and draws the per-car panel. Of its work this holds the view cars' maps, the overview, the mud, the
// view cars' check and the panel; the piece reloads and the mirror's picture come with the texture
// store's painting.
#pragma once

#include <array>
#include <cstdint>

#include "hud/frame/frame_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::string_view view_without_block = "a view without its car block";

// Whether a panel piece changed and its texture slot: kind 0 the view car's map (redrawn this
// frame), 1 its name plate (a repaint asked for), 2 its countdown icon; view 0 or 1.
struct PanelPiece {
    bool changed = false;
    std::int32_t slot = -1;
};
PanelPiece panel_piece_changed(Session& session, const FrameContext& context, std::array<std::uint32_t, 2> cars,
                               std::uint32_t kind, std::uint32_t view);

// The draw-distance level's values: the course preferences' level word, held to 0..4, picks
// entry k of the six level tables for the grid reach (at least 1), the fog end, start, low and
// high and the nearer distance.
void take_level_values(Session& session);

// The marked texture slots reloaded: every marked slot's loaded texture none, the kinds' slot
// map rebuilt, the countdown icons' textures chosen by their digits, the pictures' card places
// and the scene's load of every slot whose wanted texture is not the one loaded. Nothing while
// no texture is on the card.
Status reload_marked_slots(Session& session, FrameTextures& textures);

Status throw_mud_texels(Session& session, FrameContext& context, blend::BlendList& list);

}  // namespace zelk::race
