// A car's shadow outline in one view: its shadow corners turned with the car, thrown along the
// light down to the ground under it, ordered by their angle about the car from the farthest, and
// pruned to a convex outline; the outline then becomes scratch scene points and vertex entries
// whose texture coordinates go once round a round shadow texture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/core/race/shadow_points.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::car_shadow {

inline constexpr std::string_view corners_bad = "no shadow corners or more than 0x40";
inline constexpr std::string_view points_bad = "no shadow points or more than 0x40";
inline constexpr std::string_view hull_bad = "a shadow hull of no points or more than 0x40";
inline constexpr std::string_view shadow_point_bad = "a shadow point";
inline constexpr std::string_view hull_past_list = "a shadow hull past the shadow list";
inline constexpr std::uint32_t shadow_texture = 195;
inline constexpr std::uint32_t hull_point_offset = 16;  // hull point i is scene point base + 16 + i

// The car as its shadow reads it.
struct ShadowCar {
    std::int32_t x = 0, z = 0;
    std::uint32_t corner_count = 0;
    std::array<float, 64> corner_x{}, corner_y{}, corner_z{};
    x87::Matrix4 matrix;
};

// The light and the view constants the throw reads.
struct ShadowLight {
    std::int32_t elevation = 0;  // 256ths of a turn; 16 or less throws as 16
    std::int32_t heading = 0;
    float height_offset = 0;     // k, the car-height offset of the physics record
    float scale = 1;             // s, the view constants' fixed-point scale
    float angle_floor = 0;
};

// The outline and what its building leaves.
struct ShadowHull {
    std::int32_t ground = 0;
    float light_x = 0, light_z = 0;
    float farthest = -1.0f;
    std::uint32_t farthest_index = 0;
    float pivot = 0;
    std::vector<race::shadow::ShadowPoint> points;  // the hull once built
};

// f32 sqrt(x^2 + z^2), each step rounded in the thread's mode.
float plane_length(float x, float z);

// Builds the outline; fewer than three corners or hull points leave it empty without an error.
// `ground` gives the ground height under (x, z).
Status build_shadow_hull(const ShadowCar& car, const ShadowLight& light,
                         const std::function<Result<std::int32_t>(std::int32_t x, std::int32_t z)>& ground,
                         ShadowHull& hull);

// Hull point i as scene point base + 16 + i (through `write_point`) and as vertex entry i: its
// point number, colour 0xFFFFFF, alpha byte darkness >> 1 and its second-layer texture corner.
Status write_hull_points(const ShadowHull& hull, std::uint32_t base, std::uint32_t darkness,
                         const std::function<Status(std::uint32_t point, const std::array<std::int32_t, 3>& place)>& write_point,
                         scene::PointTable& entries);

}  // namespace zelk::car_shadow
