// The polygon path's point steps: a vertex's point index (course points projected once into the
// slot of their low 12 bits, object points filled by object drawing), the count of vertices
// outside the depth range, and each vertex's fog byte from the view's fog table.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/course_points.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t object_point_code = 0x80600902;
inline constexpr std::uint32_t course_point_code = 0x80600903;
inline constexpr std::string_view object_point_high = "OBJPNTROT : point eax is too high";
inline constexpr std::string_view course_point_high = "CRSPNTROT : point eax is too high";

// What the point steps read of the scene.
struct PointScene {
    std::uint8_t points_flag = 1;  // 0: the scene has no point records
    bool has_scene_points = true;
    std::uint32_t object_points = 0, course_points = 0;
    // Projects a course point into its slot (the record's key among what it writes).
    course::ProjectPoint project;
};

// The point index of a vertex's point number, projecting a course point whose slot holds
// another; refused with the game's codes past the object or course point counts.
Result<std::uint32_t> point_index(PointTable& points, const PointScene& scene, std::int32_t number);

// The depth of a point index; the quad vertices only where `quads` is set.
Result<float> index_depth(const PointTable& points, const PolygonWork& work, std::uint32_t index, bool quads);

// Entries are vertex entry numbers. Writes each entry's point index and the work's outside count: depths under 4,096.0, NaN, or
// (with the depth cut on) at or beyond the far depth count as outside.
Status polygon_point_indexes(PointTable& points, PolygonWork& work, std::span<const std::uint32_t> entries,
                             const PointScene& scene, float far_depth);

// The view's fog levels as the fog steps read them.
struct FogLevels {
    const std::uint8_t* levels = nullptr;  // 4,096 bytes
    std::uint32_t length = 0;
    std::uint32_t end_value = 0;
};

// 255 less the fog table's byte at depth >> 13 (clamped to length - 1), or less the fixed value.
std::uint32_t point_fog(const PointTable& points, const PolygonWork& work, std::uint32_t index,
                        const FogLevels& fog, bool fixed, std::uint32_t fixed_value);

// Every entry's fog byte; drawing mode 4 takes the table's end value for all.
Status fog_vertices(PointTable& points, const PolygonWork& work, std::span<const std::uint32_t> entries,
                    const FogLevels& fog, std::uint32_t drawing_mode);

}  // namespace zelk::scene
