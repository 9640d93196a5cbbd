/*
 * Throws one spray or snow particle from a slipping wheel when the ground speed makes it due. A
 * due particle has the ring's head entry and the car handle tested before the first write. The
 * slip then goes into the car pass record, and a ring entry is taken and filled word by word. The
 * wheel's parity settles the side, which turns both the slip and the push. Two seeds take part,
 * the record's own side seed and the shared marks seed, and both move on with a thrown particle.
 */
#include "effects/particles/contact/slip_spray.hpp"

#include "effects/particles/contact/contact_shared.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace cw = marks_settings::contact_word;
using x87::Value;

// Mode 0 takes a nonzero speed, however small; the other mode goes by the converted integer, so a
// magnitude of 1 is not due and 2 is.
bool spray_due(const SprayDescriptor& d, float ground) {
    const float g = magnitude(ground);
    return d.mode == 0 ? !zero_word(g) : Value(g).i32() > 1;
}

}  // namespace

// The values are matched to the fields by position, so their order here must follow the struct,
// throw words z, y, x included. They are copies; only the pointer reaches the live record.
SprayDescriptor spray_descriptor(marks::SprayParams& params, std::uint32_t kind, std::int32_t life, std::uint8_t mode) {
    return {&params,           kind,           params.push_x,  params.push_y,  params.push_z,    params.lift,
            params.jitter_amount, params.throw_z, params.throw_y, params.throw_x, params.spin_gain, life,
            mode};
}

float slip_spray::slip_difference(float a, float b) {
    return (Value(a) - Value(b)).f32();
}

std::array<float, 3> slip_spray::start_point(std::int32_t a, const x87::Matrix4& m, std::int32_t b,
                                             const std::array<float, 3>& contact_point) {
    std::array<float, 3> p{};
    for (int k = 0; k < 3; ++k)
        p[static_cast<std::size_t>(k)] =
            (((Value(a) * Value(m.at(0, k)) + Value(b) * Value(m.at(2, k))) + Value(contact_point[static_cast<std::size_t>(k)])) -
             Value(m.at(3, k)))
                .f32();
    return p;
}

std::array<Value, 3> slip_spray::start_velocity(const SprayDescriptor& d, const x87::Matrix4& m, std::int32_t side,
                                                float slip) {
    const Value s = side, u = slip;
    return {((Value(d.push_x) * Value(m.at(0, 0))) * s) * u, ((Value(d.push_y) * Value(m.at(0, 1))) * s + Value(d.lift)) * u,
            ((Value(d.push_z) * Value(m.at(0, 2))) * s) * u};
}

float slip_spray::throw_component(float a, float b, float c, float d) {
    return ((Value(a) * Value(b)) * Value(c) + Value(d)).f32();
}

std::int32_t slip_spray::spin_of(std::int32_t side, float gain) {
    return (Value(side) * Value(gain)).i32();
}

Status emit_slip_spray(Session& session, const SprayDescriptor& d, const WheelContact& contact, std::uint32_t colour,
                       std::uint32_t matrix_car) {
    marks::MarksBlock& block = session.marks;
    const float ground = contact.f32(4 * cw::ground_speed), side_speed = contact.f32(4 * cw::side_speed);
    const float g = magnitude(ground);
    const bool due = spray_due(d, ground);
    if (due) {
        ZELK_TRY(emitters::ring_has_room(block.ring));
        if (!names_car_block(session, matrix_car)) return Error::bad_input(std::string(null_car_object_or_matrix));
    }
    // Written even when no particle is due or the ring is full; a thrown particle replaces it
    // below with the slip of its side.
    block.car_pass.write()->slip = g;
    if (!due || !ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();

    const marks::CarPass pass = *block.car_pass.read();
    const std::uint32_t index = ZELK_TRY(emitters::start_ring_entry(block.ring, pass.car_tag, colour & 0xFFFFFF, d.kind));
    const ring_field_setter::Handle entry{&block.ring, index};
    const bool odd = (pass.wheel & 1) != 0;
    const std::int32_t side = odd ? 1 : -1;
    // With a ground magnitude of 10 and a side speed of 3, an odd wheel slips 13 and an even one
    // 7.
    const float slip = odd ? sum_f32(g, side_speed) : slip_spray::slip_difference(g, side_speed);
    {
        auto p = block.car_pass.write();
        p->spray_side = side;
        p->slip = slip;
    }
    const x87::Matrix4 m = ZELK_TRY(car_block_matrix(session, matrix_car));

    marks::SprayParams& params = *d.params;
    params.side_seed = next_draw(params.side_seed);
    // One draw gives both offsets: v lies in 0..16383, so v = 10000 puts the start 1808 along row
    // 0 and 10000 along row 2.
    const std::int32_t v = params.side_seed & 0x3FFF;
    block.car_pass.write()->side_pick = {v - 8192, v};
    const std::array<float, 3> p = slip_spray::start_point(v - 8192, m, v, contact_point_of(contact));
    ZELK_TRY(entry.set_f32(RingField::pos_z, p[2]));
    ZELK_TRY(entry.set_f32(RingField::floor_y, p[1]));
    ZELK_TRY(entry.set_f32(RingField::pos_y, p[1]));
    ZELK_TRY(entry.set_f32(RingField::pos_x, p[0]));

    const auto o = slip_spray::start_velocity(d, m, side, slip);
    // The point goes in as z, y, x, so values[0] is z and values[2] is x. The signed ground speed
    // is used for the throw below, while the slip was built on its magnitude.
    const Jittered j = jitter_point(block.handover.write()->marks_seed, d.jitter_amount, o[2].f64(), o[1].f64(), o[0].f64());
    ZELK_TRY(entry.set_f32(RingField::vel_z, slip_spray::throw_component(m.at(2, 2), d.throw_z, ground, j.values[0])));
    ZELK_TRY(entry.set_f32(RingField::vel_y, slip_spray::throw_component(m.at(2, 1), d.throw_y, ground, j.values[1])));
    ZELK_TRY(entry.set_f32(RingField::vel_x, slip_spray::throw_component(m.at(2, 0), d.throw_x, ground, j.values[2])));

    ZELK_TRY(entry.set_i32(RingField::spin, slip_spray::spin_of(side, d.spin_gain)));
    ZELK_TRY(entry.set_word(RingField::cell, contact.u32(4 * cw::dust_word) & 0x3F));
    // The mask leaves 0..4095 even for a negative draw, so the size starts within 30720..34815.
    ZELK_TRY(entry.set_i32(RingField::size, ((j.last >> 2) & 0xFFF) + 30720));
    ZELK_TRY(entry.set_word(RingField::alpha, ring_field_setter::alpha_fixed));
    ZELK_TRY(entry.set_i32(RingField::life, d.life));
    return entry.set_word(RingField::car, block.car_pass.read()->car);
}

}  // namespace zelk::effects
