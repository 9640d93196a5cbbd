/*
 * Advances the car's pose by one step. move_body adds the velocity to the integer position, makes
 * a small rotation from the spin with axis_rotation, applies it to the orientation, and derives
 * the collision matrix and the body angles from the result. The order matters: move_point_by_spin
 * reads the orientation back from the car image, so the new one must be stored before it runs,
 * while the collision matrix it uses is still the one the car came in with.
 */
#include "physics/body_motion.hpp"

#include <bit>

#include "physics/car_vectors.hpp"
#include "physics/contact_layout.hpp"
#include "physics/helpers.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/fdlibm.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

// Each product is rounded before it enters a sum, so merging steps would change the low bits of
// the matrix and of the working values. For the axis (0, 0, 1) the rows are (c, s, 0), (-s, c, 0)
// and (0, 0, 1), the layout for row vectors.
AxisRotation axis_rotation(float angle, const std::array<float, 3>& axis) {
    using x87::Value;
    const auto [sine, cosine] = x87::sin_cos(angle);
    const float s = Value(sine).f32();
    const float c = Value(cosine).f32();
    const float t = (Value(1.0) - Value(c)).f32();
    const auto [x, y, z] = axis;
    auto product = [](float a, float b, float d) { return ((Value(a) * Value(b)) * Value(d)).f32(); };
    auto scaled = [](float a, float b) { return (Value(a) * Value(b)).f32(); };
    const float txz = product(t, x, z), txy = product(t, x, y), tyz = product(t, y, z);
    const float sx = scaled(s, x), sy = scaled(s, y), sz = scaled(s, z);
    auto diagonal = [&](float component) {
        const Value root = x87::sqrt(Value(component < 0 ? -component : component));
        return (Value(c) + Value(t) * root).f32();
    };
    auto add = [](float a, float b) { return (Value(a) + Value(b)).f32(); };
    auto sub = [](float a, float b) { return (Value(a) - Value(b)).f32(); };

    AxisRotation rotation;
    rotation.matrix.m = {diagonal(x), add(txy, sz), sub(txz, sy), 0,
                         sub(txy, sz), diagonal(y), add(tyz, sx), 0,
                         add(txz, sy), sub(tyz, sx), diagonal(z), 0,
                         0,            0,           0,           1};
    rotation.work = {s, c, t, txz, txy, tyz, sx, sy, sz};
    return rotation;
}

std::int32_t angle_to_int(float a, float b, float c, float d) {
    using x87::Value;
    return (((Value(a) * Value(b)) * Value(c)) * Value(d)).i32();
}

}  // namespace zelk::physics

