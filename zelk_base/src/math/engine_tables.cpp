// The sine table reader, the point rotations and the rotation matrix of three angles.
#include "zelk/base/math/engine_tables.hpp"

#include <bit>
#include <cmath>
#include <cstring>

#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::engine_tables {

namespace {

// An f32 to i32 with ties to even whatever the mode; 0x80000000 for NaN and values outside
// [-2^31, 2^31).
std::int32_t to_i32_nearest(float f) {
    double x = f;
    if (std::isnan(x) || x < -0x1p31 || x >= 0x1p31) return INT32_MIN;
    // Adding 2^52 leaves no room for fraction bits, so the sum rounds to a whole number and the
    // subtraction uncovers it: 2.5 gives 2 and 3.5 gives 4. Working on the magnitude and copying
    // the sign back treats negative values alike.
    double r = std::fabs(x) < 0x1p52 ? std::copysign((std::fabs(x) + 0x1p52) - 0x1p52, x) : x;
    if (r >= 0x1p31) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

}  // namespace

float sine_entry(Payload tables, std::uint32_t index) {
    // An index past the end panics instead of reading on; the cosine lookups rely on this check
    // too, as they add cosine_offset to their index.
    if (index >= sine_entries) panic("a sine entry past the table");
    std::uint32_t bits = 0;
    const std::uint8_t* at = tables.data() + sine_table_offset + 4 * static_cast<std::size_t>(index);
    // The entry is stored lowest byte first; building it from byte 3 down gives the same bits on
    // any host.
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | at[i];
    return std::bit_cast<float>(bits);
}

std::uint32_t rotate_point(Payload tables, float point[2], std::uint32_t angle) {
    using x87::Value;
    // The top twelve bits choose the entry, after half a step is added to round to the nearest:
    // 0x00180000, one and a half steps, gives 2. The sum wraps, so angles from 0xFFF80000 up give
    // entry 0.
    std::uint32_t i = (angle + 0x80000u) >> 20;
    Value s = sine_entry(tables, i), c = sine_entry(tables, i + cosine_offset);
    // Both coordinates are copied first, because point[0] is overwritten before the second line
    // needs the old x.
    Value x = point[0], y = point[1];
    point[0] = (x * c - y * s).f32();
    point[1] = (y * c + x * s).f32();
    return i;
}

std::array<std::int32_t, 4> rotate_to_ints(Payload tables, std::int32_t a, std::int32_t b, std::int32_t c,
                                           std::uint32_t angle) {
    // c is the first coordinate and a the second, so the results are read back crosswise to return
    // a, b, c and then the table index. b is not rotated but still goes through f32, which drops
    // low bits of large values: 16777217 returns as 16777216.
    float point[2] = {static_cast<float>(c), static_cast<float>(a)};
    std::uint32_t i = rotate_point(tables, point, angle);
    return {to_i32_nearest(point[1]), to_i32_nearest(static_cast<float>(b)), to_i32_nearest(point[0]),
            static_cast<std::int32_t>(i)};
}

std::array<std::int32_t, 3> rotate_to_int_pair(Payload tables, std::int32_t a, std::int32_t, std::int32_t c,
                                               std::uint32_t angle) {
    float point[2] = {static_cast<float>(c), static_cast<float>(a)};
    std::uint32_t i = rotate_point(tables, point, angle);
    // Here the turned c comes first and the turned a second, the reverse of their order in
    // rotate_to_ints.
    return {to_i32_nearest(point[0]), to_i32_nearest(point[1]), static_cast<std::int32_t>(i)};
}

float sine_entry(const Place& place, std::uint32_t index) {
    return with_payload(place, [&](Payload tables) { return sine_entry(tables, index); });
}

std::uint32_t rotate_point(const Place& place, float point[2], std::uint32_t angle) {
    // The whole rotation runs inside one with_payload call, so the sine and the cosine come from
    // the same payload.
    return with_payload(place, [&](Payload tables) { return rotate_point(tables, point, angle); });
}

std::array<std::int32_t, 4> rotate_to_ints(const Place& place, std::int32_t a, std::int32_t b, std::int32_t c,
                                           std::uint32_t angle) {
    return with_payload(place, [&](Payload tables) { return rotate_to_ints(tables, a, b, c, angle); });
}

std::array<std::int32_t, 3> rotate_to_int_pair(const Place& place, std::int32_t a, std::int32_t ignored,
                                               std::int32_t c, std::uint32_t angle) {
    return with_payload(place,
                        [&](Payload tables) { return rotate_to_int_pair(tables, a, ignored, c, angle); });
}

}  // namespace zelk::engine_tables

namespace zelk::session {

namespace {

struct SineCosine {
    float s;
    float c;
};

SineCosine entries_of(engine_tables::Payload tables, std::uint32_t angle) {
    // Cuts the angle down to its entry where rotate_point rounds: 0x00180000 gives 1 here and 2
    // there. Sharing one index rule between them would change results.
    std::uint32_t i = angle >> 20;
    return {engine_tables::sine_entry(tables, i),
            engine_tables::sine_entry(tables, i + engine_tables::cosine_offset)};
}

x87::Matrix4 rows(std::array<float, 16> cells) {
    return x87::Matrix4{cells};
}

}  // namespace

void rotation_of(engine_tables::Payload tables, x87::Matrix4& held, AngleRecord& angles) {
    auto [sb, cb] = entries_of(tables, angles.b);
    auto [sa, ca] = entries_of(tables, angles.a);
    auto [sc, cc] = entries_of(tables, angles.c);
    x87::Matrix4 x_turn = rows({1, 0, 0, 0, 0, cb, sb, 0, 0, -sb, cb, 0, 0, 0, 0, 1});
    x87::Matrix4 y_turn = rows({ca, 0, -sa, 0, 0, 1, 0, 0, sa, 0, ca, 0, 0, 0, 0, 1});
    x87::Matrix4 z_turn = rows({cc, sc, 0, 0, -sc, cc, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // held carries the z and x turns into the second call, which brings in the y turn. Matrix
    // products depend on order, so neither the calls nor their arguments can be swapped. The
    // caller's held is overwritten along the way.
    race::compose_matrices(held, z_turn, x_turn, held);
    race::compose_matrices(angles.matrix, held, y_turn, angles.matrix);
}

void rotation_of(const engine_tables::Place& place, x87::Matrix4& held, AngleRecord& angles) {
    engine_tables::with_payload(place,
                                [&](engine_tables::Payload tables) { rotation_of(tables, held, angles); });
}

}  // namespace zelk::session
