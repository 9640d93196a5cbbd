/*
 * Turns the slip of one wheel contact into at most one cloud particle per call. The emitter runs
 * the rate step on a read-only record first, so it can refuse bad input before changing anything,
 * then runs it again with the record open for writing, stores the counter and, if a particle is
 * due and fits, fills a ring entry. The contact's counter carries the remaining distance from call
 * to call, and the seeds in the cloud record advance with each particle.
 */
#include "effects/particles/contact/dust_cloud.hpp"

#include <cmath>

#include "effects/particles/contact/contact_shared.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
using x87::Value;

// The refusal test and the real run both come through here, so they use the same two speeds and
// reach the same verdict.
emitters::RateStep cloud_rate_step(marks::MarksBlock& block, const WheelContact& contact, CarMarksC car,
                                   const marks::CloudParams& cloud) {
    return emitters::rate_step(*block.car_pass.read(), contact, car, cloud, contact.f32(4 * cw::roll_speed),
                               contact.f32(4 * cw::ground_speed));
}

// The particle itself, the rate step having said it is due and the ring having room.
Status add_cloud(Session& session, marks::CloudParams& cloud, const WheelContact& contact, CarMarksC car,
                 std::int32_t rate) {
    marks::MarksBlock& block = session.marks;
    const auto [pass, entry, m] = ZELK_TRY(start_contact_entry(session, car, dust_cloud_kind));

    cloud.side_seed = next_draw(cloud.side_seed);
    // One bit picks the place: b = 0 gives the pair (-1, 0), the contact minus matrix row 0; b = 1
    // gives (0, 1), the contact plus row 2.
    const std::int32_t b = cloud.side_seed & 1;
    block.car_pass.write()->side_pick = {b - 1, b};
    const auto p = dust_cloud::start_point(b - 1, m, b, contact_point_of(contact));
    ZELK_TRY(entry.set_f32(RingField::pos_z, p[2].f32()));
    ZELK_TRY(entry.set_f32(RingField::pos_y, p[1].f32()));
    // Subtracts from the extended height, not from the stored pos_y, so the floor is rounded once.
    ZELK_TRY(entry.set_f32(RingField::floor_y, extended_minus_f32(p[1], cloud.drop)));
    ZELK_TRY(entry.set_f32(RingField::pos_x, p[0].f32()));

    const std::array<float, 3> v = dust_cloud::start_velocity(pass, contact, cloud);
    ZELK_TRY(entry.set_f32(RingField::vel_z, v[2]));
    ZELK_TRY(entry.set_f32(RingField::vel_y, v[1]));
    ZELK_TRY(entry.set_f32(RingField::vel_x, v[0]));

    cloud.spin_seed = next_draw(cloud.spin_seed);
    // One draw serves both fields: the low 6 bits give a spin of -32 to 31, the next 12 an angle
    // of 0 to 4095. A seed of 0x12345 gives 5 - 32 = -27 and 0x48D = 1165.
    ZELK_TRY(entry.set_i32(RingField::spin, (cloud.spin_seed & 0x3F) - 32));
    ZELK_TRY(entry.set_i32(RingField::angle, (cloud.spin_seed >> 6) & 0xFFF));
    const std::uint32_t dust = contact.u32(4 * cw::dust_word);
    ZELK_TRY(entry.set_word(RingField::cell, dust & 0x3F));
    {
        auto handover = block.handover.write();
        // Worked unsigned so the product wraps instead of overflowing. The rolling emitters draw
        // from this same seed, so leaving the step out would change their particles.
        handover->marks_seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(handover->marks_seed) * 157u + 71u);
    }

    std::int32_t life = 0;
    {
        const auto places = block.places.read();  // the lives lie behind the place table
        // The index is 1 to 3 here: the emitter returned early on clear bits 6 and 7 and refused
        // words of 256 or more. A dust word of 0x85 gives cell 5 and life index 2.
        life = marks::cloud_lives[bounded(dust >> 6, marks::cloud_lives.size())];
    }
    ZELK_TRY(entry.set_i32(RingField::life, life));
    ZELK_TRY(entry.set_f32(RingField::fade, f32_over_int(life, pass.fade_amount)));
    ZELK_TRY(entry.set_f32(RingField::alpha, pass.twin_alpha));
    ZELK_TRY(entry.set_word(RingField::car, pass.car));
    // The same sum the rate step tested, so it is at least 4096 here; it sets both the size goal
    // and the starting size.
    const std::int32_t figure = static_cast<std::int32_t>(static_cast<std::uint32_t>(rate) + car.u32(ms::speed_figure));
    ZELK_TRY(entry.set_i32(RingField::size_goal, figure));
    ZELK_TRY(entry.set_i32(RingField::word31, car.i32(ms::speed)));
    ZELK_TRY(entry.set_f32(RingField::size, dust_cloud::size_of(figure, cloud.size_gain, cloud.size_base)));
    return ok();
}

}  // namespace

