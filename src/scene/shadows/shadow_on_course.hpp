// A car's shadow outline laid on the course faces of one course record: each face's two
// triangles near the car cut the outline down to the part over them (seen from above), its
// corners are lifted onto the ground, and what is left is drawn as a multiplying polygon of the
// shadow texture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "scene/drawing/polygon_path.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::car_shadow {

inline constexpr std::string_view list_past_40 = "a shadow list past 0x40";
inline constexpr std::string_view entry_past_80 = "a polygon work entry past 0x80";
inline constexpr std::string_view outside_faces = "a read outside the course faces or records";
inline constexpr std::int32_t near_reach = 0x100000;

using ScenePoint = std::array<std::int32_t, 3>;

// What laying the shadow works with: the view's polygon path, the hull (vertex entries 0..n - 1,
// scene points base + 16 + i), the car's place, and the scene points, the ground and the course.
struct ShadowLay {
    scene::PolygonPath& path;
    const CourseTables& course;
    std::uint32_t hull_count = 0;
    std::uint32_t base = 0;
    std::int32_t height_offset = 0;
    std::int32_t car_x = 0, car_z = 0;
    std::function<Result<ScenePoint>(std::uint32_t point)> point{};
    std::function<Status(std::uint32_t point, const ScenePoint& place)> write_point{};
    std::function<Result<std::int32_t>(std::int32_t x, std::int32_t z)> ground_height{};
    std::uint32_t current_face = 0;  // the face being laid on
};

// The first vertex entry and scene point the clipping's corners take: after the hull, 32 and
// base + 48 at the least.
std::uint32_t first_clip_entry(std::uint32_t hull_count);

// Whether a triangle corner lies near the car: the first corner more than 0x100000 off in x ends
// the walk not near, the first within it in x and less than it in z ends it near.
Result<bool> corner_near_car(const ShadowLay& lay, const std::array<std::uint32_t, 3>& corners);

// Lays the outline on the faces of course record `record`.
Status lay_on_record(ShadowLay& lay, std::uint32_t record);

}  // namespace zelk::car_shadow
