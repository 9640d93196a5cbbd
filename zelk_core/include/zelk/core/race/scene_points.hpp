// Scene points: the corners of the course, its objects and the cars, three signed 32-bit
// coordinates each, read by point number as the game addressed them: point n lies at the 32-bit
// address 0xD2000000 + 12n (wrapping), in the course's scene-point table or, from a drawing's
// start offset on, in that drawing's private copy of the points. The last 12 bytes before the
// points are the course records' last bytes; every other address outside is refused in plain
// words with a line in zelk.log.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::race::scene_points {

inline constexpr std::uint32_t points_address = 0xD2000000u;
inline constexpr std::uint32_t region_room = 0x2E000000u;
inline constexpr std::string_view outside_points = "a read outside the scene points";
inline constexpr std::string_view before_points = "a read before the scene points";

// A drawing's private copy of the points region from `start` on; byte i stands for region
// offset start + i and, until written, equals the table's byte there.
struct PointOverlay {
    static constexpr std::uint64_t no_copy = std::numeric_limits<std::uint64_t>::max();
    session::BorrowFlag flag = 0;
    std::vector<std::uint8_t> bytes;
    std::uint64_t start = no_copy;
};

using Point = std::array<std::int32_t, 3>;

// Point n (any 32-bit number). The caller label goes into the refusal's log line only.
Result<Point> point_at(const CourseTables& tables, PointOverlay& overlay, std::uint32_t n, std::string_view caller);

// Coordinate 0..2 (x, y, z) of point n, read alone.
Result<std::int32_t> coordinate_at(const CourseTables& tables, PointOverlay& overlay, std::uint32_t n,
                                   std::uint32_t coordinate, std::string_view caller);

// The bytes at an emulated address.
Status read_at(const CourseTables& tables, PointOverlay& overlay, std::uint32_t address, std::span<std::uint8_t> out,
               std::string_view caller);

// The bytes at a region offset: done, outside the table, or the table's absent error.
enum class RegionRead { Done, Outside };
Result<RegionRead> read_region(const CourseTables& tables, PointOverlay& overlay, std::uint64_t offset,
                               std::span<std::uint8_t> out);

// A new buffer of count bytes at the address; before the points only the 12 bytes right before
// them can be read.
Result<std::vector<std::uint8_t>> read_into_buffer(const CourseTables& tables, PointOverlay& overlay,
                                                   std::uint32_t address, std::uint32_t count,
                                                   std::string_view caller);

// Logs the refusal ("scene points: {text} of {count} bytes at {address}; the points at
// 0xd2000000, {length} bytes; from {caller}") and gives it as an error.
Error refuse(const CourseTables& tables, std::string_view text, std::uint32_t address, std::size_t count,
             std::string_view caller);

}  // namespace zelk::race::scene_points
