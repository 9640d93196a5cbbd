/*
 * Gives both ways of loading the stage map one pixel format: map_layout is called first, and its
 * result goes to empty_map and push_pixel, so background and tiles are packed alike.
 */
#include "race/level/stage_map/map_pixels.hpp"

#include "fatal/refuse.hpp"
#include "gfx/owner.hpp"

namespace zelk::race::game_map {

Result<MapLayout> map_layout(const gfx::GfxOwner& store, std::uint32_t map_kind) {
    if (map_kind == 0) return Error::bad_input(std::string(no_pixel_kind));
    const std::uint32_t kind = map_kind - gfx::texture_kind_base;
    if (map_kind < gfx::texture_kind_base || kind >= gfx::texture_kind_count)
        fatal::refuse("gfx::texture_upload::kind_index", "a texture kind's handle that names none");
    const gfx::TextureLayout& described = store.surface.texture_layouts[kind];
    return MapLayout{described.layout, described.bytes_per_pixel == 2 ? 2u : 4u};
}

// The low byte goes first: a packed 2-byte pixel 0xABCD is appended as CD, AB. Each call adds
// exactly bytes_per_pixel bytes, which the callers' block sizes count on.
void push_pixel(std::vector<std::uint8_t>& pixels, const MapLayout& layout, std::uint32_t colour) {
    const std::uint32_t pixel = gfx::pack_colour(layout.layout, colour | 0xFF000000u);
    for (std::uint32_t b = 0; b < layout.bytes_per_pixel; ++b) pixels.push_back(static_cast<std::uint8_t>(pixel >> (8 * b)));
}

StageMap empty_map(const MapLayout& layout) {
    StageMap map;
    map.background = gfx::pack_colour(layout.layout, 0xFF000000u);
    map.bytes_per_pixel = layout.bytes_per_pixel;
    return map;
}

}  // namespace zelk::race::game_map
