// The stage map the race draws its map from: a grid of 128 x 128 tiles of 16 x 16 pixels (a
// 2,048 x 2,048 picture) of which only the tiles near the stage hold pixels, packed in the map's
// pixel layout (2 or 4 bytes a pixel) one tile after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk::race {

inline constexpr std::size_t map_tiles_across = 128;
inline constexpr std::size_t map_tile_count = map_tiles_across * map_tiles_across;
inline constexpr std::size_t map_tile_side = 16;
inline constexpr std::size_t map_tile_pixels = map_tile_side * map_tile_side;

enum class MapTileKind : std::uint64_t { Empty = 0, Marked = 1, Filled = 2 };

struct MapTile {
    MapTileKind kind = MapTileKind::Empty;
    std::uint64_t offset = 0;  // the tile's first byte in the pixel block
};

struct StageMap {
    std::vector<MapTile> tiles = std::vector<MapTile>(map_tile_count);  // row-major, 128 a row
    std::vector<std::uint8_t> pixels;
    std::uint32_t has_background = 1;
    std::uint32_t background = 0;  // opaque black in the map's pixel layout
    std::uint32_t tile_count = 0;  // filled tiles
    std::uint32_t bytes_per_pixel = 4;
};

}  // namespace zelk::race
