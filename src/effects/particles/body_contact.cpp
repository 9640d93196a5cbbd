/*
 * Turns the surface number under a contact into one emitter and runs it.
 * emit_body_contact_particles asks choose_contact_emitter for the choice, then either calls an
 * emitter declared elsewhere or throws the contact ribbons itself. The ribbons' path works out a
 * count, then starts ring entries one by one until the count is reached or the ring is full. The
 * marks block carries the shared state: the car pass gives the tag, scales and range, and the
 * particle ring takes the entries. The car pass must therefore be set for this car before a
 * contact is handed in.
 */
#include "effects/particles/body_contact.hpp"

#include <array>
#include <bit>

#include "effects/particles/contact/contact_shared.hpp"
#include "effects/particles/contact/dust_cloud.hpp"
#include "effects/particles/contact/grit_bursts.hpp"
#include "effects/particles/contact/rolling_dust.hpp"
#include "effects/particles/contact/slip_spray.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace cw = marks_settings::contact_word;
using x87::Value;

// The contact ribbons' base velocity and jitter amount: no step changes them.
constexpr std::array<float, 3> ribbon_velocity{0.0f, 0.0f, 0.0f};
constexpr float ribbon_jitter = 128.0f;

// The emitter of surfaces 1..12 for a wheel (group 0); the fifth record differs only on 1 and 3.
constexpr std::array<ContactEmitter, 13> wheel_emitters{
    ContactEmitter::none,             ContactEmitter::rolling_dust,     ContactEmitter::grit_a_and_cloud,
    ContactEmitter::grit_b_and_cloud, ContactEmitter::grit_a_and_cloud, ContactEmitter::slip_spray,
    ContactEmitter::grit_a_and_cloud, ContactEmitter::grit_a_and_cloud, ContactEmitter::grit_a_and_cloud,
    ContactEmitter::grit_a_and_cloud, ContactEmitter::none,             ContactEmitter::slip_snow_cloud,
    ContactEmitter::grit_a_and_cloud,
};

// The ribbon count: m = 4 (dust_word >> 6), scaled by the contact's amount while that stays
// below the marks' range.
std::int32_t contact_ribbon_count(const WheelContact& contact, const marks::CarPass& pass) {
    // The shift drops the low six bits, so m moves in steps of 4: a dust word of 200 gives 200 >>
    // 6 = 3 and m = 12. It also keeps m below 2^28, so the cast to signed cannot turn it negative.
    const std::int32_t m = static_cast<std::int32_t>(4u * (contact.u32(4 * cw::dust_word) >> 6));
    const Value p = Value(contact.f32(4 * cw::ribbon_amount)) * Value(marks::contact_figures::contact_gain);
    // With m = 12, a p of 0.5 under a larger range gives 6 ribbons; once p reaches the range the
    // factor is 1 and all 12 are thrown.
    const Value factor = Value(pass.range) > p ? p : Value(1.0f);
    return (Value(m) * factor).i32();
}

Result<std::uint32_t> start_contact_ribbon(marks::MarksBlock& block, const WheelContact& contact,
                                           const marks::CarPass& pass, std::uint32_t rgb) {
    // The entry is started before its fields are filled, so a failing setter leaves it in the ring
    // partly written. The index goes back to the caller, which reads this entry again for the next
    // ribbon's colour.
    const std::uint32_t index =
        ZELK_TRY(emitters::start_ring_entry(block.ring, pass.car_tag, rgb, contact_ribbon_kind));
    const auto& v = ribbon_velocity;
    // The first draw goes to x, the second to y, the third to z.
    const Jittered j = jitter_point(block.handover.write()->marks_seed, ribbon_jitter, v[2], v[1], v[0]);
    // The base velocity was passed as z, y, x, so values[0] is the z part and values[2] the x
    // part.
    const float vx = j.values[2], vz = j.values[0];
    // Clearing the sign keeps y from pointing down: a jittered -40 becomes 40.
    const float vy = magnitude(j.values[1]);
    const float x = contact.f32(4 * cw::contact_point), y = contact.f32(4 * (cw::contact_point + 1)),
                z = contact.f32(4 * (cw::contact_point + 2));
    const ring_field_setter::Handle entry{&block.ring, index};
    ZELK_TRY(entry.set_f32(RingField::vel_z, vz));
    ZELK_TRY(entry.set_f32(RingField::vel_y, vy));
    ZELK_TRY(entry.set_f32(RingField::vel_x, vx));
    ZELK_TRY(entry.set_f32(RingField::pos_x, x));
    ZELK_TRY(entry.set_f32(RingField::pos_y, y));
    // The floor lies chance_scale below the contact point. The same figure scales the second
    // surface's chance in choose_surface, so changing it affects both.
    ZELK_TRY(entry.set_f32(RingField::floor_y, (Value(y) - Value(pass.chance_scale)).f32()));
    ZELK_TRY(entry.set_f32(RingField::pos_z, z));
    // tail_x must be cleared here, as emit_contact_ribbons takes the next ribbon's colour from it.
    ZELK_TRY(entry.set_word(RingField::tail_x, 0));
    ZELK_TRY(entry.set_word(RingField::tail_y, 0));
    ZELK_TRY(entry.set_word(RingField::tail_z, 0));
    ZELK_TRY(entry.set_i32(RingField::life, contact_ribbon_life));
    ZELK_TRY(entry.set_word(RingField::car, block.car_pass.read()->car));
    ZELK_TRY(entry.set_f32(RingField::fade, f32_over_int(contact_ribbon_life, pass.fade_amount)));
    return index;
}

}  // namespace

