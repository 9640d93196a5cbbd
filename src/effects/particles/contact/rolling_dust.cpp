/*
 * Makes dust for rolling wheels through two separate emitters, each adding at most one particle
 * per call. The plain one sums the contact's speeds into its counter and acts once the sum reaches
 * 24; the rated one adds the car's speed and compares the sum with a step derived from its rate.
 * Both measure first and refuse a missing car matrix, then measure again with the real writes. The
 * counter word holds a float for the first and an integer for the second, so one emitter cannot
 * carry on from the other's count.
 */
#include "effects/particles/contact/rolling_dust.hpp"

#include <bit>
#include <cmath>

#include "effects/particles/contact/contact_shared.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/particles/exhaust.hpp"
#include "effects/ring_entries.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
namespace fig = marks::contact_figures;
using x87::Value;

// The spin and angle of a new particle from its record's spin word.
Status write_spin(const ring_field_setter::Handle& entry, std::int32_t& spin_seed) {
    // The two fields use separate bits of one draw: 6 for a spin of -32 to 31, the next 12 for an
    // angle of 0 to 4095.
    spin_seed = next_draw(spin_seed);
    ZELK_TRY(entry.set_i32(RingField::spin, (spin_seed & 0x3F) - 32));
    return entry.set_i32(RingField::angle, (spin_seed >> 6) & 0xFFF);
}

// The dust particle, its life and opacity worked out and the ring holding room.
Status add_rolling_dust(Session& session, marks::DustParams& dust, const WheelContact& contact, CarMarksC car,
                        std::int32_t life, float alpha) {
    marks::MarksBlock& block = session.marks;
    const auto [pass, entry, m] = ZELK_TRY(start_contact_entry(session, car, rolling_dust_kind));

    dust.spread_seed = next_draw(dust.spread_seed);
    // The 14-bit draw is centred to -8192 to 8191, so the particle starts on either side of the
    // contact along the turned side.
    const auto p = rolling_dust::spread_point(contact_point_of(contact), pass, (dust.spread_seed & 0x3FFF) - 8192);
    ZELK_TRY(entry.set_f32(RingField::pos_x, p[0].f32()));
    ZELK_TRY(entry.set_f32(RingField::pos_y, p[1].f32()));
    // Taken from the extended height, before the rounding that pos_y gets.
    ZELK_TRY(entry.set_f32(RingField::floor_y, extended_minus_f32(p[1], pass.chance_scale)));
    ZELK_TRY(entry.set_f32(RingField::pos_z, p[2].f32()));

    // Kept extended up to the jitter, so the velocity is not rounded to f32 beforehand.
    const auto v = rolling_dust::start_velocity(dust, m, contact, pass);
    // The first draw goes to x.
    const Jittered j = jitter_point(block.handover.write()->marks_seed, dust.jitter_amount, v[2].f64(), v[1].f64(),
                                    v[0].f64());
    // The axes were handed over as z, y, x and are read back in that order, so index 0 is z.
    ZELK_TRY(entry.set_f32(RingField::vel_z, j.values[0]));
    // The lift is added after the jitter and so is the same for each particle of this record.
    ZELK_TRY(entry.set_f32(RingField::vel_y, sum_f32(j.values[1], dust.lift)));
    ZELK_TRY(entry.set_f32(RingField::vel_x, j.values[2]));
    ZELK_TRY(write_spin(entry, dust.spin_seed));

    ZELK_TRY(entry.set_word(RingField::cell, contact.u32(4 * cw::dust_word) & 0x3F));
    ZELK_TRY(entry.set_i32(RingField::life, life));
    // Needs both life and opacity settled, which is why the emitter works them out before calling.
    ZELK_TRY(entry.set_f32(RingField::fade, f32_over_int(life, alpha)));
    ZELK_TRY(entry.set_f32(RingField::alpha, alpha));
    ZELK_TRY(entry.set_word(RingField::car, block.car_pass.read()->car));
    ZELK_TRY(entry.set_word(RingField::size_goal, ring_field_setter::size_goal_fixed));
    ZELK_TRY(entry.set_i32(RingField::word31, car.i32(ms::speed)));
    // The factor is scaled by 65536, so a size factor of 0.5 gives 32768.
    ZELK_TRY(entry.set_f32(RingField::size, int_times_f32(0x10000, dust.size_factor)));
    return entry.set_f32(RingField::size_add, 0.0f);
}

