// The card side of the scene's textures: which system place each card place should show, the
// uploads of those that changed, and emptying the catalogue between the front end and a race.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::scene {

// Holds each wanted system place that changed on its card place; the card place count.
Result<std::uint32_t> load_texture(TextureSlots& slots, gfx::GfxOwner& store);

// The whole reload, traced "reload video plates - start" … "- finis": the wanted and loaded
// tables made afresh from the catalogue, the pictures' card places, the uploads.
Status reload_video_plates(TextureSlots& slots, gfx::GfxOwner& store);

// The texture store's textures released, the scene's texture word cleared and the catalogue emptied.
void release_all_textures(TextureSlots& slots, gfx::GfxOwner& store);

}  // namespace zelk::scene
