/*
 * Undoes a car's move and corrects its speeds, working on the car image and the record of kept
 * values that a CarWork holds together. put_car_back writes the kept place, orientation and probe
 * faces into the car, and judge_speed_loss compares the car-frame speed with the kept one and
 * leaves the share in the record. limit_car_speed needs the car alone and brings its spin and
 * speeds into range. restore_kept_speed needs the car's collision matrix to be current, because it
 * derives the car-frame speed through it.
 */
#include "physics/put_back.hpp"

#include <bit>
#include <cmath>
#include <string>

#include "logfile/game_log.hpp"
#include "physics/car_vectors.hpp"
#include "physics/contact_layout.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::physics {

namespace {

using x87::Value;

constexpr std::uint32_t work_copy_dwords = 0x7C;
constexpr std::uint32_t probe_face_dwords = 64;  // the work copy's first field
constexpr float slow_kept_speed = 8.0f;
constexpr float spin_limit = 4.0f;
constexpr float speed_component_limit = 80.0f;

float length_of(const Vec3& v) {
    x87::X87Extended out;
    x87::length3_f32(out, v.data());
    return x87::f80_to_f32(out);
}

std::string float_piece(float v) {
    auto text = strings::format::float_text(std::bit_cast<std::uint32_t>(v), 5);
    return text.text.substr(0, text.length);
}

}  // namespace

Status put_car_back(CarWork& work, const sections::ProbeRecord& probes) {
    const std::uint32_t n = work.car.u32(car::probe_count);
    // Checked before the first write, so a refused call leaves the put-back counter and the car as
    // they were. Counts of 65 to 124 pass, yet 64 faces (256 bytes) are copied below.
    if (n > work_copy_dwords) return Error::bad_input(std::string(past_work_copy));
    work.record.set_u32(record::put_back_count, work.record.u32(record::put_back_count) + 1);
    work.car.put_bytes(car::position, work.record.bytes(record::kept_position, 12));
    work.car.put_bytes(car::orientation, work.record.bytes(record::kept_orientation, 64));
    // The work copy's fields past the probe faces are reached only by counts above 64, which
    // the car step refuses before its passes.
    const std::uint32_t faces = n < probe_face_dwords ? n : probe_face_dwords;
    work.car.put_bytes(car::kept_probe_faces, probes.bytes(sections::probe_record::kept_list, 4 * faces));
    return ok();
}

void judge_speed_loss(CarWork& work) {
    const Vec3 kept = load3(work.record, record::kept_frame_speed);
    const float length = length_of(kept);
    // A NaN length leaves the share of an earlier call in the record and stops nothing.
    if (std::isnan(length)) return;
    if (length != 0.0f) {
        const Vec3 now = load3(work.car, car::heading_velocity);
        const float along = x87::dot3(now[0], kept[0], now[1], kept[1], now[2], kept[2]).f32();
        // The dot product carries the kept length as a factor twice over, hence two divisions:
        // kept (10, 0, 0) and now (4, 0, 0) give 40, then 4, then 0.4, which is below one half.
        const float once = (Value(along) / Value(length)).f32();
        work.record.set_f32(record::kept_speed_share, (Value(once) / Value(length)).f32());
    }
    // Also ends the call for a zero kept length, whose share was not written above.
    if ((length < 0 ? -length : length) < slow_kept_speed) return;
    if (work.record.f32(record::kept_speed_share) < 0.5f && work.record.u32(record::hold_flag) == 0) {
        work.car.set_f32(car::front_wheel_speed, 0.0f);
        work.car.set_f32(car::rear_wheel_speed, 0.0f);
        work.car.set_u32(car::engine_speed, 0);
    }
}

void limit_car_speed(CarImage car, float limit) {
    Vec3 speed = load3(car, car::velocity);
    if (!std::isfinite(speed[0]) || !std::isfinite(speed[1]) || !std::isfinite(speed[2])) {
        logfile::write_line("*** INFINITY", false, 1);
        logfile::write_line("[car0.newxspd] =", false, 1);
        logfile::write_line(float_piece(speed[0]), false, 1);
        logfile::write_line(float_piece(speed[1]), false, 1);
        logfile::write_line(float_piece(speed[2]), true, 1);
        car.fill(car::spin, 12, 0);
        car.fill(car::velocity, 12, 0);
        car.fill(car::heading_velocity, 12, 0);
    }
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t at = car::spin + 4 * k;
        float s = car.f32(at);
        // NaN needs its own test, since it would fail both comparisons and stay in the spin.
        if (std::isnan(s) || s < -spin_limit) s = -spin_limit;
        if (s > spin_limit) s = spin_limit;
        car.set_f32(at, s);
    }
    // Read again because the branch above may have zeroed the velocity.
    speed = load3(car, car::velocity);
    for (float& v : speed) {
        if (v < -speed_component_limit) v = -speed_component_limit;
        if (v > speed_component_limit) v = speed_component_limit;
    }
    store3(car, car::velocity, speed);
    const float size = length_of(speed);
    // Negated so that a NaN limit returns here too. A speed of (60, 80, 0) under a limit of 50 has
    // size 100 and factor 0.5, and becomes (30, 40, 0).
    if (!(size > limit)) return;
    const float factor = (Value(limit) / Value(size)).f32();
    Vec3 frame = load3(car, car::heading_velocity);
    for (std::size_t k = 0; k < 3; ++k) {
        speed[k] = (Value(speed[k]) * Value(factor)).f32();
        frame[k] = (Value(frame[k]) * Value(factor)).f32();
    }
    store3(car, car::velocity, speed);
    store3(car, car::heading_velocity, frame);
}

void restore_kept_speed(CarWork& work) {
    work.car.put_bytes(car::spin, work.record.bytes(record::kept_spin, 12));
    const Vec3 speed = load3(work.record, record::kept_speed);
    store3(work.car, car::velocity, speed);
    store3(work.car, car::heading_velocity, turned_by(work.car, car::collision_matrix, speed));
}

}  // namespace zelk::physics