Status add_rated_particle(Session& session, const WheelContact& contact, CarMarksC car, std::int32_t e) {
    marks::MarksBlock& block = session.marks;
    const auto [pass, entry, m] = ZELK_TRY(start_contact_entry(session, car, rated_rolling_kind));
    auto rated = block.rated_params.write();

    rated->side_seed = next_draw(rated->side_seed);
    // The low bit chooses between the contact minus matrix row 0 (b = 0) and the contact plus row
    // 2 (b = 1); the pair is also left in the car pass.
    const std::int32_t b = rated->side_seed & 1;
    block.car_pass.write()->side_pick = {b - 1, b};
    const std::array<float, 3> cp = contact_point_of(contact);
    std::array<Value, 3> p{};
    for (int k = 0; k < 3; ++k) p[k] = (Value(b - 1) * Value(m.at(0, k)) + Value(b) * Value(m.at(2, k))) + Value(cp[k]);
    ZELK_TRY(entry.set_f32(RingField::pos_z, p[2].f32()));
    ZELK_TRY(entry.set_f32(RingField::pos_y, p[1].f32()));
    ZELK_TRY(entry.set_f32(RingField::floor_y, extended_minus_f32(p[1], rated->drop)));
    ZELK_TRY(entry.set_f32(RingField::pos_x, p[0].f32()));

    const std::array<float, 3> v = rated_rolling::start_velocity(m, *rated, contact);
    ZELK_TRY(entry.set_f32(RingField::vel_z, v[2]));
    ZELK_TRY(entry.set_f32(RingField::vel_y, v[1]));
    ZELK_TRY(entry.set_f32(RingField::vel_x, v[0]));
    ZELK_TRY(write_spin(entry, rated->spin_seed));
    ZELK_TRY(entry.set_i32(RingField::cell, ring_field_setter::cell_handle));

    std::int32_t seed = 0;
    {
        auto handover = block.handover.write();
        // Unsigned arithmetic makes the multiplication wrap. This seed is shared with the plain
        // dust's jitter and the dust cloud.
        seed = handover->marks_seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(handover->marks_seed) * 157u + 71u);
    }
    ZELK_TRY(entry.set_f32(RingField::size, static_cast<float>((seed & 0x3FFF) | 0x4000)));
    ZELK_TRY(entry.set_i32(RingField::life, ring_field_setter::life_handle));
    ZELK_TRY(entry.set_f32(RingField::fade, f32_over_int(ring_field_setter::life_handle, pass.fade_amount)));
    ZELK_TRY(entry.set_f32(RingField::alpha, pass.twin_alpha));
    ZELK_TRY(entry.set_word(RingField::car, pass.car));
    // The caller has checked that e is at least 4096, so the goal is positive.
    ZELK_TRY(entry.set_i32(RingField::size_goal, e));
    ZELK_TRY(entry.set_i32(RingField::word31, car.i32(ms::speed)));
    return entry.set_f32(RingField::size, int_times_f32(e, rated->size_factor));
}

// The rated emitter's sums: E the rate plus the speed figure, acc the rolled distance plus the
// speed, T the step.
struct RatedSums {
    // The step t means something only once e has passed the 4096 test, so that test has to come
    // first.
    std::int32_t rate = 0, e = 0, acc = 0, t = 0;
};
RatedSums rated_sums(marks::MarksBlock& block, const WheelContact& contact, CarMarksC car) {
    RatedSums s;
    s.rate = rated_rolling::rate(*block.car_pass.read(), block.rated_params, contact.f32(4 * cw::roll_speed));
    // The sums are formed unsigned so that they wrap, then read as signed for the comparisons.
    const std::uint32_t e = static_cast<std::uint32_t>(s.rate) + car.u32(ms::speed_figure);
    s.e = static_cast<std::int32_t>(e);
    s.acc = static_cast<std::int32_t>(contact.u32(4 * cw::counter) + car.u32(ms::speed));
    // One and a half times e: for 5000 it is 10000 - 2500 = 7500.
    s.t = static_cast<std::int32_t>(2u * e - (e >> 1));
    return s;
}

}  // namespace

