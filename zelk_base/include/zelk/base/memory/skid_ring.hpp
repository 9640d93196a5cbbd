// The skid ring: the lasting record of the marks the wheels leave on the course, held in the
// Session's skid block. 1,024 points in ring order, each a cross-section of a mark (two edges),
// and one link entry per point that chains the points of one wheel's strip. The race frame lays
// new points; the view drawing draws the strips.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::skid_ring {

inline constexpr std::uint32_t point_count = 1024;
inline constexpr std::size_t links = 0;          // 1,024 link entries of 8 bytes
inline constexpr std::size_t link_size = 8;
inline constexpr std::size_t points = 8192;      // 1,024 points of 24 bytes
inline constexpr std::size_t point_size = 24;
inline constexpr std::size_t grip_threshold = blocks::skid_amount_total;  // f32: a wheel marks at or above it
inline constexpr std::size_t scratch_point = 32776;                       // i32 x 3
inline constexpr std::size_t next_slot = blocks::skid_next;               // u32 0..1,023
inline constexpr std::size_t car_bit = blocks::skid_owner;                // u32: 1 << the car being laid
static_assert(points == links + point_count * link_size);
static_assert(grip_threshold == points + point_count * point_size);

inline constexpr std::int32_t half_width = 5461;  // half a mark's width, in course units
inline constexpr std::int16_t no_point = -1;

// One link entry: the next and previous points of its strip (-1 none), the segment angle (a
// 16-bit turn) and the low 16 bits of the laying car's bit.
struct Link {
    std::int16_t next = no_point;
    std::int16_t previous = no_point;
    std::int16_t angle = 0;
    std::uint16_t car_bit = 0;
    friend bool operator==(const Link&, const Link&) = default;
};

// One point: edges A and B (x, y, z each).
struct Point {
    std::array<std::int32_t, 3> a{};
    std::array<std::int32_t, 3> b{};
    // The centre per axis, B + ((A - B) >> 1), with the difference taken in 32 bits.
    std::array<std::int32_t, 3> centre() const {
        std::array<std::int32_t, 3> c{};
        for (std::size_t k = 0; k < 3; ++k) {
            const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(a[k]) - static_cast<std::uint32_t>(b[k]));
            c[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[k]) + static_cast<std::uint32_t>(d >> 1));
        }
        return c;
    }
    friend bool operator==(const Point&, const Point&) = default;
};

using Payload = ImageCRef<blocks::SkidBlock::size>;
using PayloadMut = ImageRef<blocks::SkidBlock::size>;

// Entry i of the ring (i below 1,024; anything else is an image fault of the caller).
Link link_at(Payload ring, std::uint32_t i);
void set_link(PayloadMut ring, std::uint32_t i, const Link& link);
Point point_at(Payload ring, std::uint32_t i);
void set_point(PayloadMut ring, std::uint32_t i, const Point& point);

}  // namespace zelk::skid_ring
