// The car parts that fell off, moved one step in every drive step after the lit faces: each used
// race slot turns by its spin, moves by its speed, falls, and bounces off the ground it finds;
// a part that lands slowly lies down on its resting rows, and a part over no ground goes back to
// where it was and stops.
#pragma once

#include <functional>

#include "physics/ground.hpp"
#include "physics/race_slot.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::drive {

struct FlyingPartsContext {
    float unit_factor = 65536.0f;
    float step_length = 0.01f;
    float bounce_factor = 0.5f;
    float rest_speed = 1.0f;
    float zero_length = 0.0f;
    float fall_acceleration = 0.0f;
    // The ground search under the skip mask given; its refusal ends the run.
    std::function<Result<bool>(physics::GroundQuery&, std::uint32_t mask)> search;
    // The spin's turn of the step and the turned orientation, kept where the car step keeps them.
    x87::Matrix4* turn_matrix = nullptr;
    x87::Matrix4* contact_matrix = nullptr;
};

// The skip mask the parts search the ground with.
inline constexpr std::uint32_t flying_part_mask = 128;

// One step of every used slot, in slot order. A refused search writes its slot back with the
// changes so far and ends the run.
Status move_flying_parts(physics::RaceSlots& slots, const FlyingPartsContext& context);

}  // namespace zelk::drive
