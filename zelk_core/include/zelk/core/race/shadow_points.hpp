// The pruning of a car's thrown shadow points to a convex outline: the replay viewer's car
// shadows and the scene's both use it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::race::shadow {

inline constexpr std::string_view point_count_bad = "fewer than two shadow points or more than 0x40";
inline constexpr std::string_view records_short = "the shadow's records are too short";

// A thrown point: its place on the ground and what its ordering keeps.
struct ShadowPoint {
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t key = 0;    // the angle (f32 bits) until the sort key replaces it
    float distance = 0;
};

// Point 0 is copied behind the last point; then the first triple (a, b, c) of consecutive points
// whose (c.z - a.z)(b.x - a.x) - (c.x - a.x)(b.z - a.z) is 0 or more loses b, and the scan starts
// again, until none does or one point is left. The number of points kept.
Result<std::uint32_t> read_shadow_points(std::span<ShadowPoint> records, std::uint32_t point_count);

}  // namespace zelk::race::shadow
