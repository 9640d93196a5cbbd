/*
 * Turns the car's state into force and point entries of the body records, one function for each
 * kind of force. The order of calls counts in one place: wheel_springs takes its stiffness from
 * the y force that set_wheel_weights leaves in record 0, so the weights must be loaded first.
 * wheel_springs also keeps each wheel's squeeze in the car image, because the next call needs it
 * for the damping.
 */
#include "physics/body_forces.hpp"

#include <span>

#include "physics/layout.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::physics {

using x87::Value;

namespace {

constexpr float downforce_gain = 0.0001f;
constexpr float rest_offset = 0.325f;
constexpr float corners[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}};

std::array<float, 16> matrix_at(const CarImage& car, std::size_t at) {
    std::array<float, 16> m{};
    for (std::size_t k = 0; k < 16; ++k) m[k] = car.f32(at + 4 * k);
    return m;
}

// Turns three consecutive floats in place. All three are read before one is written, since each
// result depends on the whole triple.
void turn_triple(RecordImage& record, std::size_t at, std::span<const float, 15> matrix) {
    float in[3] = {record.f32(at), record.f32(at + 4), record.f32(at + 8)};
    float out[3];
    scene::rotate_f32(out, matrix, in);
    for (int k = 0; k < 3; ++k) record.set_f32(at + 4 * k, out[k]);
}

}  // namespace

void set_wheel_weights(CarWork& work, float load_factor) {
    auto& rec = work.record;
    float one = work.constant(constants::one);
    float quarter = work.constant(constants::quarter);
    float l = load_factor >= one ? load_factor : one;  // a NaN counts as 1.0 too
    // Only the part above 1 adds load, scaled by the quarter: with the constants at 1 and 0.25, a
    // factor of 3 gives 1 + 2 x 0.25 = 1.5.
    Value load = (Value(l) - one) * quarter + one;
    float weight = (Value(quarter) * -(load * rec.f32(record::gravity) * rec.f32(record::finished_factor))).f32();
    auto matrix = matrix_at(work.car, car::turn_matrix);
    std::span<const float, 15> turn(matrix.data(), 15);
    for (std::size_t n = 0; n < 4; ++n) {
        std::size_t at = record::body(record::weight_first + n);
        rec.set_f32(at + record::force_y, weight);
        turn_triple(rec, at + record::force_x, turn);
        rec.set_f32(at + record::point_x, corners[n][0]);
        rec.set_f32(at + record::point_z, corners[n][1]);
        turn_triple(rec, at + record::point_x, turn);
    }
}

void downforce(CarWork& work, const Vec3& ground) {
    // Byte 3371 is the rear wheels' free flag by the wheel code that writes it; the downforce
    // has always read this byte, and so it stays.
    if ((work.car.u8(car::rear_wheels_free) & 1) != 0) return;
    auto& rec = work.record;
    Value v = work.car.f32(car::forward_speed);
    // The speed enters squared, so forwards and backwards press alike. At a speed of 50 its term
    // is 2500 x 0.0001 = 0.25, added to the base before gravity scales both.
    float size = ((v * v * downforce_gain + rec.f32(record::downforce_base)) * rec.f32(record::gravity)).f32();
    rec.set_f32(record::downforce_size, size);
    std::size_t at = record::body(record::downforce_record);
    // Along the ground's normal, not the car's own down axis (0, -size, 0): the car sits nose up
    // on its springs under this force at its rear, and along its own axis the force leans
    // backwards with it: a car left on flat ground then crept some 30 mm in ten seconds, and
    // more than 0.1 m against its handbrake.
    for (std::size_t k = 0; k < 3; ++k) rec.set_f32(at + record::force_x + 4 * k, (-(Value(size) * ground[k])).f32());
    rec.set_f32(at + record::point_z, -1.0f);
}