namespace zelk::physics {

namespace {

using x87::Value;

x87::Matrix4 matrix_of(const CarImage& car, std::size_t at) {
    x87::Matrix4 m;
    for (std::size_t i = 0; i < 16; ++i) m.m[i] = car.f32(at + 4 * i);
    return m;
}
void put_matrix(CarImage& car, std::size_t at, const x87::Matrix4& m) {
    for (std::size_t i = 0; i < 16; ++i) car.set_f32(at + 4 * i, m.m[i]);
}

// The body angle of an arc tangent: 2^28 to the turn, widened to 2^32.
std::int32_t body_angle(const CarWork& work, float angle) {
    const std::int32_t narrow = angle_to_int(angle, work.constant(constants::unit_factor),
                                             work.constant(constants::angle_scale), work.constant(constants::angle_factor));
    // Shifted as unsigned so that the value wraps like an angle: half a turn, 2^27, becomes 2^31
    // and reads back as the most negative integer. A quarter turn, 2^26, becomes 2^30.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(narrow) << 4);
}

}  // namespace

// The spin is brought into the car's frame by the collision matrix, crossed with the point there,
// and the result is carried back by the orientation. Its y part is dropped, so the height stays as
// it was.
void move_point_by_spin(CarWork& work, const std::array<float, 3>& point, float weight, float share) {
    CarImage& car = work.car;
    const Vec3 spin = turned_by(car, car::collision_matrix, load3(car, car::spin));
    Vec3 v = turned_by(car, car::orientation, cross3(spin, point));
    for (float& c : v) c = (Value(c) * Value(share)).f32();
    for (float& c : v) c = (Value(c) * Value(weight)).f32();
    const Value scale = Value(work.constant(constants::unit_factor));
    const Value step = Value(work.constant(constants::step_length));
    car.set_i32(car::position, car.i32(car::position) + ((Value(v[0]) * scale) * step).i32());
    car.set_i32(car::position + 8, car.i32(car::position + 8) + ((Value(v[2]) * scale) * step).i32());
}

void move_body(Session& session, CarWork& work) {
    CarImage& car = work.car;
    const float unit = work.constant(constants::unit_factor);
    const float step = work.constant(constants::step_length);
    const float zero = work.constant(constants::zero);
    for (std::size_t axis : {std::size_t{0}, std::size_t{2}, std::size_t{1}}) {
        const std::size_t at = car::position + 4 * axis;
        const Value moved = (Value(unit) * Value(car.f32(car::velocity + 4 * axis))) * Value(step);
        car.set_i32(at, car.i32(at) + moved.i32());
    }

    const Vec3 spin = load3(car, car::spin);
    x87::X87Extended length;
    x87::length3_f32(length, spin.data());
    const float spin_size = x87::f80_to_f32(length);
    car.set_f32(car::spin_size, spin_size);
    x87::Matrix4 orientation = matrix_of(car, car::orientation);
    // A zero spin has no direction to normalise, so the turn is skipped. The Session's turn and
    // contact matrices then keep their earlier contents.
    if (std::bit_cast<std::uint32_t>(spin_size) != 0) {
        float unit_axis[4];
        race::normalise_vector(unit_axis, zero, spin.data());
        const float angle = (Value(spin_size) * Value(step)).f32();
        AxisRotation rotation = axis_rotation(angle, {unit_axis[0], unit_axis[1], unit_axis[2]});
        race::orthonormalise(zero, rotation.matrix);
        *session.turn_matrix.write() = rotation.matrix;
        // The contact matrix takes the orientation as composed, before the orthonormalising below,
        // so it can differ slightly from the one stored in the car.
        auto contact = session.contact_matrix.write();
        x87::Matrix4 scratch = orientation;
        race::compose_matrices(orientation, orientation, rotation.matrix, scratch);
        *contact = orientation;
    }
    // Done on each step, turned or not, so that rounding errors do not build up over repeated
    // products.
    race::orthonormalise(zero, orientation);
    put_matrix(car, car::orientation, orientation);

    const bool wheel_down = car.u8(car::all_wheels_off) == 0;
    if (wheel_down) {
        float w[4];
        for (std::size_t i = 0; i < 4; ++i) w[i] = magnitude(car.f32(car::yaw_shares + 4 * i));
        const Value rear = Value(w[0]) + Value(w[3]);
        const Value all = rear + (Value(w[1]) + Value(w[2]));
        // With all four shares at zero there is nothing to split, and the test avoids 0 / 0.
        // Shares of 1, 3, 3, 1 give the rear 2 / 8 = 0.25 and leave 0.75 for the front.
        if (all.f64() != 0.0) {
            float share = (rear / all).f32();
            // Written as a negation so that a NaN becomes 0 too.
            if (!(share > 0.0f)) share = 0.0f;
            if (share >= 1.0f) share = 1.0f;
            const float weight = work.record.f32(record::axle_weight);
            move_point_by_spin(work, {0.0f, 0.0f, car.f32(car::rear_right_z)}, weight, share);
            move_point_by_spin(work, {0.0f, 0.0f, car.f32(car::front_left_z)}, weight,
                               (Value(1.0) - Value(share)).f32());
        }
    }

    x87::Matrix4 collision;
    race::cofactor_matrix(zero, orientation, collision);
    put_matrix(car, car::collision_matrix, collision);

    // With the wheels off the ground the angles keep their last values, unless the flag is 1.
    if (car.u8(car::view_kind_flag) != 1 && !wheel_down) return;
    Vec3 forward = turned_by(car, car::orientation, Vec3{0.0f, 0.0f, 1.0f});
    // The heading is measured from the z axis towards x: a forward vector of (0, 0, 1) gives 0 and
    // (1, 0, 0) a quarter turn.
    const float heading = Value(fdlibm::atan2(forward[0], forward[2])).f32();
    forward = turned_by(car, car::orientation, Vec3{0.0f, 0.0f, 1.0f});
    // The arc tangent of the vertical part alone, negated, so a raised nose gives a negative
    // pitch.
    const float pitch = -Value(x87::f80_atan2(forward[1], 1.0f)).f32();
    const Vec3 side = turned_by(car, car::orientation, Vec3{1.0f, 0.0f, 0.0f});
    // Pitching shortens the side vector's vertical part; dividing by the cosine undoes that before
    // the roll is taken.
    const float across = (Value(side[1]) / Value(x87::cos(pitch))).f32();
    const float roll = Value(x87::f80_atan2(across, 1.0f)).f32();
    car.set_i32(car::body_angles, body_angle(work, heading));
    car.set_i32(car::body_angles + 4, body_angle(work, pitch));
    car.set_i32(car::body_angles + 8, body_angle(work, roll));
}

}  // namespace zelk::physics
