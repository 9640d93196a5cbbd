/*
 * Ties a race frame to the scene's texture slots, which must outlive the frame's pointer to them.
 */
#include "drive/owned_hud.hpp"

#include "race/views/strip_rows.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::drive {

void join_hud(RaceFrame& frame, Owners& owners) {
    const scene::TextureSlots& slots = owners.scene->texture_slots;
    // Copied by value, so later changes to card_places reach the HUD only through another join.
    frame.owner->hud.kind_first_slots.assign(slots.card_places.begin(), slots.card_places.end());
    race::place_strip_rows(frame.owner->hud.strips.table);
    frame.textures.slots = &owners.scene->texture_slots;
}

}  // namespace zelk::drive
