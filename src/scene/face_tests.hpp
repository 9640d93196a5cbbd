// The tests of an object's face before it is drawn: whether it turns away from the view (fan
// triangle by triangle, as the game's own arithmetic gives it) and its depth sort key.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t illegal_point_code = 0x80600314;
inline constexpr std::string_view illegal_point = "illegal point num in object";
inline constexpr std::string_view key_refused = "no face, no records, or a count the key cannot be made for";

// The last triangle examined: its points, its edges in the order e1x, e2x, e1y, e2y, e1z, e2z,
// and its normal (kept for the face's later drawing steps).
struct FaceTriangle {
    std::array<std::array<float, 3>, 3> points{};
    std::array<float, 6> edges{};
    std::array<float, 3> normal{};
};

// Whether the face of these object point numbers turns away: fewer than 3 points do; otherwise
// the first fan triangle whose s = P0 . n is not greater than 0 is seen (a NaN turns away).
Result<bool> faces_away(PolygonWork& work, const PointTable& points, std::uint8_t points_flag, std::span<const std::uint32_t> numbers,
                        FaceTriangle& last);

// The depth sort key: the f32 sum of the points' depths times the count factor of the work's
// vertex count, as an integer in the rounding mode; kept in the work.
Result<std::int32_t> face_sort_key(PolygonWork& work, const PointTable& points, std::uint8_t points_flag,
                                   const std::array<float, 256>& count_factors, std::span<const std::uint32_t> numbers,
                                   std::uint32_t count);

}  // namespace zelk::scene
