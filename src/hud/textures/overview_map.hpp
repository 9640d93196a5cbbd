// The overview of the whole stage for a three-player screen's free quarter: a square of 128 x 128
// cells laid over the part of the stage map that holds filled tiles, each cell the average colour
// of the map texels under it (blank texels left out).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hud/frame/frame_owner.hpp"
#include "hud/overlay/hud_parts.hpp"
#include "zelk/base/memory/frame_cells.hpp"
#include "zelk/base/memory/stage_map.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::race {

inline constexpr std::uint32_t tile_texels = 16, overview_cells = 128;

// The stage map as the overview reads it: its tile records (row by row, 128 a row; only filled
// tiles count), its pixel block, its texel size (2 or 4 bytes), the blank colour and the map's
// pixel layout.
struct MapTiles {
    std::span<const MapTile> records;
    std::span<const std::uint8_t> pixels;
    std::uint32_t texel_size = 4;  // 2 or 4 bytes
    std::uint32_t blank = 0;
    gfx::PixelLayout layout;
};

struct OverviewCell {
    bool filled = false;
    std::uint32_t colour = 0;  // 0x00RRGGBB
};
struct Overview {
    std::vector<OverviewCell> cells;  // 128 rows of 128
    float origin_x = 0, origin_y = 0;
    float cell_size = 0;  // in map texels
};

// The overview of the filled tiles, or none when no tile is filled.
std::optional<Overview> overview_map(const MapTiles& tiles);

// The built overview kept for the overlay pass: under the picture's lock its cells replace the
// old ones (none: the list is dropped and the cell size is 0); the HUD values take its origin and
// cell size, and it is shown when the cell size is above 0.
void keep_overview(const std::optional<Overview>& overview, hud::MapPicture& picture, HudStateRecord& state);

inline constexpr std::string_view overview_car_block = "an overview map's car without its block";
inline constexpr std::string_view map_kind_undescribed = "the map's pixel kind has no description";

// The overview of a three-player screen's free quarter: the three players' cars placed on the map
// every time, the overview built from the stage map the first time in a stage (a stage map
// without filled tiles is not tried again); shown when its cell size is above 0.
Status draw_overview_map(Session& session, FrameContext& context);

}  // namespace zelk::race
