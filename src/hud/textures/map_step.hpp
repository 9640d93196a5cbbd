// The map step of the frame's textures: each view car's map position from its place on the course,
// its map window moved when the car nears the window's edge, and the window's tiles copied into
// the view's map texture when the window moved or the view last showed another window; then the
// offsets the map disc is drawn with. The third and fourth players of a split screen get the same
// into their own map textures, whose slots are marked for reload.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "hud/frame/frame_owner.hpp"
#include "hud/textures/map_tiles.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::string_view no_faces_or_points = "no course faces or points";
inline constexpr std::string_view view_car_block = "a view car's block";
inline constexpr std::string_view further_car_block = "a further player's car block";
inline constexpr std::string_view further_map_not_made = "a further player's map texture was not made";
inline constexpr std::string_view slot_past_3ff = "a texture slot past 0x3FF";

// A car block's map fields.
namespace map_car {
inline constexpr std::size_t course_record = 128, x = 216, z = 224;
inline constexpr std::size_t window_u = 2076, window_v = 2080, map_x = 2084, map_y = 2088;
inline constexpr std::size_t offset_x = 2092, offset_y = 2096, redrawn = 3390;
}  // namespace map_car

// The map position (16.16 map texels) of a car on course record word `record` at (x, z): the
// record's map origin plus the car's distance from its face's first point, 96 texels a 1,000
// units. A record past the map tables is fatal.
Result<std::array<std::int32_t, 2>> map_scroll(Session& session, std::uint32_t record, std::int32_t x, std::int32_t z);

// The view cars' maps (positions 0 and, with more than one view, 1), then the further players'.
Status frame_maps(Session& session, FrameContext& context);

}  // namespace zelk::race