void air_drag(CarWork& work, float divisor, float factor) {
    std::size_t at = record::body(record::air_drag_record);
    for (std::size_t k = 0; k < 3; ++k) {
        float v = work.car.f32(car::heading_velocity + 4 * k);
        Value drag = Value(v) * v * factor / divisor;
        // The magnitude is taken so that the sign of factor or divisor cannot turn the drag round.
        // A velocity of 10 with factor 0.5 and divisor 1000 stores -0.05.
        float d = Value(drag.f64() < 0 ? -drag.f64() : drag.f64()).f32();
        // At least zero (a negative zero too) drags backwards; a NaN velocity gives +d.
        work.record.set_f32(at + 4 * k, v >= 0 ? -d : d);
    }
}

void wheel_springs(CarWork& work, ImageCRef<sections::probe_record::size> probes, float height_reference,
                   const WheelNormals& ground) {
    auto& c = work.car;
    auto& rec = work.record;
    float unit = work.constant(constants::one);
    float depth_scale = work.constant(constants::unit_factor);
    float travel = rec.f32(record::suspension_travel);
    // With positive gravity the weight is negative, so the springs push up. On a level car a
    // squeeze of 0.5 gives -(2 x 0.5 x stiffness), which just balances the weight on that corner.
    float stiffness = rec.f32(record::body(0) + record::force_y);
    float force[4];
    for (std::size_t i = 0; i < 4; ++i) {
        float previous = c.f32(car::squeeze + 4 * i);
        c.set_f32(car::previous_squeeze + 4 * i, previous);
        double depth = probes.i32(sections::probe_record::depth + 4 * i);
        // A negative depth means a pressed wheel: minus a quarter of the travel gives 0.25. The
        // limits below keep the result within 0 to 1, and a NaN becomes 0.
        float squeeze = (Value(-depth) / depth_scale / travel).f32();
        if (!(squeeze > 0)) squeeze = 0.0f;
        if (squeeze >= unit) squeeze = unit;
        c.set_f32(car::squeeze + 4 * i, squeeze);
        float spring = (-(Value(2.0) * squeeze * stiffness)).f32();
        float damping = ((Value(squeeze) - previous) * rec.f32(record::suspension_damping)).f32();
        // A falling squeeze means that the wheel extends, and that direction has its own factor.
        if (damping < 0) damping = (Value(damping) * rec.f32(record::rebound)).f32();
        // At zero squeeze the damping is left out, so a wheel that has just come off the ground is
        // not pulled back to it.
        force[i] = squeeze > 0 ? (Value(spring) + damping).f32() : spring;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // A squeeze of 0.5 adds nothing here, which matches the balance point of the springs.
        Value height = Value(height_reference) - rec.f32(record::suspension_height) + rest_offset +
                       (Value(c.f32(car::squeeze + 4 * i)) - 0.5) * travel;
        c.set_i32(car::rest_heights + 4 * i, (height * depth_scale).i32());
    }
    float side_height = -rec.f32(record::side_force_height);
    float length_height = -rec.f32(record::length_force_height);
    for (std::size_t i = 0; i < 4; ++i) {
        float x = c.f32(car::wheel_x + 4 * i), y = c.f32(car::wheel_y + 4 * i), z = c.f32(car::wheel_z + 4 * i);
        std::size_t spring = record::body(record::spring_first + i);
        for (std::size_t k = 0; k < 3; ++k)
            rec.set_f32(spring + record::force_x + 4 * k, (Value(force[i]) * ground[i][k]).f32());
        rec.set_f32(spring + record::point_x, x);
        rec.set_f32(spring + record::point_y, y);
        rec.set_f32(spring + record::point_z, z);
        // These records get only their points here: the wheel's own x and z, at one height for all
        // four wheels.
        for (auto [first, height] : {std::pair{record::side_first, side_height}, std::pair{record::length_first, length_height}}) {
            std::size_t at = record::body(first + i);
            rec.set_f32(at + record::point_x, x);
            rec.set_f32(at + record::point_y, height);
            rec.set_f32(at + record::point_z, z);
        }
    }
    rec.set_f32(record::body(record::speed_drag_record) + record::point_y, 0.0f);
}

}  // namespace zelk::physics
