/*
 * Places a car's four wheel contacts in the world and then runs the contacts through the emitters
 * one at a time. A contact is copied out of the car's record, given its surface for the frame,
 * handed to emit_body_contact_particles and written back. The emitters also read the car pass, so
 * its wheel number and side vectors are set before the hand-over they belong to. The fifth record
 * goes last, with its own random word and vectors.
 */
#include "effects/particles/car_emitters.hpp"

#include <bit>
#include <cmath>

#include "effects/particles/body_contact.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
using x87::Value;

// The surface of the frame: a draw of the random word below the contact's chance of its second
// surface takes the second surface's three words.
void choose_surface(marks::MarksBlock& block, WheelContact& contact, std::int32_t& random) {
    const std::int32_t chance = (Value(contact.f32(4 * cw::other_chance)) * Value(block.car_pass.read()->chance_scale)).i32();
    block.ring.variables.write()->ring_scratch = chance;
    // The draw is made whatever the chance, so the random word moves on once per contact.
    random = next_draw(random);
    // The low 16 bits give 0..65535, so a chance of 0 never swaps and one of 65536 always does. A
    // random word of 1 draws 197 + 93 = 290, which swaps for a chance of 291 but not for 290.
    if (static_cast<std::int32_t>(static_cast<std::uint32_t>(random) & 0xFFFF) < chance)
        for (std::size_t k = 0; k < 3; ++k)
            contact.set_u32(4 * (cw::surface + k), contact.u32(4 * (cw::other_surface + k)));
}

Status hand_over(Session& session, CarMarks car, std::size_t k, std::int32_t group, WheelContact& contact) {
    const Status emitted = emit_body_contact_particles(session, group, contact.i32(4 * cw::surface), contact, car);
    // The copy is put back before the result is returned, so a failed emitter's changes and the
    // chosen surface still reach the car's record.
    put_contact(car, k, contact);
    return emitted;
}

}  // namespace

Status emit_car_particles(Session& session, CarMarks car) {
    marks::MarksBlock& block = session.marks;
    const std::uint32_t handle = car.u32(ms::matrix_car);
    // Read before anything is written, so a refused handle leaves the record and the car pass as
    // they were.
    const x87::Matrix4 m = ZELK_TRY(car_block_matrix(session, handle));

    // The wheels laid out in the car's own space.
    const auto s = block.car_pass.read()->wheel_scales;
    const Value side = Value(car.i32(ms::contact_layout + 8)) * Value(s[2]) + Value(s[3]);
    const float za = (Value(car.i32(ms::contact_layout)) * Value(s[0])).f32();
    const float zb = (Value(car.i32(ms::contact_layout + 4)) * Value(s[1])).f32();
    const float xp = side.f32(), xn = (-side).f32();
    const float y = ((Value(car.i32(ms::contact_layout + 12)) * Value(s[4]) - Value(s[5])) - Value(s[6])).f32();
    {
        auto pass = block.car_pass.write();
        // These replace the box figures turn_side_vectors took from the looks table. With za =
        // 100, zb = -140 and a box_scale of 0.5, box_z is 120.
        pass->box_x = Value(std::fabs(xn)).i32();
        pass->box_z = ((Value(std::fabs(za)) + Value(std::fabs(zb))) * Value(pass->box_scale)).i32();
    }
    const std::array<std::array<float, 3>, 4> local{{{xn, y, za}, {xp, y, za}, {xn, y, zb}, {xp, y, zb}}};
    // All four points are stored before the next loop, whose contact copies include them.
    for (std::size_t w = 0; w < 4; ++w) {
        double turned[3];
        x87::transform_vector(turned, m, true, local[w][0], local[w][1], local[w][2]);
        put_triple(car, ms::contacts[w] + 4 * cw::contact_point,
                   {x87::store_f32(turned[0]), x87::store_f32(turned[1]), x87::store_f32(turned[2])});
    }

    for (std::size_t w = 0; w < 4; ++w) {
        // Wheels 0 and 1 use the vectors left by turn_side_vectors; wheels 2 and 3 use the
        // matrix's row 0 and negated row 2.
        if (w == 2) {
            auto pass = block.car_pass.write();
            pass->side_cross = {m.at(0, 0), m.at(0, 1), m.at(0, 2)};
            pass->turned_side = {-m.at(2, 0), -m.at(2, 1), -m.at(2, 2)};
        }
        block.car_pass.write()->wheel = static_cast<std::int32_t>(w);
        WheelContact contact = contact_of(car, w);
        std::int32_t random = block.car_pass.read()->wheel_random;
        choose_surface(block, contact, random);
        block.car_pass.write()->wheel_random = random;
        ZELK_TRY(hand_over(session, car, w, 0, contact));
    }

    // The fifth record, with the body's vectors.
    {
        auto pass = block.car_pass.write();
        pass->side_cross = pass->body_cross;
        pass->turned_side = pass->body_turned;
    }
    WheelContact fifth = contact_of(car, 4);
    // Scaled only now, so the wheels saw the full figure. follow_motion sets it afresh on the next
    // pass, so the scaling does not build up.
    car.set_i32(ms::speed_figure, (Value(car.i32(ms::speed_figure)) * Value(block.car_pass.read()->figure_scale)).i32());
    // Added as unsigned, so the counter wraps instead of overflowing.
    fifth.set_i32(4 * cw::counter, static_cast<std::int32_t>(fifth.u32(4 * cw::counter) + 0x386A0u));
    const std::uint32_t toggle = fifth.u32(4 * cw::toggle);
    // The fifth record borrows a rear index in turn: from a toggle of 0, successive runs take 2,
    // 3, 2, 3.
    block.car_pass.write()->wheel = toggle == 1 ? 3 : 2;
    fifth.set_u32(4 * cw::toggle, toggle ^ 1u);
    fifth.set_f32(4 * cw::roll_speed, 0.0f);
    std::int32_t random = block.car_pass.read()->fifth_random;
    choose_surface(block, fifth, random);
    block.car_pass.write()->fifth_random = random;
    return hand_over(session, car, 4, 1, fifth);
}

}  // namespace zelk::effects
