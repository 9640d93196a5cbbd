/*
 * Prepares the figures the car runs on, and counts its per-step timers. load_car_specs copies a
 * model's row of the spec table into the car, the engine parameters and the physics record, and
 * fill_gear_ratios then builds the ratios from the gear speeds and gear count it left there, so it
 * has to run second. The record must already hold gravity, the least revs and the regular rev
 * marks, because load_car_specs reads them. tick_car_counters works on the car image alone.
 */
#include "physics/car_figures.hpp"

#include <algorithm>

#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::physics {

using x87::Value;
namespace ep = sections::engine_parameters;

namespace {

// The least revs of each drive kind, by its place in the physics record. Kind 3 passes the
// drive-kind check but has no entry of its own; it takes kind 2's rather than a word beyond.
constexpr std::size_t min_revs_place[4] = {record::min_revs_front, record::min_revs_four, record::min_revs_kind2,
                                           record::min_revs_kind2};

}  // namespace

Status load_car_specs(SpecTable table, CarWork& work) {
    auto& car = work.car;
    auto& rec = work.record;
    std::uint32_t model = car.u32(car::model);
    // A model number past the last row uses the last row, so the table is not read beyond its end.
    std::size_t row = std::min<std::size_t>(model, car_spec::last_model) * car_spec::size;
    auto field = [&](std::size_t at) { return row + at; };

    std::uint32_t drive = table.u32(field(car_spec::drive_kind));
    // Checked before the first write, so a refused row leaves everything unchanged; the value also
    // indexes min_revs_place further down.
    if (drive > 3) return Error::bad_input("a drive kind past 3");
    car.set_u32(car::drive_kind, drive);

    for (std::size_t k = 0; k < 4; ++k)
        work.engine.set_f32(ep::gear_speeds + 4 * k, x87::int_to_f32(table.i32(field(car_spec::gear_speeds + 4 * k))));

    float revs = x87::int_to_f32(table.i32(field(car_spec::rated_revs)));
    car.set_f32(car::engine_speed_max, revs);
    car.set_f32(car::rated_copy, work.constant(constants::car_copy));

    float up = table.f32(field(car_spec::upshift));
    work.engine.set_f32(ep::upshift, up);
    work.engine.set_f32(ep::downshift_target, (Value(up) * work.constant(constants::upshift_factor)).f32());
    work.engine.set_f32(ep::downshift_revs,
                        (Value(table.f32(field(car_spec::first_downshift))) + work.constant(constants::downshift_extra)).f32());
    work.engine.set_f32(ep::downshift_braking, (Value(work.constant(constants::downshift_extra)) +
                                                table.f32(field(car_spec::second_downshift)))
                                                   .f32());

    Value output(table.i32(field(car_spec::rated_output)));
    // Uses the rated revs as the table gives them, as does the next line; the lower limit applied
    // below changes only the car's own engine_speed_max.
    work.engine.set_f32(ep::torque_scale, (output * work.constant(constants::torque_revs) / revs).f32());
    rec.set_f32(record::highest_revs, (Value(revs) * work.constant(constants::highest_revs_factor)).f32());

    if (revs < work.constant(constants::thousand)) car.set_f32(car::engine_speed_max, work.constant(constants::thousand));
    float least_speed = work.constant(constants::table_scale);
    // Raises low gear speeds to the least value, and must come before fill_gear_ratios reads them.
    for (std::size_t k = 0; k < 4; ++k)
        if (work.engine.f32(ep::gear_speeds + 4 * k) < least_speed) work.engine.set_f32(ep::gear_speeds + 4 * k, least_speed);

    rec.put_bytes(record::torque_curve, table.bytes(field(car_spec::torque_curve), 4 * record::torque_points));
    rec.put_bytes(record::spec_160, table.bytes(field(car_spec::byte_160), 4));
    // Keeps the count within what fill_gear_ratios accepts and its divisor, count - 1, at 2 or
    // more. A table value of 2 becomes 3, and 9 becomes 7.
    rec.set_u32(record::gear_count, std::clamp<std::uint32_t>(table.u32(field(car_spec::gear_count)), 3, 7));
    rec.put_bytes(record::tyre_factors, table.bytes(field(car_spec::tyre_factors), 8));
    rec.put_bytes(record::grip_factors, table.bytes(field(car_spec::grip_factors), 8));
    rec.put_bytes(record::third_tyre_factor, table.bytes(field(car_spec::third_tyre_factor), 4));

    // Rev marks as thousands of revs in 16.16: the regular cars' come from the physics record.
    bool regular = model < car_spec::first_extra_model;
    for (std::size_t k = 0; k < 3; ++k) {
        std::int32_t mark = regular ? rec.i32(record::regular_rev_marks + 4 * k) : table.i32(field(car_spec::rev_marks + 4 * k));
        // A mark of 6500 is 6.5 thousand revs and is stored as 6.5 x 65536 = 425984.
        Value fixed = Value(work.constant(constants::unit_factor)) * mark / work.constant(constants::thousand);
        rec.set_i32(record::rev_marks + 4 * k, fixed.i32());
    }

    rec.set_f32(record::wheelbase, 2.4f);
    rec.set_f32(record::wheel_response, 4.0f);
    float gravity = rec.f32(record::gravity);
    // Both brake factors are multiples of gravity, so a change of gravity needs the specs loaded
    // again.
    rec.set_f32(record::handbrake, (Value(table.f32(field(car_spec::handbrake_factor))) * gravity).f32());
    rec.set_f32(record::brake, (Value(table.f32(field(car_spec::brake_factor))) * gravity).f32());
    rec.put_bytes(record::downforce_base, table.bytes(field(car_spec::downforce_base), 4));

    float least_revs = rec.f32(min_revs_place[drive]);
    rec.set_f32(record::idle_revs, least_revs);
    rec.set_f32(record::stall_revs, (Value(work.constant(constants::full_mark)) + least_revs).f32());
    return ok();
}