// Adds the three speed magnitudes to the count carried over. Ground 10, side 2, roll 13 and a
// count of 12 give 10 + 2 + 3 + 12 = 27.
rolling_dust::RollMeasure rolling_dust::roll_measure(const WheelContact& contact) {
    const float d = contact.f32(4 * cw::roll_speed), x = contact.f32(4 * cw::side_speed),
                b = contact.f32(4 * cw::ground_speed), c = contact.f32(4 * cw::counter);
    const Value a = ((Value(magnitude(b)) + Value(magnitude(x))) + Value(std::fabs((Value(b) - Value(d)).f64()))) + Value(c);
    RollMeasure out;
    out.a = a.f32();
    out.f = a.i32();
    // Below 24 no dust is due; u is not worked out and h keeps its default.
    if (out.f <= 23) return out;
    const Value u = (Value(magnitude(x)) * Value(fig::dust_side_gain) + Value(std::fabs((Value(d) - Value(b)).f64()))) *
                    Value(fig::contact_gain);
    out.u = u.f32();
    // Compares the extended u, not its rounded copy; 1 marks dust too faint to show, 0 a particle
    // that is due.
    out.h = Value(fig::dust_floor) > u ? 1 : 0;
    return out;
}

std::array<Value, 3> rolling_dust::spread_point(const std::array<float, 3>& contact_point, const marks::CarPass& pass,
                                                std::int32_t r) {
    std::array<Value, 3> p{};
    for (std::size_t k = 0; k < 3; ++k) p[k] = Value(contact_point[k]) + Value(pass.turned_side[k]) * Value(r);
    return p;
}

std::array<Value, 3> rolling_dust::start_velocity(const marks::DustParams& dust, const x87::Matrix4& m,
                                                  const WheelContact& contact, const marks::CarPass& pass) {
    const float side = contact.f32(4 * cw::side_speed), ground = contact.f32(4 * cw::ground_speed),
                roll = contact.f32(4 * cw::roll_speed);
    const auto& f = dust.speed_factors;
    std::array<Value, 3> v{};
    for (int k = 0; k < 3; ++k) {
        const std::size_t n = 3 * static_cast<std::size_t>(k);
        // Side speed acts along matrix row 0 and ground speed along row 2, but rolling speed along
        // the pass's turned side.
        v[static_cast<std::size_t>(k)] = triple_products_sum(m.at(0, k), side, f[n], m.at(2, k), ground, f[n + 1],
                                                             pass.turned_side[static_cast<std::size_t>(k)], roll, f[n + 2]);
    }
    return v;
}

// Driven by the rolling speed alone, not the slip. A divisor of 1 gives a rate of 0, a smaller
// positive one a negative rate when range and k[3] are positive.
std::int32_t rated_rolling::rate(const marks::CarPass& pass, InlineSection<marks::RatedParams>& rated, float s) {
    const auto k = rated.read()->rate_factors;
    const Value range = pass.range;
    return ((range - range / ((Value(s) * Value(k[0])) * Value(k[1]) + Value(k[2]))) * Value(k[3])).i32();
}

std::array<float, 3> rated_rolling::start_velocity(const x87::Matrix4& m, const marks::RatedParams& rated,
                                                   const WheelContact& contact) {
    const float side = contact.f32(4 * cw::side_speed), ground = contact.f32(4 * cw::ground_speed),
                roll = contact.f32(4 * cw::roll_speed);
    const auto& g = rated.speed_factors;
    std::array<float, 3> v{};
    for (int k = 0; k < 3; ++k) {
        const std::size_t n = 3 * static_cast<std::size_t>(k);
        // Ground and rolling speed share matrix row 2 here and differ only in their factors.
        v[static_cast<std::size_t>(k)] =
            triple_products_sum(m.at(0, k), side, g[n], m.at(2, k), ground, g[n + 1], m.at(2, k), roll, g[n + 2]).f32();
    }
    return v;
}

