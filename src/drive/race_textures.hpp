// The race frame's texture record filled from its homes as a race starts: the graphics owner's
// texture pool, the level records the level load kept, the map mode of the race settings,
// the scene's textures and slots by kind (view maps, further players' maps, name plates, mirror,
// mud), the mirror picture's pool texture, the lexicon texts and the game font's typeface.
#pragma once

#include <cstdint>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "hud/frame/frame_owner.hpp"
#include "owners/owners.hpp"

namespace zelk::drive {

// The scene's kinds the frame's textures come from.
namespace texture_kinds {
inline constexpr std::size_t plates = 196;      // 196, 197: the first and second views' name plates
inline constexpr std::size_t view_maps = 198;   // 198 + v: view v's map (v 0, 1)
inline constexpr std::size_t mirror = 200;
inline constexpr std::size_t further_maps = 1009;  // 1,009, 1,010: the third and fourth players' maps
inline constexpr std::size_t mud = 256;            // 256 .. 259: the four mud textures
inline constexpr std::size_t countdown = 220;      // 220, 221: the first and second views' countdown icons
inline constexpr std::size_t panel_pieces[] = {view_maps, view_maps + 1, plates, plates + 1, countdown, countdown + 1};
}  // namespace texture_kinds

// Fills `textures` from the owners, the level's records in the Session (`level` false: no maps and
// no mud) and the texts
// the plates are drawn from (none: no plates). A step whose textures the catalogue did not make
// is left off rather than handed a texture of none.
void fill_frame_textures(race::FrameTextures& textures, Owners& owners, bool level,
                         const string_table::TextContext* texts);

// The pool slots the fans resolve texture numbers into, from the catalogue's maps: a kind's slot
// to its card place, a picture number (a course face's or an object face's texture) to the card
// place that shows it, and the count of card places in use.
void fill_course_textures(draw_calls::fans::TextureTables& tables, const scene::TextureSlots& slots);

}  // namespace zelk::drive