// The order of the tests matters. The range test comes first because the surface later indexes the
// 13-entry table. The group 1 tests come before the rated switch, so the fifth record on surface 1
// throws ribbons even with the switch set, while a wheel there gets rolling_rated with it and
// rolling_dust without. On surface 3 the fifth record gets the first grit parameters where the
// table gives a wheel the second.
ContactEmitter choose_contact_emitter(std::int32_t group, std::int32_t surface, bool rated_switch) {
    if (surface < 1 || surface > 12) return ContactEmitter::none;
    if (group == 1 && surface == 1) return ContactEmitter::contact_ribbons;
    if (group == 1 && surface == 3) return ContactEmitter::grit_a_and_cloud;
    if (surface == 1 && rated_switch) return ContactEmitter::rolling_rated;
    return wheel_emitters[static_cast<std::size_t>(surface)];
}

Status emit_contact_ribbons(marks::MarksBlock& block, const WheelContact& contact, CarMarksC car) {
    const marks::CarPass pass = *block.car_pass.read();
    const std::int32_t n = contact_ribbon_count(contact, pass);
    // Stored before the loop, so the scratch word holds the count asked for even when the ring
    // fills up early. A count of zero or less adds nothing.
    block.ring.variables.write()->ring_scratch = n;
    std::uint32_t last = 0;
    for (std::int32_t k = 0; k < n; ++k) {
        if (!ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();
        // Every ribbon after the first takes the tail word of the one before, which was cleared.
        std::uint32_t rgb = car.u32(marks_settings::colour) & 0xFFFFFF;
        // With n = 3 the first ribbon has the car's colour and the other two have colour 0.
        if (k > 0) {
            const marks::RingEntry before = ZELK_TRY(ring_entries::entry(block.ring, last));
            rgb = before[static_cast<std::size_t>(RingField::tail_x)] & 0xFFFFFF;
        }
        last = ZELK_TRY(start_contact_ribbon(block, contact, pass, rgb));
    }
    return ok();
}

Status emit_body_contact_particles(Session& session, std::int32_t group, std::int32_t surface, WheelContact& contact,
                                   CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    // The switch is read anew for this contact, so a change to it takes effect from the next
    // contact on.
    const ContactEmitter chosen = choose_contact_emitter(group, surface, block.ribbons.read()->rated_switch != 0);
    switch (chosen) {
        case ContactEmitter::none: return ok();
        case ContactEmitter::contact_ribbons: return emit_contact_ribbons(block, contact, car);
        case ContactEmitter::rolling_dust: return emit_rolling_dust(session, contact, car);
        case ContactEmitter::rolling_rated: return emit_rolling_particles_rated(session, contact, car);
        case ContactEmitter::grit_a_and_cloud:
        case ContactEmitter::grit_b_and_cloud: {
            // Both grit cases share the burst pair and differ only in the parameter block.
            GritPair pair{grit_bursts::burst_pair(block),
                          chosen == ContactEmitter::grit_a_and_cloud ? &block.grit_params_a : &block.grit_params_b};
            // A failed burst returns here, so its dust cloud is not started.
            ZELK_TRY(emit_wheel_grit_bursts(session, pair, contact, car));
            return emit_wheel_dust_cloud(session, contact, car);
        }
        case ContactEmitter::slip_spray:
        case ContactEmitter::slip_snow_cloud: {
            // Spray and snow run the same emitter; they differ in parameters, ring kind, life and
            // the descriptor's last argument, 1 for snow and 0 for spray.
            const bool snow = chosen == ContactEmitter::slip_snow_cloud;
            auto params = (snow ? block.snow_params : block.spray_params).write();
            const SprayDescriptor d = snow ? spray_descriptor(*params, slip_snow_kind, slip_snow_life, 1)
                                           : spray_descriptor(*params, slip_spray_kind, slip_spray_life, 0);
            return emit_slip_spray(session, d, contact, car.u32(marks_settings::colour), car.u32(marks_settings::matrix_car));
        }
    }
    // The enumerators all return inside the switch, so only a value outside the enum gets here.
    return ok();
}

}  // namespace zelk::effects
