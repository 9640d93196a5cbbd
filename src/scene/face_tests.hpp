// The tests of an object's face before it is drawn: whether it turns away from the view (fan
// triangle by triangle, as the game's own arithmetic gives it) and its depth sort key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t illegal_point_code = 0x80600314;
inline constexpr std::string_view illegal_point = "illegal point num in object";
inline constexpr std::string_view key_refused = "no face, no records, or a count the key cannot be made for";
inline constexpr std::string_view face_too_many_vertices = "a face of too many vertices";
inline constexpr std::string_view no_wake_block = "no block for a face of kind 0x1C";
inline constexpr std::string_view wake_past_six = "a wake count past the six";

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

// The back-face test of the face of `count` vertices at byte address `address` of the objects'
// faces table, in its order: no points flag refuses; fewer than 3 vertices turn away before any of
// the face is read; then the face's point numbers (`numbers`, emptied first) and faces_away.
Result<bool> face_faces_away(PolygonWork& work, const PointTable& points, std::uint8_t points_flag,
                             const SharedTable& faces, std::uint32_t address, std::uint32_t count,
                             std::vector<std::uint32_t>& numbers, FaceTriangle& last);

// The point numbers of a face of `count` vertices at byte address `address` of the objects'
// faces table (counted from 1): the first word of each 16-byte vertex record after the face's
// 16-byte header. A count above 0x0FFFFFFF or a face ending past 32 bits is "a face of too many
// vertices"; a face past the table is "a read outside the objects' faces" (or the table's stored
// error when it is absent).
Result<std::vector<std::uint32_t>> face_point_numbers(const SharedTable& faces, std::uint32_t address, std::uint32_t count);

// The six wake counts of each of the race's eight cars (words 396 to 401 of its car block).
using CarWakeCounts = std::array<std::array<std::int32_t, 6>, 8>;

// Wake count `index` (1..6) of car `car`; none for another index.
std::optional<std::int32_t> car_wake_count(const CarWakeCounts& counts, std::uint32_t car, std::uint32_t index);

// Wake count `index` of the car at pointer place `place` (the car place record's, 0..7), whose
// word among the blocks store's car pointers must name a car block.
Result<std::int32_t> face_wake_count(std::uint32_t place, std::span<const std::uint32_t, 8> car_pointers,
                                     const CarWakeCounts& counts, std::uint32_t index);

}  // namespace zelk::scene