// Moves from lo towards hi by a quarter of the gap for each step of gearing. With lo 100, hi 200
// and gearing 2 the speed is 150, which is then divided by the speed factor and the revs.
float gear_ratio(const PhysicsConstants& constants, float lo, float hi, std::int32_t gearing, float revs) {
    Value speed = Value(lo) + (Value(hi) - lo) * constants.at(constants::quarter) * gearing;
    return (speed / constants.at(constants::speed_factor) / revs).f32();
}

// Spaces the ratios evenly from first to top. With first 0.01, top 0.05 and five gears the step is
// 0.01, so gears 2 to 5 get 0.02 to 0.05.
Result<std::uint32_t> fill_gear_ratios(std::int32_t gearing, CarWork& work, float rated_revs) {
    auto& rec = work.record;
    std::uint32_t count = rec.u32(record::gear_count);
    if (count > 7) return Error::bad_input("a gear count above 7 (past g_gearRatios)");

    auto speed = [&](std::size_t k) { return work.engine.f32(ep::gear_speeds + 4 * k); };
    float top = gear_ratio(work.constants, speed(1), speed(3), gearing, rated_revs);
    float first = gear_ratio(work.constants, speed(0), speed(2), gearing, rated_revs);
    rec.set_f32(record::ratio_of(static_cast<int>(count)), top);
    rec.set_f32(record::ratio_of(1), first);

    Value step = (Value(top) - first) / (Value(count) - work.constant(constants::one));
    // The running value stays in full precision between the gears; only the stores round to f32.
    Value x = first;
    // Runs to gear 5 whatever the count, so with three or four gears the higher slots continue
    // past the top ratio. The top stored above is also overwritten by the running sum.
    for (int gear = 2; gear <= 5; ++gear) {
        x += step;
        rec.set_f32(record::ratio_of(gear), x.f32());
    }
    // Slots beyond the count repeat the last value once the count is 5 or more: with five gears, 6
    // and 7 both hold gear 5's ratio.
    if (count > 5) x += step;
    rec.set_f32(record::ratio_of(6), x.f32());
    if (count == 7) x += step;
    rec.set_f32(record::ratio_of(7), x.f32());

    // Slot -1 is the first ratio reversed, and slot 0 holds a small positive value, not zero.
    rec.set_f32(record::ratio_of(-1), -first);
    rec.set_f32(record::ratio_of(0), 0.001f);
    return count;
}

// Goes from c towards b as factor x count goes from 0 to 1, then divides. With b 3, c 1, factor
// 0.25 and count 2 the value before the divisions is 2.
float spec_scale(const float* factor, std::int32_t count, const float* divisor, float b, float c, float d) {
    return ((((Value(b) - c) * *factor) * count + c) / *divisor / d).f32();
}

void tick_car_counters(CarImage car, std::int32_t game_mode) {
    // These counters run down by one a call and stop at 0; the test keeps them from wrapping.
    for (std::size_t at : {car::drive_cut, car::countdown_396, car::countdown_936, car::glow_hold, car::countdown_3316}) {
        std::uint32_t n = car.u32(at);
        if (n != 0) car.set_u32(at, n - 1);
    }
    std::uint32_t rising = car.u32(car::rising_count);
    // Values 0 and 1 stand still. From 2 the count climbs and holds at the highest value, so it
    // cannot wrap to 0.
    if (rising >= 2 && rising < 0xFFFFFFFFu) car.set_u32(car::rising_count, rising + 1);

    bool waiting = car.i32(car::start_clock) < 1000 || car.u32(car::out_word_1) != 0 ||
                   car.u32(car::out_word_2) != 0 || car.u32(car::finish_count) != 0;
    if (waiting) {
        car.set_u32(car::step_count, 0);
    } else if (game_mode == mode_simulation) {
        // Counts only in gear 0 while at least one of the four masked state bits is clear;
        // otherwise the count restarts. In other modes a car that is not waiting keeps its count.
        bool counting = car.i32(car::gear) == 0 && (car.u32(car::state_bits) & 0x1Eu) != 0x1Eu;
        car.set_u32(car::step_count, counting ? car.u32(car::step_count) + 1 : 0);
    }

    float source = car.f32(car::running_source);
    // A NaN source fails the comparison and leaves the maximum alone.
    if (source >= car.f32(car::running_max)) car.set_f32(car::running_max, source);
}

}  // namespace zelk::physics
