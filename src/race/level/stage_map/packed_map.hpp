// The packed stage map file (magic "SQSM", version 0x50000): a 16-byte head with the tile count,
// 16,384 tile words (0 empty, k the k-th stored tile) and the stored tiles' pixels, 256 a tile,
// 3 bytes a pixel (the low three bytes of a little-endian colour).
#pragma once

#include <string>
#include <string_view>

#include "race/level/stage_map/map_pixels.hpp"

namespace zelk::race::game_map {

inline constexpr std::string_view packed_count_refused = "a packed map of no tiles or more than 0xFFFF";
inline constexpr std::string_view packed_short_read = "a packed map's short read, not whole pixels";
inline constexpr std::uint32_t packed_version = 0x50000;
inline constexpr std::size_t packed_head_size = 16;
inline constexpr std::size_t packed_words_size = 2 * map_tile_count;
inline constexpr std::uint32_t tiles_a_read = 64;

// The packed file's name made from the map picture's path: its ".pcx" ending becomes ".sq" and
// its first six characters "files\" (srcmaps\map01.pcx gives files\maps\map01.sq).
std::string packed_map_path(std::string_view map_path);

// A file that cannot be opened, a head that cannot be read, or a wrong magic or version give a
// map without tiles; a read that fails amid the pixels keeps the map as read so far.
Result<StageMap> read_packed(std::string_view path, const gfx::GfxOwner& store, std::uint32_t map_kind);

}  // namespace zelk::race::game_map
