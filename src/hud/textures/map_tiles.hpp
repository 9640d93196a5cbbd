// A view car's map texture: a window of 8 x 8 tiles of the stage map (128 x 128 texels) that
// follows the car. The window moves when the car nears its edge; the tiles under it are copied
// into the texture, blank outside the grid and where a tile is empty.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/stage_map.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race {

inline constexpr std::string_view no_map_tiles = "no map tiles";
inline constexpr std::string_view null_surface = "a null surface";
inline constexpr std::string_view tile_past_table = "a map tile past the table";
inline constexpr std::string_view tile_never_filled = "a map tile marked but never filled";
inline constexpr std::string_view tile_pixels_past = "a map tile's pixels past their block";
inline constexpr std::string_view map_texture_row = "a map texture's row";
inline constexpr std::int32_t window_tiles = 8;

struct MapWindow {
    std::int32_t u = 0, v = 0;  // the window's top-left corner in map texels, multiples of 16
    friend bool operator==(const MapWindow&, const MapWindow&) = default;
};

// Whether the car at map texel (px, py) lies 52..75 texels from the window's corner both ways.
bool window_holds(const MapWindow& window, std::int32_t px, std::int32_t py);
// The window that puts the car 56..71 texels from its corner.
MapWindow window_around(std::int32_t px, std::int32_t py);
// Twice the car's distance (16.16 map position) from the window's corner less 96 texels, 16.16.
std::array<std::int32_t, 2> map_draw_offsets(std::int32_t x, std::int32_t y, const MapWindow& window);

// Fills pool texture `texture` with the 8 x 8 tiles from tile (column, row): a texture without a
// picture is left alone. Empty tiles and tiles outside the grid take the stage map's blank colour;
// without a stage map only a window wholly outside the grid can be drawn. The texture's lock is
// given back on every way out.
Status blit_map_tiles(const std::optional<StageMap>& tiles, gfx::GfxOwner& store, std::uint32_t texture,
                      std::int32_t column, std::int32_t row);

}  // namespace zelk::race
