// The game's sine table inside the EngineTables block and the point rotations built on it.
// The functions read a view of the block's payload: a scene worker's plain copy, or the live
// block held under a read borrow by the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/owner_cell.hpp"

namespace zelk::engine_tables {

inline constexpr std::size_t payload_size = 163952;
inline constexpr std::size_t sine_table_offset = 139264;
// A turn is 4,096 entries; entry i + 1,024 is the cosine of entry i's angle.
inline constexpr std::uint32_t sine_entries = 5120;
inline constexpr std::uint32_t cosine_offset = 1024;
static_assert(sine_table_offset + 4 * sine_entries <= payload_size);

using Payload = std::span<const std::uint8_t, payload_size>;
static_assert(blocks::EngineTables::size == payload_size);

// Where the block is read: the live cell (under a read borrow, built on first use) or a scene
// worker's plain copy.
using Place = BlockPlace<blocks::EngineTables>;

// Runs read(Payload) on the place's bytes.
template <typename F>
decltype(auto) with_payload(const Place& place, F&& read) {
    return place.with(
        [&](ImageCRef<payload_size> image) { return read(Payload(image.data(), payload_size)); });
}

// Entry `index` (0 .. 5,119) of the sine table.
float sine_entry(Payload tables, std::uint32_t index);
float sine_entry(const Place& place, std::uint32_t index);

// Turns point (x, y) by the nearest table step of `angle` (a full turn is 2^32) and returns the
// entry index used.
std::uint32_t rotate_point(Payload tables, float point[2], std::uint32_t angle);
std::uint32_t rotate_point(const Place& place, float point[2], std::uint32_t angle);

// Turn the point (c, a): {rotated second as i32, b, rotated first as i32, entry index}.
std::array<std::int32_t, 4> rotate_to_ints(Payload tables, std::int32_t a, std::int32_t b, std::int32_t c,
                                           std::uint32_t angle);
// Turn the point (c, a): {rotated first as i32, rotated second as i32, entry index}.
std::array<std::int32_t, 3> rotate_to_int_pair(Payload tables, std::int32_t a, std::int32_t ignored,
                                               std::int32_t c, std::uint32_t angle);
std::array<std::int32_t, 4> rotate_to_ints(const Place& place, std::int32_t a, std::int32_t b, std::int32_t c,
                                           std::uint32_t angle);
std::array<std::int32_t, 3> rotate_to_int_pair(const Place& place, std::int32_t a, std::int32_t ignored,
                                               std::int32_t c, std::uint32_t angle);

}  // namespace zelk::engine_tables

namespace zelk::session {

// The angle record's three u32 angles A, B, C with its matrix.
struct AngleRecord {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    x87::Matrix4 matrix;
};

// held = Z(C) composed with X(B) (built in held's own matrix), then the record's matrix = held
// composed with Y(A). The caller holds the write borrow of the held record.
void rotation_of(engine_tables::Payload tables, x87::Matrix4& held, AngleRecord& angles);
void rotation_of(const engine_tables::Place& place, x87::Matrix4& held, AngleRecord& angles);

}  // namespace zelk::session
