// The ring steps: every frame each live entry of the particle ring is aged, tested for its end,
// drawn as a sprite while its car's smoke input is on, and moved (spin, velocity, fall, drag, size
// and opacity, each by the frame's milliseconds), by the step of its kind: the packed step (kinds
// 5 and 11), the drifting step (kinds 1, 6, 13, 19, 21, 22) and the car-box step (16 and 17).
// Other kinds have no step. A step works on a copy of the entry; the walk writes the copy back
// and returns the entry to the ring when the step ends it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/particles/ring_draw.hpp"

namespace zelk::effects {

inline constexpr std::string_view tag_no_car = "a ring entry's tag that is no car's";
inline constexpr std::string_view tag_past_cars = "a ring entry's tag past the cars";
inline constexpr std::string_view entry_without_car = "a ring entry without its car";
inline constexpr std::string_view entry_without_object = "a ring entry without its object";
inline constexpr std::string_view pull_without_rate = "a ring kind that pulls the size without a rate";
inline constexpr std::string_view gain_without_gain = "a ring kind that gains without a gain";

namespace run_ring {

enum class Outcome : std::uint8_t { keep, end };

// One frame of the steps: the view drawn into, the frame's milliseconds and spin factor.
struct StepFrame {
    Session& session;
    const RingDraw& draw;
    std::int32_t ms = 0;
    float spin_factor = 0.0f;
};

Result<Outcome> step_packed(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e, std::int32_t mode,
                            const marks::PackedParameters& p);
Result<Outcome> step_drifting(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e, std::uint32_t kind,
                              const marks::DriftParameters& p);
Result<Outcome> step_car_box(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e, float fall, bool both_axes);

// The step of the entry's kind (no step: keep).
Result<Outcome> step_entry(const StepFrame& frame, std::uint64_t index, marks::RingEntry& e);

// Every entry live when the walk begins, from the head on: copied, stepped, written back, and
// returned when its step ended it. The first failure ends the walk.
Status walk(const StepFrame& frame);

// (|d . c0|, |d . c2|) as integers, c0 and c2 the first and third columns of the car record's
// inverse rows.
std::array<std::int32_t, 2> axes_extent(CarMarksC car, const std::array<float, 3>& d);

}  // namespace run_ring

namespace owner {
// The car position (row 3 of the matrix of the block its car record names) plus the entry's
// position, as 80-bit sums.
Result<std::array<double, 3>> entry_world_position(Session& session, const marks::RingEntry& e);
}  // namespace owner

}  // namespace zelk::effects

namespace zelk::race::effects_settings_store {
// Car n of the handle 0xCC000000 | n; a handle outside 0xCC000000..0xCC000007 ends the program.
std::uint32_t car(std::uint32_t handle);
}  // namespace zelk::race::effects_settings_store