// The rate is 0 when the divisor is 1 and nears range times k[3] as the slip grows. With range
// 100, a divisor of 4 and k[3] = 10 it is (100 - 25) * 10 = 750.
emitters::RateStep emitters::rate_step(const marks::CarPass& pass, const WheelContact& contact, CarMarksC car,
                                       const marks::CloudParams& cloud, float roll_speed, float ground_speed) {
    const auto& k = cloud.rate_factors;
    const Value range = pass.range;
    const Value slip = std::fabs((Value(roll_speed) - Value(ground_speed)).f64());
    const std::int32_t rate =
        ((range - range / ((slip * Value(k[0])) * Value(k[1]) + Value(k[2]))) * Value(k[3])).i32();
    const std::int32_t v = static_cast<std::int32_t>(car.u32(ms::speed_figure) + static_cast<std::uint32_t>(rate));
    // Below this threshold the counter is left as it was, so the car's speed is not added to it.
    if (v < 4096) return {false, 0, rate, false};
    const std::uint32_t sum = contact.u32(4 * cw::counter) + car.u32(ms::speed);
    // One and a half times v, and never zero since v is at least 4096, which the remainder below
    // relies on. For v = 4750 the step is 9500 - 2375 = 7125.
    const std::uint32_t step = 2u * static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(v >> 1);
    if (static_cast<std::int32_t>(sum) < static_cast<std::int32_t>(step))
        return {true, static_cast<std::int32_t>(sum), rate, false};
    const bool still = zero_word(contact.f32(4 * cw::side_speed)) && zero_word(ground_speed);
    // A sum of several steps still yields one particle; the remainder carries on. With a step of
    // 7125 a sum of 8000 leaves 875. A still contact has its counter reduced too, but emits
    // nothing.
    return {true, static_cast<std::int32_t>(sum % step), rate, !still};
}

std::array<Value, 3> dust_cloud::start_point(std::int32_t a, const x87::Matrix4& m, std::int32_t b,
                                             const std::array<float, 3>& contact_point) {
    std::array<Value, 3> p{};
    for (std::size_t k = 0; k < 3; ++k)
        p[k] = (Value(a) * Value(m.m[k]) + Value(b) * Value(m.m[8 + k])) + Value(contact_point[k]);
    return p;
}

// The nine factors lie in threes per axis, in the order side, ground, roll; ground and roll speed
// both act along the turned side.
std::array<float, 3> dust_cloud::start_velocity(const marks::CarPass& pass, const WheelContact& contact,
                                                const marks::CloudParams& cloud) {
    const float side = contact.f32(4 * cw::side_speed), ground = contact.f32(4 * cw::ground_speed),
                roll = contact.f32(4 * cw::roll_speed);
    const auto& f = cloud.speed_factors;
    std::array<float, 3> v{};
    for (std::size_t k = 0; k < 3; ++k)
        v[k] = triple_products_sum(pass.side_cross[k], side, f[3 * k], pass.turned_side[k], ground, f[3 * k + 1],
                                   pass.turned_side[k], roll, f[3 * k + 2])
                   .f32();
    return v;
}

float dust_cloud::size_of(std::int32_t n, float gain, float base) {
    return (Value(n) * Value(gain) + Value(base)).f32();
}

Status emit_wheel_dust_cloud(Session& session, WheelContact& contact, CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    const std::uint32_t dust = contact.u32(4 * cw::dust_word);
    if ((dust & 0xC0) == 0) return ok();
    {
        // A trial run that changes nothing. The ring is asked for room only when a particle is
        // due, and a bad handle or dust word is refused only when that particle would really be
        // added. The read access ends with this block, before write access is taken.
        const auto cloud = block.cloud_params.read();
        if (cloud_rate_step(block, contact, car, *cloud).emit && ZELK_TRY(emitters::ring_has_room(block.ring))) {
            if (!names_car_block(session, car.u32(ms::matrix_car)))
                return Error::bad_input(std::string(null_car_object_or_matrix));
            if (dust >= 256) return Error::bad_input(std::string(wheel_flags_past_lives));
        }
    }
    auto cloud = block.cloud_params.write();
    const emitters::RateStep step = cloud_rate_step(block, contact, car, *cloud);
    // Stored on each call that gets this far, whether or not a particle follows.
    block.ring.variables.write()->rated_rate = step.rate;
    if (step.write_counter) contact.set_i32(4 * cw::counter, step.counter);
    // The counter has already been reduced, so a particle that finds the ring full is dropped, not
    // postponed.
    if (!step.emit || !ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();
    return add_cloud(session, *cloud, contact, car, step.rate);
}

}  // namespace zelk::effects
