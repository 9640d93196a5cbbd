/*
 * Takes worn parts off a car and turns each into a loose body in a race slot. part_limits reads
 * the limits and the throw factor; drop_broken_parts compares the car's wear words with them and
 * calls fill_race_slot, which clears the part's bit in parts_left and fills a slot from the car's
 * place, motion and orientation. The cleared bit keeps a part from falling twice, since the wear
 * is not lowered here.
 */
#include "physics/course/broken_parts.hpp"

#include <optional>
#include <string>

#include "physics/contact_layout.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

namespace {

using x87::Value;

Error broken_parts_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The first free slot, else the first with the oldest drop clock; none when every clock is
// the largest there is.
std::optional<std::size_t> slot_to_take(const RaceSlots& slots) {
    std::optional<std::size_t> oldest;
    std::uint32_t clock = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < slots.slots.size(); ++i) {
        const RaceSlot& s = slots.slots[i];
        // Part numbers are stored with 80 added, which leaves 0 free to mark an empty slot.
        if (s.u32(race_slot::part) == 0) return i;
        // The strict comparison gives equal clocks to the lowest index and never picks a clock of
        // 0xFFFFFFFF.
        if (s.u32(race_slot::drop_clock) < clock) {
            clock = s.u32(race_slot::drop_clock);
            oldest = i;
        }
    }
    return oldest;
}

}  // namespace

// Limits, wear words and falling_parts are matched by index, so a part added to one needs its
// place in the others.
static_assert(falling_parts.size() == race::blocks_store::part_fall_limit_count);

PartLimits part_limits(Session& session) {
    namespace bs = race::blocks_store;
    auto store = bs::blocks_store_ref(session);
    PartLimits limits;
    for (std::size_t i = 0; i < limits.limits.size(); ++i)
        limits.limits[i] = store->u32(bs::word_at(bs::part_fall_limits_word + i));
    limits.throw_factor = store->f32(bs::word_at(bs::part_throw_word));
    return limits;
}

Status fill_race_slot(const PartFall& fall, float throw_factor, RaceSlots& slots, std::uint32_t car_number,
                      CarImage car, std::uint32_t p) {
    using namespace part_fields;
    const std::uint32_t left = car.u32(parts_left);
    if ((left >> p & 1) == 0) return ok();
    // Each car has a run of 20 numbers: part 9 of car 2 is 9 + 40 + 80 = 129.
    const std::uint32_t n = p + 20 * car_number + 80;
    // The offsets lie in runs of 256, one per axis, so a larger number would read another axis's
    // entry. Checking first leaves the car unchanged on this refusal.
    if (n > 255) return broken_parts_refused(part_past_table);
    car.set_u32(parts_left, left & ~(1u << p));
    const std::optional<std::size_t> index = slot_to_take(slots);
    if (!index) return broken_parts_refused(no_slot_to_take);
    RaceSlot& slot = slots.slots[*index];
    slot.set_u32(race_slot::part, n);

    std::array<float, 15> matrix{};
    for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i] = car.f32(car::orientation + 4 * i);
    x87::X87Extended in[3], out[3];
    for (std::size_t c = 0; c < 3; ++c) in[c] = x87::f64_to_f80(fall.offsets[n + 256 * c]);
    scene::rotate_point_ext(out, std::span<const float, 15>(matrix), in);
    std::array<std::int32_t, 3> offset{};
    // The turned offset is cut to whole units once, and both the place and the speed use that
    // value.
    for (std::size_t c = 0; c < 3; ++c) offset[c] = x87::f80_to_i32(out[c]);

    for (std::size_t c = 0; c < 3; ++c) {
        const std::size_t at = 4 * c;
        // Added as unsigned words, so an overflow wraps instead of being undefined.
        slot.set_u32(race_slot::position + at, car.u32(car::position + at) + static_cast<std::uint32_t>(offset[c]));
        // Parts fly outwards from the car: factor 0.5, offset 40 and car speed 10 give 30. Only
        // the y axis gets the lift.
        Value speed = Value(throw_factor) * Value(offset[c]) + Value(car.f32(car::velocity + at));
        if (c == 1) speed = speed + Value(fall.lift_speed);
        slot.set_f32(race_slot::speed + at, speed.f32());
        slot.set_f32(race_slot::spin + at, car.f32(car::spin + at));
    }
    slot.set_u32(race_slot::face, car.u32(probe_face_4));
    // This clock is what slot_to_take later compares to find the oldest drop.
    slot.set_u32(race_slot::drop_clock, car.u32(car::step_clock));
    for (std::size_t i = 0; i < 16; ++i) slot.set_f32(race_slot::orientation + 4 * i, car.f32(car::orientation + 4 * i));
    return ok();
}

Status drop_broken_parts(const PartFall& fall, const PartLimits& limits, std::uint32_t car_number, CarImage car) {
    if (!fall.slots) return ok();
    for (std::size_t i = 0; i < falling_parts.size(); ++i) {
        const std::uint32_t p = falling_parts[i];
        if (p == 9 && fall.part9_switch == 0) continue;
        const std::uint32_t wear = car.u32(part_fields::part_wear + 4 * i);
        // Wear equal to the limit already drops the part. The value 0x80000000 is excluded by name
        // because, compared as unsigned, it would pass most limits.
        if (wear == 0x80000000u || wear < limits.limits[i]) continue;
        ZELK_TRY(fill_race_slot(fall, limits.throw_factor, *fall.slots, car_number, car, p));
    }
    return ok();
}

}  // namespace zelk::physics
