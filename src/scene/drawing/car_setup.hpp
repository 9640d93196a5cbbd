// The pieces the frame drawing sets up around drawing one car: the car a view follows, the depth
// clear under a car, the pose turns and the light direction kept for the car's normal shading.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/core/race/axis_rotation.hpp"
#include "zelk/base/memory/pose_table.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline constexpr std::string_view view_past_four = "a view past the four";

// The race cell's view cars: views 0 and 1 follow their own car, views 2 and 3 the base plus
// their number.
struct ViewCarWords {
    std::array<std::uint32_t, 2> cars{};
    std::uint32_t base = 0;
};
Result<std::uint32_t> view_car(const ViewCarWords& race_cell, std::uint32_t view);

// The plain slot's depth-clear rectangle: two words, each x in its low and y in its high 16 bits
// (signed), the top-left corner then the bottom-right.
struct CarDepthClear {
    bool clear_switch = false;  // the frame's
    bool keeps_depth = false;   // the frame keeps its depth: nothing is noted
    std::array<std::uint32_t, 2> rectangle{};
};
using NoteClear = std::function<void(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)>;
// With the clear switch on, the rectangle goes into the polygon header and, unless the frame
// keeps its depth, a clear of it is noted.
void clear_car_depth(const CarDepthClear& clear, PolygonWork& header, const NoteClear& note);

using PoseEntry = session::PoseEntry;
inline constexpr std::uint32_t pose_entries = session::pose_entry_count;
// P: the first-axis turn, then the third-axis turn, of entry min(max(index, 0), 51); an empty
// table gives no turn.
x87::Matrix4 pose_turns(std::span<const PoseEntry> table, std::int32_t index, const race::AngleUnit& unit);

// The light direction: each light angle's low byte a names sine entry (-a & 0xFF) x 16 and its
// cosine 1,024 entries on; the turn about the first axis by the first, then about the second
// axis by the second, then the car's rotation, carry the unit depth vector (0, 0, 1).
std::array<float, 3> set_light_direction(std::span<const float> sine_table, const std::array<std::int32_t, 2>& angles,
                                         const x87::Matrix4& car_rotation);

}  // namespace zelk::scene
