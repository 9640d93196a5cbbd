// Level-load step "loadgamemap": the stage map, made from the map picture and its 8-bit key when
// the map picture is there (only the tiles within three tiles of a drawn key pixel are kept), else
// read from the packed map file named after the map picture.
#pragma once

#include <string_view>

#include "race/level/stage_map/map_pixels.hpp"
#include "zelk/base/memory/stage_map.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::game_map {

inline constexpr std::string_view key_not_8bit = "Game mapkey file must be 8bit";
inline constexpr std::string_view key_past_sheet = "a map key read past its sheet";
inline constexpr std::uint32_t map_side = 2048;
inline constexpr std::uint32_t map_row_bytes = map_side * 4;
inline constexpr std::size_t map_picture_room = 0x1000FC0;
inline constexpr std::uint32_t map_picture_slot = 3;

// Marks (kind 1) every tile within three tiles of a tile of the key holding a non-zero byte; the
// key is one byte a pixel, rows of `pitch` bytes.
Status mark_key_tiles(std::span<const std::uint8_t> key, std::size_t pitch, StageMap& map);
// Fills each marked tile from the 32-bit map picture (rows of `pitch` bytes) in row order.
Status copy_key_tiles(std::span<const std::uint8_t> picture, std::size_t pitch, const MapLayout& layout,
                      StageMap& map);

// The map from the source pictures or the packed file. Neither file gives a map without tiles;
// a key that is not 8-bit is a Fatal error. The picture store's slot 3 and its size words are
// given back as they were.
Result<StageMap> load(Session& session, std::string_view map_path, std::string_view key_path,
                      gfx::GfxOwner& store, std::uint32_t map_kind);

// Tidy step "unload game map": the picture store's slot 3 freed, then the race's stage map
// dropped, so the map and overview read "no map tiles" until the next load.
void unload(Session& session, gfx::GfxOwner& store);

}  // namespace zelk::race::game_map
