/*
 * Adds one exhaust smoke particle for a car. The car's checks come first, then a ring entry is
 * taken and the model's exhaust point is turned into a start point with a floor below it. The
 * smoke input becomes a strength, which later sets fade, opacity and size. The velocity comes from
 * the matrix's third row and also spreads the start point by a random share, so it must be worked
 * out before the final position.
 */
#include "effects/particles/exhaust.hpp"

#include <bit>

#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

namespace ms = marks_settings;
using x87::Value;

LoweredPoint rotate_offset(const std::array<float, 3>& o, const x87::Matrix4& m, float a, float b, float d) {
    const Value s = a;
    double turned[3];
    x87::transform_vector(turned, m, true, (s * Value(o[2])).f64(), (s * (Value(o[1]) - Value(b))).f64(),
                          (-(s * Value(o[0]))).f64());
    LoweredPoint p;
    p.x = (Value(turned[0]) - Value(m.at(3, 0))).f32();
    p.y = (Value(turned[1]) - Value(m.at(3, 1))).f32();
    p.z = (Value(turned[2]) - Value(m.at(3, 2))).f32();
    // Taken from y after its rounding to f32, so the floor lies under the stored height.
    p.floor = (Value(p.y) - Value(d)).f32();
    return p;
}

// For a positive c the result climbs from c - 1 towards c as a b grows: with c = 10, a product of
// 0 gives 9 and one of 30 gives 9.75.
float fade_term(float a, float b, float c) {
    return (Value(c) - Value(c) / (Value(a) * Value(b) + Value(c))).f32();
}

std::array<float, 3> scale_by_parts(const x87::Matrix4& m, float s, const std::array<float, 3>& factors) {
    std::array<float, 3> v{};
    for (int k = 0; k < 3; ++k) v[k] = ((Value(m.at(2, k)) * Value(s)) * Value(factors[k])).f32();
    return v;
}

std::array<float, 3> point_along(std::int32_t n, const std::array<float, 3>& v, std::int32_t t,
                                 const std::array<float, 3>& p, float k) {
    std::array<float, 3> out{};
    // The product n k is shared by the three components and stays unrounded; with n = 0 the point
    // does not move.
    const Value nk = Value(n) * Value(k);
    for (std::size_t c = 0; c < 3; ++c) out[c] = (Value(p[c]) + (nk * Value(v[c])) * Value(t)).f32();
    return out;
}

std::int32_t round_product_sum(float a, float b, float c) {
    return (Value(a) * Value(b) + Value(c)).i32();
}

Status emit_exhaust_smoke(Session& session, CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    // Only a refusal counts here; the yes or no is dropped so that a full ring still lets the
    // car's checks below report their errors. The second call acts on the answer.
    ZELK_TRY(emitters::ring_has_room(block.ring));
    if (!names_car_block(session, car.u32(ms::matrix_car))) return Error::bad_input(std::string(null_car_or_matrix));
    const std::int32_t model = car.i32(ms::car_model);
    if (model < 0 || model > 33) return Error::bad_input(std::string(exhaust_model_past));
    if (!ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();

    const marks::CarPass pass = *block.car_pass.read();
    const std::uint32_t index =
        ZELK_TRY(emitters::start_ring_entry(block.ring, pass.car_tag, car.u32(ms::colour) & 0xFFFFFF, exhaust_kind));
    const x87::Matrix4 m = ZELK_TRY(car_matrix(session, car.u32(ms::matrix_car)));
    const ring_field_setter::Handle entry{&block.ring, index};
    // Held for writing to the end, since the record supplies the gains and also takes back both
    // random seeds.
    auto exhaust = block.exhaust.write();
    const std::array<float, 3> o = block.splines.blend.read()->model_points[static_cast<std::size_t>(model)];
    const std::uint32_t elapsed = block.frame.read()->elapsed;

    // This unspread position is stored first and overwritten after the spread; the floor is
    // written only here and so keeps the unspread height.
    const LoweredPoint at = rotate_offset(o, m, pass.exhaust_scale, pass.exhaust_lift, exhaust->drop);
    ZELK_TRY(entry.set_f32(RingField::pos_x, at.x));
    ZELK_TRY(entry.set_f32(RingField::pos_y, at.y));
    ZELK_TRY(entry.set_f32(RingField::floor_y, at.floor));
    ZELK_TRY(entry.set_f32(RingField::pos_z, at.z));
    const float strength = fade_term(car.f32(ms::smoke_input), exhaust->level_gain, pass.range);
    block.ring.variables.write()->ring_scratch = std::bit_cast<std::int32_t>(strength);
    const std::array<float, 3> v = scale_by_parts(m, exhaust->drop, exhaust->velocity_factors);
    ZELK_TRY(entry.set_f32(RingField::vel_x, v[0]));
    ZELK_TRY(entry.set_f32(RingField::vel_y, v[1]));
    ZELK_TRY(entry.set_f32(RingField::vel_z, v[2]));

    exhaust->random_a = next_draw(exhaust->random_a);
    // The low 16 bits give 0..65535 as the share of the path, scaled by the spread and by the
    // frame's elapsed time.
    const std::array<float, 3> p = point_along(exhaust->random_a & 0xFFFF, v, static_cast<std::int32_t>(elapsed),
                                               {at.x, at.y, at.z}, pass.spread_scale);
    ZELK_TRY(entry.set_f32(RingField::pos_x, p[0]));
    ZELK_TRY(entry.set_f32(RingField::pos_y, p[1]));
    ZELK_TRY(entry.set_f32(RingField::pos_z, p[2]));
    exhaust->random_b = next_draw(exhaust->random_b);
    // Spin and angle use separate bits of one draw: 0x1234 gives a spin of 52 - 32 = 20 and an
    // angle of 72. Their ranges are -32..31 and 0..4095.
    ZELK_TRY(entry.set_i32(RingField::spin, (exhaust->random_b & 0x3F) - 32));
    ZELK_TRY(entry.set_i32(RingField::angle, (exhaust->random_b >> 6) & 0xFFF));
    ZELK_TRY(entry.set_i32(RingField::cell, ring_field_setter::cell_plain));
    ZELK_TRY(entry.set_i32(RingField::life, ring_field_setter::life_plain));
    ZELK_TRY(entry.set_f32(RingField::fade, ((Value(strength) * Value(pass.fade_amount)) / Value(250.0)).f32()));
    ZELK_TRY(entry.set_f32(RingField::alpha, product_f32(strength, pass.smoke_alpha)));
    ZELK_TRY(entry.set_word(RingField::car, pass.car));
    // Rounded to an integer before use, so the goal size and the starting size are both derived
    // from the same whole number.
    const std::int32_t w = round_product_sum(exhaust->word_gain, strength, exhaust->word_bias);
    ZELK_TRY(entry.set_i32(RingField::size_goal, w));
    ZELK_TRY(entry.set_i32(RingField::word31, car.i32(ms::speed)));
    ZELK_TRY(entry.set_f32(RingField::size, int_times_f32(w, exhaust->size_per_word)));
    return ok();
}

}  // namespace zelk::effects
