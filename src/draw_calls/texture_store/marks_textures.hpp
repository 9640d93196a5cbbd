// The two textures of the texture store that the marks write at every level load: the ground
// mask texture and the stage surface texture. Each is a system pool texture (below 320) shown
// through a card place (below 0x400) of the wanted table, whose entry -1 makes the store upload
// the texture again.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::draw_calls::texture_store {

// The texture slots of the scene's catalogue that hold them (both 256 x 256 at the largest size).
inline constexpr std::uint32_t mask_texture_slot = 211;
inline constexpr std::uint32_t surface_texture_slot = 212;

struct MarksTextures {
    std::uint32_t mask = 320, surface = 320;                // pool textures; 320 or more: none
    std::uint32_t mask_wanted = 0x400, surface_wanted = 0x400;  // wanted-table indices
    std::span<std::int32_t> wanted;                         // by card place: the picture shown, -1 reload
};

// The two textures' places in the scene's texture slots (a place of -1: past the pool).
inline MarksTextures marks_textures_of(scene::TextureSlots& slots) {
    const auto place = [](std::int32_t p) { return static_cast<std::uint32_t>(p); };
    MarksTextures textures;
    textures.mask = place(slots.system_places[mask_texture_slot]);
    textures.surface = place(slots.system_places[surface_texture_slot]);
    textures.mask_wanted = place(slots.card_places[mask_texture_slot]);
    textures.surface_wanted = place(slots.card_places[surface_texture_slot]);
    textures.wanted = slots.loaded;
    return textures;
}

}  // namespace zelk::draw_calls::texture_store
