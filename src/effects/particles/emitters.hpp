// What the particle emitters share: the ring's room test, the start of a new ring entry with the
// car's tag, colour and kind, the marks' jitter of a point, and two small conversions.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// The ring has room while fewer entries than this are live.
inline constexpr std::int32_t ring_room_limit = 1022;

namespace emitters {

// False with ring_room_limit entries live; otherwise the head entry is read (its refusal is the
// answer) and the answer is true.
Result<bool> ring_has_room(marks::ParticleRing& ring);

// Takes the entry before the head as the new head (the live count one up) and writes its car tag,
// colour and kind, each word under the ring's lock of its own. Gives the entry's index; the caller
// has checked the room.
Result<std::uint32_t> start_ring_entry(marks::ParticleRing& ring, std::int32_t car_tag, std::uint32_t rgb,
                                       std::uint32_t kind);

}  // namespace emitters

// x / n and n x, rounded in the thread's mode.
float f32_over_int(std::int32_t n, float x);
float int_times_f32(std::int32_t n, float x);

// Three draws of the marks' generator (x -> 157 x + 71): each adds fmod(draw >> 12, amount) to a
// value, the first draw to c, the second to b, the third to a; the results as f32, and the third
// draw >> 12.
struct Jittered {
    std::array<float, 3> values{};  // a', b', c'
    std::int32_t last = 0;
};
Jittered jitter_point(std::int32_t& seed, float amount, double a, double b, double c);

}  // namespace zelk::effects
