/*
 * Computes the shared lookup tables, then simulates the current car from a standstill to obtain
 * its performance figures. The tables are built first, and within the engine block the sines must
 * precede the arc tangents, which are searched out of the stored sines. The run drives the
 * session's own car through the ordinary physics steps, so it sets aside the fields it drives and
 * puts them back once the run has succeeded. Rounding follows the active x87 mode, and the order
 * of operations is part of the result.
 */
#include "scene/engine_tables_fill.hpp"

#include <bit>
#include <utility>
#include <vector>

#include "physics/engine.hpp"
#include "physics/gearing.hpp"
#include "physics/layout.hpp"
#include "physics/car_figures.hpp"
#include "physics/step.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::scene {

using x87::Value;
namespace at = sections::arithmetic_tables;
namespace ep = sections::engine_parameters;
namespace car = physics::car;
namespace car_record = physics::record;

namespace {

constexpr std::size_t permutation_at = 0;
constexpr std::size_t permutation_entries = 65536;
// The 65,536 two-byte permutation entries end exactly here, at 0x20000.
constexpr std::size_t arc_tangent_at = 0x20000;
constexpr std::size_t arc_tangent_entries = 4096;
constexpr std::size_t noise_at = 0x27000;
constexpr std::uint32_t swap_mask = 0x4321;
constexpr std::uint8_t noise_mask = 0x54;
constexpr std::uint32_t curve_step = 20;

void fill_arithmetic_tables(ImageRef<at::size> tables, float throttle_scale) {
    tables.set_f32(at::one, 1.0f);
    // These words hold roots for the numerators 256 to 511: word 462 is the root of 256 /
    // throttle_scale.
    for (std::size_t k = 462; k <= 717; ++k)
        tables.set_f32(at::word(k), x87::sqrt(Value(static_cast<double>(k - 206)) / throttle_scale).f32());
    for (std::size_t k = 718; k <= 973; ++k) {
        // k - 718 becomes the exponent field of an f32 with a zero mantissa: k = 845 gives field
        // 127, so 1.0, while k = 718 gives 0.0 and k = 973 gives infinity.
        float power = std::bit_cast<float>(static_cast<std::uint32_t>((k - 718) << 23));
        tables.set_f32(at::word(k), x87::sqrt(Value(power)).f32());
    }
    // Starts at word 207 so that the first divisor is 1; word 461 holds 1/255.
    for (std::size_t k = 207; k <= 461; ++k)
        tables.set_f32(at::word(k), (Value(1.0) / static_cast<double>(k - 206)).f32());
}

// sin(pi c / 2,048) with the unit's pi. The unit's sine lies just inside +-1 where the double one
// gives exactly +-1, so a directed mode that rounds toward zero there takes the step inward.
float sine_of(std::uint32_t c) {
    // The tail adds the bits of pi that a double drops, and the factor 1/2048 is a power of two,
    // so it costs no precision. A quarter turn is c = 1,024.
    Value angle = (Value(x87::pi) * c + Value(x87::pi_tail()) * c) * (1.0 / 2048.0);
    double s = x87::sin(angle.f64());
    int mode = x87::active_mode();
    // Mode 1 rounds down, 2 up and 3 toward zero. An exact 1.0 would leave the f32 store nothing
    // to round, so it must be nudged before the store.
    if (s == 1.0 && (mode == 1 || mode == 3)) s = x87::next_down(1.0);
    if (s == -1.0 && (mode == 2 || mode == 3)) s = x87::next_up(-1.0);
    return x87::store_f32(s);
}

// `state` is the Session's generator word: set to the seed before each of its two uses, it holds
// the last state drawn afterwards.
void fill_engine_block(ImageRef<engine_tables::payload_size> block, std::uint32_t& state) {
    state = table_seed;
    // Starting from the identity and only swapping keeps each value from 0 to 65,535 present
    // exactly once. One number is drawn per entry, even when an entry is swapped with itself, so
    // skipping a draw would change the rest of the table.
    for (std::size_t k = 0; k < permutation_entries; ++k) block.set_u16(permutation_at + 2 * k, static_cast<std::uint16_t>(k));
    for (std::size_t k = 0; k < permutation_entries; ++k) {
        std::uint32_t t = math::next_random_masked(state);
        std::size_t other = (t ^ swap_mask) & 0xFFFF;
        std::uint16_t a = block.u16(permutation_at + 2 * k);
        block.set_u16(permutation_at + 2 * k, block.u16(permutation_at + 2 * other));
        block.set_u16(permutation_at + 2 * other, a);
    }
    state = table_seed;
    for (std::size_t k = noise_at; k < engine_tables::payload_size; ++k) {
        std::uint32_t t = math::next_random_masked(state);
        // Takes bits 12 to 19 of the draw: t = 0x45000 gives 0x45, stored as 0x11.
        block.set_u8(k, static_cast<std::uint8_t>((t >> 12) ^ noise_mask));
    }
    for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
        block.set_f32(engine_tables::sine_table_offset + 4 * c, sine_of(c));

    auto sine = [&](std::uint32_t index) { return block.f32(engine_tables::sine_table_offset + 4 * index); };
    // Each entry is found by halving steps for the largest angle index whose slope does not exceed
    // a / 4096. For a = 2,048, a slope of one half, l ends at 4,847, index 302, and 4,832 is
    // stored, in units of 65,536 to the turn. For a = 0, l ends at 15 and the entry is 0.
    for (std::uint32_t a = 0; a < arc_tangent_entries; ++a) {
        std::uint32_t l = 4096;
        for (std::uint32_t w = 2048; w != 0; w >>= 1) {
            std::uint32_t index = l >> 4;
            Value slope = Value(sine(index)) / sine(index + engine_tables::cosine_offset);
            // Slope times 2^31 keeps the value inside a signed word; doubling it as unsigned below
            // gives the same 2^32 scale as a * 0x100000. The index stays within 0 to 511, under an
            // eighth of a turn, where the slope is below 1.
            std::int32_t scaled = (slope * 65536.0 * 32768.0).i32();
            bool in_range = scaled != static_cast<std::int32_t>(0x80000000u);
            if (in_range && a * 0x100000u < 2u * static_cast<std::uint32_t>(scaled)) l -= w;
            else l += w;
        }
        block.set_u16(arc_tangent_at + 2 * a, static_cast<std::uint16_t>(((l >> 4) & 0x1FF) * 16));
    }
}

}  // namespace

