/*
 * Starts at most one particle per call for one of a car's twin emitters. The car's level for that
 * twin sets the chance, and a ring entry is then filled in field by field through its handle.
 * Three random states are kept apart: random_a decides whether to emit, random_b gives spin, angle
 * and size, and the marks seed jitters the velocity. The small helpers above the emitter do its
 * arithmetic, rounding to f32 at fixed points.
 */
#include "effects/particles/twins.hpp"

#include <bit>

#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

namespace ms = marks_settings;
using x87::Value;

PlacedPoint place_lowered_point(const std::array<float, 3>& p, const x87::Matrix4& m, float d) {
    double placed[3];
    x87::transform_vector(placed, m, true, p[0], p[1], p[2]);
    PlacedPoint out{x87::store_f32(placed[0]), x87::store_f32(placed[1]), 0.0f, x87::store_f32(placed[2])};
    // The floor lies d under the rounded y: y = 1.5 and d = 0.5 give 1.0. The ring steps end an
    // entry that drops below its floor.
    out.floor = (Value(out.y) - Value(d)).f32();
    return out;
}

// The result is as long as the shorter input, and the products are not rounded to f32.
std::vector<double> products_to_extended(std::span<const float> a, std::span<const float> b) {
    std::vector<double> out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = (Value(a[i]) * Value(b[i])).f64();
    return out;
}

float product_sum(float a, float b, float c, float d) {
    return ((Value(a) * Value(b)) * Value(c) + Value(d)).f32();
}

Status set_ring_vector_component(marks::ParticleRing& ring, std::uint64_t index, std::size_t k, float value) {
    static constexpr std::array<RingField, 3> fields{RingField::vel_x, RingField::vel_y, RingField::vel_z};
    return ring_field_setter::set_f32(ring, index, fields[bounded(k, fields.size())], value);
}

Status emit_twin_particle_first(Session& session, const TwinDescriptor& twin, CarMarksC car) {
    marks::MarksBlock& block = session.marks;
    auto params = block.twins[bounded(twin.twin, block.twins.size())].write();
    const std::int32_t level = car.i32(ms::twin_levels + 4 * std::size_t{twin.twin});
    // Looks at the coming draw without storing it, so a failed check returns before the random
    // state or the noted level changes. The draw gives 0..7: level 3 passes on 0, 1 and 2, three
    // times in eight, and a level of 0 or less does not pass.
    if (((next_draw(params->random_a) >> 16) & 7) < level) {
        // Just an error matters here; whether there is room is asked again below.
        ZELK_TRY(emitters::ring_has_room(block.ring));
        if (!names_car_block(session, car.u32(ms::matrix_car))) return Error::bad_input(std::string(null_car_or_matrix));
        if (level > 8) return Error::bad_input(std::string(level_past_table));
    }
    block.twin.write()->level = level;
    // Now the same draw is stored, so the chance moves on even when no particle follows.
    params->random_a = next_draw(params->random_a);
    if (((params->random_a >> 16) & 7) >= level) return ok();
    const std::array<float, 3> motion = triple(car, ms::motion);
    block.twin.write()->motion = motion;
    // A full ring is no error. The motion has been noted and random_a has advanced by then, but
    // random_b has not.
    if (!ZELK_TRY(emitters::ring_has_room(block.ring))) return ok();

    const marks::CarPass pass = *block.car_pass.read();
    const std::uint32_t index =
        ZELK_TRY(emitters::start_ring_entry(block.ring, pass.car_tag, car.u32(ms::colour) & 0xFFFFFF, twin.kind));
    const x87::Matrix4 m = ZELK_TRY(car_matrix(session, car.u32(ms::matrix_car)));
    const ring_field_setter::Handle entry{&block.ring, index};
    // The matrix's second row in reverse, z first. The push factors are therefore in z, y, x order
    // as well, and q[2], q[1], q[0] below turn the products back to x, y, z. Three push factors
    // are needed for those reads.
    const std::array<float, 3> u{m.at(1, 2), m.at(1, 1), m.at(1, 0)};

    const PlacedPoint at = place_lowered_point(block.twin.read()->point, m, params->drop);
    ZELK_TRY(entry.set_f32(RingField::pos_x, at.x));
    ZELK_TRY(entry.set_f32(RingField::pos_y, at.y));
    ZELK_TRY(entry.set_f32(RingField::floor_y, at.floor));
    ZELK_TRY(entry.set_f32(RingField::pos_z, at.z));

    const std::vector<double> q = products_to_extended(u, params->push_factors);
    const Jittered j = jitter_point(block.handover.write()->marks_seed, params->jitter, q[2], q[1], q[0]);
    const float rate = block.frame.read()->rate;
    // Each velocity is motion * rate * scale + jitter: 20 * 0.5 * 0.1 + 0.25 = 1.25.
    for (std::size_t k = 0; k < 3; ++k)
        ZELK_TRY(set_ring_vector_component(block.ring, index, k,
                                           product_sum(motion[k], rate, params->velocity_scales[k], j.values[k])));

    // One draw serves three fields. Bits 0..5 give a spin of -32..31, bits 6..17 the angle, and
    // bit 2, shared with the spin, the size. A draw of 0x1234 gives spin 20, angle 72 and size
    // 0x8000.
    params->random_b = next_draw(params->random_b);
    ZELK_TRY(entry.set_i32(RingField::spin, (params->random_b & 0x3F) - 32));
    ZELK_TRY(entry.set_i32(RingField::angle, (params->random_b >> 6) & 0xFFF));
    ZELK_TRY(entry.set_word(RingField::cell, twin.cell & 0x3F));
    const std::int32_t size = (params->random_b & 4) == 0 ? 0x4000 : 0x8000;
    block.ring.variables.write()->ring_scratch = size;
    ZELK_TRY(entry.set_f32(RingField::size, static_cast<float>(size)));
    const std::int32_t life = pass.twin_life[bounded(static_cast<std::size_t>(level), pass.twin_life.size())];
    ZELK_TRY(entry.set_i32(RingField::life, life));
    ZELK_TRY(entry.set_f32(RingField::fade, f32_over_int(life, pass.fade_amount)));
    ZELK_TRY(entry.set_f32(RingField::alpha, pass.twin_alpha));
    ZELK_TRY(entry.set_word(RingField::car, pass.car));
    return ok();
}

}  // namespace zelk::effects
