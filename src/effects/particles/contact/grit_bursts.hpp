// The wheel grit bursts of loose ground: two bursts a contact and frame, the first from the
// sideways speed, the second from the slip between rolling and ground speed. A draw against a
// burst's strength decides whether it fires, a second how many grit sprites (ring kinds 17 and
// 16) it adds, up to a count the surface's grit word sets; each flies off with a jittered copy of
// the burst's velocity from a random place across the tyre, kept relative to the car.
#pragma once

#include <array>
#include <cstdint>

#include "effects/particles/car_marks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

struct GritBurst {
    std::uint64_t slot = 0;
    std::uint32_t cell_mask = 0;
    std::uint32_t size_base = 0;
    std::uint32_t ring_kind = 0;
    marks::Vector3 first_axis{}, second_axis{};
    std::uint8_t lift_flag = 0;
};
// The two bursts with the grit record the surface chose.
struct GritPair {
    std::array<GritBurst, 2> bursts{};
    InlineSection<marks::GritParams>* params = nullptr;
};

namespace grit_bursts {

// Burst 0 along the car's side cross, burst 1 along its turned side (the car pass's vectors).
std::array<GritBurst, 2> burst_pair(marks::MarksBlock& block);

// A burst's strength e (f32) and its chance bound n = |s| gain.
struct Strength {
    float e = 0.0f;
    std::int32_t n = 0;
};
Strength burst_strength(InlineSection<marks::GritParams>& params, std::size_t burst, const WheelContact& contact,
                        float gain);

// a + (r k)(a b), as f32.
float jitter_component(std::int32_t r, double k, float a, float b);

}  // namespace grit_bursts

// Both bursts of the contact; a grit word below 64 throws none. A burst due while the car's
// matrix handle is 0 fails with "a null object, car or matrix" before anything changes; a full
// ring ends the call (later bursts too).
Status emit_wheel_grit_bursts(Session& session, const GritPair& pair, const WheelContact& contact, CarMarksC car);

}  // namespace zelk::effects
