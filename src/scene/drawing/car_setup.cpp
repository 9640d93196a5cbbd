/*
 * Supplies the car drawing with the pieces it needs: which car a view follows, the depth clear
 * noted under a car, the pose matrix, and the light direction turned by the car's rotation. The
 * functions keep no state of their own; the depth clear writes into the polygon header and reports
 * through a callback, and the pose turn falls back to the identity when no entry can be read.
 */
#include "scene/drawing/car_setup.hpp"

#include <algorithm>

#include "zelk/base/math/x87.hpp"
#include "zelk/core/race/axis_rotation.hpp"

namespace zelk::scene {
namespace {

x87::Matrix4 car_setup_identity() {
    x87::Matrix4 m;
    m.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return m;
}

x87::Matrix4 car_setup_product(const x87::Matrix4& a, const x87::Matrix4& b) {
    x87::Matrix4 out, scratch = car_setup_identity();
    race::compose_matrices(out, a, b, scratch);
    return out;
}

// The cast through 16 bits restores the sign: 0xFFF0 gives -16, not 65520.
std::int32_t signed_half(std::uint32_t word, int shift) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word >> shift));
}

// The sine and cosine of a light angle's low byte from the table (0 past its end).
std::array<float, 2> sine_cosine(std::span<const float> table, std::int32_t angle) {
    // The mask also brings negative angles into 0 to 255: angle 1 gives 255 x 16 = 4080 with its
    // cosine at 5104, and angle -1 gives 16 with its cosine at 1040.
    const std::size_t entry = static_cast<std::size_t>((-angle) & 0xFF) * 16;
    const auto at = [&](std::size_t i) { return i < table.size() ? table[i] : 0.0f; };
    return {at(entry), at(entry + 1024)};
}

}  // namespace

Result<std::uint32_t> view_car(const ViewCarWords& race_cell, std::uint32_t view) {
    if (view <= 1) return race_cell.cars[view];
    if (view <= 3) return view + race_cell.base;
    return Error::bad_input(std::string(view_past_four));
}

void clear_car_depth(const CarDepthClear& clear, PolygonWork& header, const NoteClear& note) {
    if (!clear.clear_switch) return;
    header.clear_rectangle = clear.rectangle;
    if (clear.keeps_depth || !note) return;
    const auto [a, b] = clear.rectangle;
    note(signed_half(a, 0), signed_half(a, 16), signed_half(b, 0), signed_half(b, 16));
}

x87::Matrix4 pose_turns(std::span<const PoseEntry> table, std::int32_t index, const race::AngleUnit& unit) {
    if (table.empty()) return car_setup_identity();
    // The index is held to the 52 entries, then to the given table: index 60 in a table of 10
    // reads entry 9.
    const auto n = static_cast<std::uint32_t>(std::clamp<std::int32_t>(index, 0, pose_entries - 1));
    const auto read = session::pose_entry(table, std::min<std::uint32_t>(n, static_cast<std::uint32_t>(table.size() - 1)));
    if (!read.ok()) return car_setup_identity();
    const PoseEntry& entry = *read;
    race::AxisRotations turns;
    race::set_axis_rotation(unit, turns, 0, x87::f64_to_i32(entry.first[0]));
    race::set_axis_rotation(unit, turns, 2, x87::f64_to_i32(entry.first[1]));
    return car_setup_product(turns.axes[0], turns.axes[2]);
}

std::array<float, 3> set_light_direction(std::span<const float> sine_table, const std::array<std::int32_t, 2>& angles,
                                         const x87::Matrix4& car_rotation) {
    const auto [s0, c0] = sine_cosine(sine_table, angles[0]);
    const auto [s1, c1] = sine_cosine(sine_table, angles[1]);
    x87::Matrix4 first = car_setup_identity(), second = car_setup_identity();
    // Both turns start as the identity, so the cells not set here leave the turn's own axis
    // unchanged.
    first.at(1, 1) = c0, first.at(1, 2) = s0, first.at(2, 1) = -s0, first.at(2, 2) = c0;
    second.at(0, 0) = c1, second.at(0, 2) = -s1, second.at(2, 0) = s1, second.at(2, 2) = c1;
    const x87::Matrix4 turn = car_setup_product(car_setup_product(first, second), car_rotation);
    double out[3];
    x87::transform_vector(out, turn, false, 0.0, 0.0, 1.0);
    return {x87::store_f32(out[0]), x87::store_f32(out[1]), x87::store_f32(out[2])};
}

}  // namespace zelk::scene