Status emit_rolling_dust(Session& session, WheelContact& contact, CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    rolling_dust::RollMeasure r = rolling_dust::roll_measure(contact);
    if (r.h == 0) {
        // Asked for its possible failure; the answer is not used, so a null handle is refused even
        // when the ring is full.
        ZELK_TRY(emitters::ring_has_room(block.ring));
        if (!names_car_block(session, car.u32(ms::matrix_car)))
            return Error::bad_input(std::string(null_car_object_or_matrix));
    }
    auto dust = block.dust_params.write();
    // Measured again before the counter is written; the counter is one of the inputs, so measuring
    // after the write would count the speeds twice.
    r = rolling_dust::roll_measure(contact);
    block.ring.variables.write()->ring_scratch = r.f;
    // Stays as the running sum if the call ends at the next test; otherwise the remainder replaces
    // it.
    contact.set_f32(4 * cw::counter, r.a);
    if (r.h == 2) return ok();
    // Drops the fraction and any further whole multiples of 24: 27 leaves 3, and 60 leaves 12 with
    // still one particle.
    const std::int32_t rest = r.f % 24;
    contact.set_f32(4 * cw::counter, static_cast<float>(rest));
    // The scratch word now holds the bits of a float, where it held the whole-number sum before.
    block.ring.variables.write()->ring_scratch = std::bit_cast<std::int32_t>(r.u);
    // Faint dust ends here after its distance has been used up, so it does not build towards a
    // later particle.
    if (r.h == 1) return ok();
    const marks::CarPass pass = *block.car_pass.read();
    float u = r.u;
    // Written as a negated comparison so that a NaN is replaced by the range too, as is a value
    // equal to or above it.
    if (!(u < pass.range)) {
        u = pass.range;
        block.ring.variables.write()->ring_scratch = std::bit_cast<std::int32_t>(u);
    }
    // Life and opacity both grow with the limited u, so stronger slip gives dust that is denser
    // and, with a positive gain, lasts longer.
    const std::int32_t life = round_product_sum(u, fig::dust_life_gain, fig::dust_life_bias);
    const float alpha = product_f32(u, pass.twin_alpha);
    {
        auto vars = block.ring.variables.write();
        // Recorded before the room test, so they are updated even when the ring is full and no
        // particle is added.
        vars->dust_life = life;
        vars->dust_alpha = alpha;
    }
    if (!ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();
    return add_rolling_dust(session, *dust, contact, car, life, alpha);
}

Status emit_rolling_particles_rated(Session& session, WheelContact& contact, CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    // Tests the words themselves, so a speed of -0.0 does not count as still.
    const bool still = zero_word(contact.f32(4 * cw::side_speed)) && zero_word(contact.f32(4 * cw::ground_speed));
    RatedSums s = rated_sums(block, contact, car);
    // The same three conditions that lead to a particle below, apart from room in the ring; a call
    // that would add none is not refused.
    if (s.e >= 4096 && s.acc >= s.t && !still) {
        ZELK_TRY(emitters::ring_has_room(block.ring));
        if (!names_car_block(session, car.u32(ms::matrix_car)))
            return Error::bad_input(std::string(null_car_object_or_matrix));
    }
    s = rated_sums(block, contact, car);
    block.ring.variables.write()->rated_rate = s.rate;
    if (s.e < 4096) return ok();
    // Short of a step, the grown sum is stored and nothing is thrown.
    if (s.acc < s.t) {
        contact.set_i32(4 * cw::counter, s.acc);
        return ok();
    }
    // With e = 5000 the step is 7500 and a sum of 8000 leaves 500. The reduction comes before the
    // test for stillness and room, so a particle withheld there is lost, not saved up.
    contact.set_u32(4 * cw::counter, static_cast<std::uint32_t>(s.acc) % static_cast<std::uint32_t>(s.t));
    if (still || !ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();
    return add_rated_particle(session, contact, car, s.e);
}

}  // namespace zelk::effects
