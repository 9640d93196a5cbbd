// The race's skid marks drawn into a view: every link of the skid block joins a sample to the one
// before it, and each link is one flat quad of the two samples' side points, fogged, clipped at
// the depths and the view's edges and fanned with depth writes off. A chain of links reuses the
// previous quad's points instead of reading and turning them again.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "scene/drawing/polygon_path.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::scene::workers {

inline constexpr std::string_view skid_link_past = "a skid link past the links' table";
inline constexpr std::string_view skid_point_past = "a skidmark point past the table";
inline constexpr std::size_t skid_block_size = 32796;
inline constexpr std::uint32_t skid_links = 1024, skid_points = 2048;
inline constexpr std::uint32_t skid_texture = 192;

// The view's player bits: every bit in game modes 0 and 2; else bit (view byte, the race's own
// value when it is 4, only its bit 0 below three players).
std::uint32_t view_player_mask(std::uint32_t game_mode, std::uint32_t view_byte, std::uint32_t race_view,
                               bool three_players);

// The view the marks are drawn in.
struct SkidView {
    PolygonPath& path;
    x87::Matrix4 view_matrix;
    float near_depth = 4096.0f;
    bool flat = false;               // the flat-screen projection
    std::int32_t screen_distance = 0;
    std::uint32_t mask = 0xFFFFFFFF;
    bool skids_off = false;          // the scene's skid switch byte
    std::uint32_t points_read = 0;   // skid points read and turned, for the view's counters
};

// Loads skid point n of the block into quad vertex `vertex` (8,193..8,196).
Status skid_point(std::span<const std::uint8_t, skid_block_size> block, SkidView& view, std::uint32_t n,
                  std::uint32_t vertex);

Status draw_skid_marks(std::span<const std::uint8_t, skid_block_size> block, SkidView& view);

}  // namespace zelk::scene::workers