void build_engine_tables(Session& session) {
    {
        auto tables = session.arithmetic_tables.write();
        fill_arithmetic_tables(ImageRef<at::size>(*tables), session.physics_constants.at(constants::throttle_scale));
    }
    // The block is composed in a zeroed buffer and stored in one go, so bytes that no table covers
    // are stored as zero.
    std::vector<std::uint8_t> bytes(engine_tables::payload_size, 0);
    ImageRef<engine_tables::payload_size> block(bytes.data());
    fill_engine_block(block, session.race.random_state[2]);
    auto cell = session::write(session.engine_tables);
    cell.image().put_bytes(0, bytes);
}

Status performance_run(Session& session) {
    physics::RaceInputs inputs;
    physics::SpecTable table(session.tables.car_list);
    return physics::borrow_work(session, inputs, [&](physics::CarWork& w) -> Status {
        auto& c = w.car;
        ZELK_TRY(physics::load_car_specs(table, w));
        ZELK_TRY(physics::fill_gear_ratios(c.i32(car::gearing), w, c.f32(car::engine_speed_max)));

        // The six fields the run drives for itself. engine_power, set just below, is not among
        // them and keeps its new value afterwards.
        struct Kept {
            float front, rear, forward, revs;
            std::int32_t gear;
            std::uint8_t gearbox;
        } kept{c.f32(car::front_wheel_speed), c.f32(car::rear_wheel_speed), c.f32(car::forward_speed),
               c.f32(car::engine_speed), c.i32(car::gear), c.u8(car::gearbox_kind)};
        c.set_u32(car::engine_power, w.engine.u32(ep::power_grade));

        c.set_f32(car::front_wheel_speed, 0.0f);
        c.set_f32(car::rear_wheel_speed, 0.0f);
        c.set_i32(car::gear, 1);
        c.set_f32(car::engine_speed, 0.0f);
        c.set_u8(car::gearbox_kind, 1);
        // Zero stands for a target not yet reached, so a speed the car never attains ends with a
        // time of 0.
        std::uint32_t reached[2] = {0, 0};
        w.engine.set_f32(ep::target_times, 0.0f);
        w.engine.set_f32(ep::target_times + 4, 0.0f);
        w.engine.set_f32(ep::top_speed, 0.0f);

        float speed_factor = w.constant(constants::speed_factor);
        for (std::uint32_t m = 0; m < performance_steps; ++m) {
            // Forward speed follows the front wheels, and both axles get the same speed below, so
            // the run has no wheel slip.
            c.set_f32(car::forward_speed, Value(c.f32(car::front_wheel_speed)).f32());
            physics::tick_car_counters(c, w.inputs.game_mode);
            ZELK_TRY(physics::gearing::shift_step(w));
            physics::engine_torque(w);
            float ratio = ZELK_TRY(physics::gear_ratio_of(w));
            w.record.set_f32(car_record::wheel_torque, (Value(w.record.f32(car_record::engine_torque)) *
                                                    w.engine.f32(ep::torque_scale) / ratio /
                                                    w.constant(constants::drive_divisor))
                                                       .f32());
            physics::power_factor(w);
            Value v = c.f32(car::front_wheel_speed);
            Value resistance = v * v * w.constant(constants::five) / w.constant(constants::drive_divisor) +
                               w.constant(constants::road_drag);
            // The speed gains the record's downforce_base word less the resistance, times the step
            // length, and is rounded to f32 once a step.
            float next = (v + (Value(w.record.f32(car_record::downforce_base)) - resistance) *
                                  w.constant(constants::step_length))
                             .f32();
            c.set_f32(car::front_wheel_speed, next);
            c.set_f32(car::rear_wheel_speed, next);
            ZELK_TRY(physics::gearing::through_gear(w));
            for (int k = 0; k < 2; ++k)
                if (reached[k] == 0 && c.f32(car::front_wheel_speed) >= w.engine.f32(ep::target_speeds + 4 * k))
                    reached[k] = m;
            // Steps 0, 20, up to 4,980 fill points 0 to 249, so each curve needs room for 250
            // words; changing either constant changes that.
            if (m % curve_step == 0) {
                std::size_t point = m / curve_step;
                w.engine.set_f32(ep::speed_curve + 4 * point, (Value(c.f32(car::front_wheel_speed)) * speed_factor).f32());
                w.engine.set_i32(ep::gear_curve + 4 * point, c.i32(car::gear));
            }
        }
        // Simply the speed after the last step, whether or not the car is still gaining.
        w.engine.set_f32(ep::top_speed, (Value(c.f32(car::front_wheel_speed)) * speed_factor).f32());
        for (int k = 0; k < 2; ++k)
            w.engine.set_f32(ep::target_times + 4 * k,
                             (Value(static_cast<double>(reached[k])) / w.constant(constants::full_mark)).f32());

        c.set_f32(car::front_wheel_speed, kept.front);
        c.set_f32(car::rear_wheel_speed, kept.rear);
        c.set_f32(car::forward_speed, kept.forward);
        c.set_f32(car::engine_speed, kept.revs);
        c.set_i32(car::gear, kept.gear);
        c.set_u8(car::gearbox_kind, kept.gearbox);
        return ok();
    });
}

// A failed performance run still leaves the tables built.
Status fill_engine_tables(Session& session) {
    build_engine_tables(session);
    return performance_run(session);
}

// A field of 0.5 gives 5,242,880; one of 205 would no longer fit 32 bits.
std::int32_t key_steering_scale(Session& session) {
    auto record = session::physics_record_ref(session);
    return (Value(record->f32(2216)) * 10485760.0).i32();
}

}  // namespace zelk::scene
