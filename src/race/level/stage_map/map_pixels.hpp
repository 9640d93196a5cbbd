// The stage map's pixel layout, taken from the map's texture kind in the picture store, and the packing
// of 32-bit colours (made opaque) into the map's 2- or 4-byte pixels.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/stage_map.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race::game_map {

inline constexpr std::string_view no_pixel_kind = "the map's pixel kind has no description";
inline constexpr std::string_view pixels_past_block = "the map's tile pixels past their block";

struct MapLayout {
    gfx::PixelLayout layout;
    std::uint32_t bytes_per_pixel = 4;  // 2, else 4
};

// The layout of the store's texture kind `map_kind` (0xCC000000 | n): "the map's pixel kind has
// no description" for 0; a kind past 4 ends the program through the refusal path.
Result<MapLayout> map_layout(const gfx::GfxOwner& store, std::uint32_t map_kind);

// Appends the colour, top byte set, packed in the layout (race::game_map::push_pixel).
void push_pixel(std::vector<std::uint8_t>& pixels, const MapLayout& layout, std::uint32_t colour);

// An empty map in the layout: no tiles, opaque black as its background.
StageMap empty_map(const MapLayout& layout);

}  // namespace zelk::race::game_map
