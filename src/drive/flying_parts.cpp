/*
 * Moves the loose parts held in the race slots by one step. Each used slot is turned by its spin,
 * moved by its speed and pulled down, and then a ground search decides whether it flies on,
 * bounces or is put back. The work is done on a copy of the slot that is stored back at the end of
 * its turn or when the search fails. The count of used slots and the saved place are shared by all
 * slots and change as the loop goes.
 */
#include "drive/flying_parts.hpp"

#include <bit>
#include <cmath>

#include "physics/body_motion.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/wrapping.hpp"

namespace zelk::drive {
namespace {

using x87::Value;
namespace rs = physics::race_slot;

std::array<float, 3> load3(const physics::RaceSlot& slot, std::size_t at) {
    return {slot.f32(at), slot.f32(at + 4), slot.f32(at + 8)};
}

x87::Matrix4 orientation_of(const physics::RaceSlot& slot) {
    x87::Matrix4 m;
    for (std::size_t i = 0; i < 16; ++i) m.m[i] = slot.f32(rs::orientation + 4 * i);
    return m;
}

// The spin's turn of one step applied to the slot's orientation.
void turn_by_spin(physics::RaceSlot& slot, const FlyingPartsContext& c) {
    const auto spin = load3(slot, rs::spin);
    x87::X87Extended length;
    x87::length3_f32(length, spin.data());
    const float size = x87::f80_to_f32(length);
    // Stored before the zero test, so a part that has stopped spinning also gets its size updated.
    slot.set_f32(rs::spin_size, size);
    // Without spin there is no axis to turn about, so the orientation and the context's matrices
    // are left as they are.
    if (std::bit_cast<std::uint32_t>(size) == 0) return;
    float axis[4];
    race::normalise_vector(axis, c.zero_length, spin.data());
    // The turn is speed times step: a spin of 3 over a step of 0.01 turns the part by 0.03.
    const float angle = (Value(size) * Value(c.step_length)).f32();
    physics::AxisRotation rotation = physics::axis_rotation(angle, {axis[0], axis[1], axis[2]});
    race::orthonormalise(c.zero_length, rotation.matrix);
    if (c.turn_matrix != nullptr) *c.turn_matrix = rotation.matrix;
    x87::Matrix4 orientation = orientation_of(slot), scratch = orientation;
    race::compose_matrices(orientation, orientation, rotation.matrix, scratch);
    if (c.contact_matrix != nullptr) *c.contact_matrix = orientation;
    for (std::size_t i = 0; i < 16; ++i) slot.set_f32(rs::orientation + 4 * i, orientation.m[i]);
}

// The bounce off the ground at `height`, and the resting rows when the part has slowed down.
void bounce(physics::RaceSlot& slot, std::int32_t height, const physics::RaceSlots& slots,
            const FlyingPartsContext& c) {
    slot.set_i32(rs::position + 4, height);
    const Value k(c.bounce_factor);
    slot.set_f32(rs::speed, (Value(slot.f32(rs::speed)) * k).f32());
    // The vertical speed changes sign as well as size: -4 with a factor of 0.5 becomes 2. The
    // sideways speeds only shrink, while all three spin values shrink and reverse.
    slot.set_f32(rs::speed + 4, -(Value(slot.f32(rs::speed + 4)) * k).f32());
    slot.set_f32(rs::speed + 8, (Value(slot.f32(rs::speed + 8)) * k).f32());
    for (std::size_t i = 0; i < 3; ++i)
        slot.set_f32(rs::spin + 4 * i, -(Value(slot.f32(rs::spin + 4 * i)) * k).f32());
    const float up = slot.f32(rs::speed + 4);
    // A NaN speed counts as slow, so such a part takes the resting rows too.
    if (std::isnan(up) || std::fabs(up) < c.rest_speed) {
        // Part 27 gives 7 and takes the first set of rows, part 29 gives 9 and takes the second.
        const std::uint32_t part = slot.u32(rs::part) % 20;
        const auto& rows = slots.resting_rows[part >= 5 && part <= 8 ? 0 : 1];
        // Only the first 12 of the 16 orientation values are replaced; the last four stay.
        for (std::size_t i = 0; i < 12; ++i) slot.set_f32(rs::orientation + 4 * i, rows[i]);
    }
}

}  // namespace

Status move_flying_parts(physics::RaceSlots& slots, const FlyingPartsContext& c) {
    std::uint32_t active = 0;
    for (physics::RaceSlot& kept : slots.slots) {
        physics::RaceSlot slot = kept;
        if (slot.u32(rs::part) == 0) continue;
        slots.active = ++active;
        // One place serves all slots, so it holds the start of the current slot's step until the
        // next used slot overwrites it.
        for (std::size_t i = 0; i < 3; ++i) slots.saved_place[i] = slot.i32(rs::position + 4 * i);

        turn_by_spin(slot, c);
        for (std::size_t axis : {std::size_t{1}, std::size_t{0}, std::size_t{2}}) {
            const Value moved = (Value(c.step_length) * Value(slot.f32(rs::speed + 4 * axis))) * Value(c.unit_factor);
            slot.set_i32(rs::position + 4 * axis, math::wrap_add(slot.i32(rs::position + 4 * axis), moved.i32()));
        }
        // The pull applies after the move, so it first shows in the position on the following
        // step.
        slot.set_f32(rs::speed + 4,
                     (Value(slot.f32(rs::speed + 4)) - Value(c.step_length) * Value(c.fall_acceleration)).f32());

        physics::GroundQuery query;
        query.x = slot.i32(rs::position);
        query.z = slot.i32(rs::position + 8);
        query.hint_face = slot.u32(rs::face);
        const auto searched = c.search(query, flying_part_mask);
        if (!searched) {
            // The part's turn and move are kept even when the search fails, and the slots after it
            // are not stepped.
            kept = slot;
            return searched.error();
        }
        // With no ground face found the part returns to where the step began and loses its speed
        // and spin, but keeps the turn already made.
        if (query.face == -1) {
            for (std::size_t i = 0; i < 3; ++i) {
                slot.set_i32(rs::position + 4 * i, slots.saved_place[i]);
                slot.set_f32(rs::speed + 4 * i, 0.0f);
                slot.set_f32(rs::spin + 4 * i, 0.0f);
            }
        } else {
            slot.set_u32(rs::face, static_cast<std::uint32_t>(query.face));
            // Subtracting as unsigned wraps instead of overflowing. A height of 100 over ground at
            // 160 gives -60, which is below the ground and bounces; exactly 0 does not.
            const auto above = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.i32(rs::position + 4)) -
                                                         static_cast<std::uint32_t>(query.height));
            if (above < 0) bounce(slot, query.height, slots, c);
        }
        kept = slot;
    }
    // Also covers the case of no used slot, where the loop never writes the count and an old one
    // would remain.
    slots.active = active;
    return ok();
}

}  // namespace zelk::drive
