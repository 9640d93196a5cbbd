/*
 * Turns one contact into a force: it finds the velocity of the contact point, builds one impulse
 * along the normal and one against the sliding, and divides their sum by the step length. The
 * force and the point in car axes go to a body or wheel entry of the physics record. The contact
 * record gets the two speeds back and its world point is overwritten, so it must be refilled
 * before another call.
 */
#include "physics/contact_force.hpp"

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "physics/helpers.hpp"
#include "physics/layout.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::physics {

using x87::Value;

namespace {

// Above 1, so the impulse is larger than one that only cancels the closing speed.
constexpr double restitution = 1.1;
constexpr double later_pass_share = 0.1;

using Vec = std::array<float, 3>;

Vec load(const ContactImage& c, std::size_t at) {
    return {c.f32(at), c.f32(at + 4), c.f32(at + 8)};
}

// a x b, each component a difference of two products rounded to f32.
Vec cross(const Vec& a, const Vec& b) {
    return {race::products_difference(a[1], b[2], a[2], b[1]), race::products_difference(a[2], b[0], a[0], b[2]),
            race::products_difference(a[0], b[1], a[1], b[0])};
}

Value dot(const Vec& a, const Vec& b) {
    return x87::dot3(a[0], b[0], a[1], b[1], a[2], b[2]);
}

float length(const Vec& v) {
    x87::X87Extended out;
    x87::length3_f32(out, v.data());
    return x87::f80_to_f32(out);
}

Vec turned(const std::array<float, 16>& matrix, const Vec& v) {
    Vec out{};
    scene::rotate_f32(out.data(), std::span<const float, 15>(matrix.data(), 15), v.data());
    return out;
}

std::array<float, 16> contact_force_matrix_at(const CarImage& car, std::size_t at) {
    std::array<float, 16> m{};
    for (std::size_t i = 0; i < 16; ++i) m[i] = car.f32(at + 4 * i);
    return m;
}

}  // namespace

void contact_force(ContactImage contact_record, CarWork& work, std::uint32_t targets, std::size_t index) {
    bool wheel = (targets & to_wheel_record) != 0;
    std::size_t limit = wheel ? record::wheel_contact_count : record::body_contact_count;
    if (index >= limit) panic("a contact record past its table: " + std::to_string(index));

    Vec n = load(contact_record, contact::normal);
    Vec r = load(contact_record, contact::point);
    Vec v = load(contact_record, contact::velocity);
    Vec w = load(contact_record, contact::turn);
    auto to_car = contact_force_matrix_at(work.car, car::turn_matrix);
    auto to_world = contact_force_matrix_at(work.car, car::orientation);

    // Turning adds w x r to the velocity at the point: w = (0, 2, 0) and r = (1, 0, 0) add (0, 0,
    // -2).
    Vec spin = cross(w, r);
    Vec u{};
    for (int i = 0; i < 3; ++i) u[i] = (Value(v[i]) + spin[i]).f32();
    // Positive while the point moves against the normal, that is, into the contact.
    Value closing = -dot(u, n);
    // The floor is smallest where the normal is upright and largest at a vertical wall, so even a
    // resting or parting contact is given at least this closing speed.
    Value floor = Value(work.constant(constants::one)) - magnitude(n[1]) + work.constant(constants::floor_allowance);
    if (closing < floor) closing = floor;

    // The turning factors belong to the car's own axes, so r x n is turned into them, scaled axis
    // by axis and turned back to world axes.
    Vec resist = turned(to_car, cross(r, n));
    resist[0] = (Value(resist[0]) * work.constant(constants::turn_across)).f32();
    resist[1] = (Value(resist[1]) * work.constant(constants::turn_up)).f32();
    resist[2] = (Value(resist[2]) * work.constant(constants::turn_along)).f32();
    Vec s = turned(to_world, resist);
    // (r x s) . n equals minus s . (r x n), hence the sign. With positive factors, a normal
    // passing further from the centre makes this term larger and the impulse smaller.
    Value k_term = -dot(cross(r, s), n);
    Value j = closing * restitution / (k_term + work.constant(constants::one));
    Vec normal_impulse{};
    for (int i = 0; i < 3; ++i) normal_impulse[i] = (j * n[i]).f32();

    // Splits the point's velocity into a part along the normal and the sliding left over.
    Value along_normal = dot(u, n);
    Vec normal_part{}, sliding{};
    for (int i = 0; i < 3; ++i) {
        normal_part[i] = (along_normal * n[i]).f32();
        sliding[i] = (Value(u[i]) - normal_part[i]).f32();
    }
    contact_record.set_f32(contact::normal_speed, length(normal_part));
    float slide_length = length(sliding);
    contact_record.set_f32(contact::sliding_speed, slide_length);

    std::uint32_t pass = work.record.u32(record::pass_counter);
    // After pass 0 the computed impulse is replaced, not added to: pass 2 of 10 gives 0.1 * 2 / 10
    // = 0.02 along the normal, whatever the speed.
    if (pass != 0) {
        Value share = Value(later_pass_share) * static_cast<double>(pass) /
                      static_cast<double>(work.record.u32(record::pass_limit));
        for (int i = 0; i < 3; ++i) normal_impulse[i] = (Value(n[i]) * share).f32();
    }

    Vec slide_impulse{};
    // The impulse opposes the sliding and is cut to the limit: sliding at 8 with a limit of 2 is
    // scaled by 0.25. No sliding leaves it at zero.
    if (slide_length != 0) {
        float slide_limit = contact_record.f32(contact::sliding_limit);
        for (int i = 0; i < 3; ++i) slide_impulse[i] = -sliding[i];
        if (!std::isnan(slide_limit) && slide_length > slide_limit) {
            Value scale = Value(slide_limit) / slide_length;
            for (int i = 0; i < 3; ++i) slide_impulse[i] = (Value(slide_impulse[i]) * scale).f32();
        }
    }

    std::size_t at = wheel ? record::wheel_record(index) : record::body(index);
    float step = work.constant(constants::step_length);
    Vec point = turned(to_car, r);
    for (int i = 0; i < 3; ++i) {
        // The sum is rounded to f32 before the division; joining the two steps could change the
        // last bit.
        float total = (Value(normal_impulse[i]) + slide_impulse[i]).f32();
        work.record.set_f32(at + 4 * i, (Value(total) / step).f32());
        work.record.set_f32(at + record::point_x + 4 * i, point[i]);
        contact_record.set_f32(contact::point + 4 * i, point[i]);
    }
}

}  // namespace zelk::physics
