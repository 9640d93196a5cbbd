// The Session's records beside the car physics step that are no owner cell: the engine
// parameter record (the current car's engine and gearbox words and its performance curves)
// and the probe record (the lists the ground probe fills for each probe point).
#pragma once

#include <cstddef>

#include "zelk/base/memory/image.hpp"

namespace zelk::sections {

// The performance run's times, top speed and power grade lie in the words right after the
// 523 engine words; the record holds them too.
namespace engine_parameters {
inline constexpr std::size_t size = 2108;
inline constexpr std::size_t word(std::size_t n) {
    return 4 * n;
}
inline constexpr std::size_t speed_curve = word(0);        // 250 f32
inline constexpr std::size_t gear_curve = word(256);       // 250 i32
inline constexpr std::size_t curve_points = 250;
inline constexpr std::size_t gear_speeds = word(512);      // four f32: first and top gear, short then long
inline constexpr std::size_t target_speeds = word(516);    // two f32
inline constexpr std::size_t upshift = word(518);          // up-shift revs fraction
inline constexpr std::size_t downshift_revs = word(519);   // down-shift current-revs limit, brake off
inline constexpr std::size_t downshift_braking = word(520);  // the same with the brake held
inline constexpr std::size_t downshift_target = word(521);   // down-shift target revs limit
inline constexpr std::size_t torque_scale = word(522);     // the power factor word
inline constexpr std::size_t target_times = word(523);     // two f32 seconds
inline constexpr std::size_t top_speed = word(525);
inline constexpr std::size_t power_grade = word(526);      // copied to the car for the performance run
static_assert(power_grade + 4 == size);
}  // namespace engine_parameters

namespace probe_record {
inline constexpr std::size_t points = 64;
inline constexpr std::size_t off_course_flag = 0;
inline constexpr std::size_t off_course_point = 4;
inline constexpr std::size_t on_ground = 8;         // 64 bytes
inline constexpr std::size_t second_half = 72;      // 64 bytes
inline constexpr std::size_t place = 136;           // x, y, z lists of 64 i32
inline constexpr std::size_t ground_height = 904;   // 64 i32
inline constexpr std::size_t relative = 1160;       // x, y, z lists of 64 f32 in world axes
inline constexpr std::size_t depth = 1928;          // 64 i32
inline constexpr std::size_t kept_list = 2184;      // 64 u32: the saved probe words
inline constexpr std::size_t weight_b = 2440;       // 64 f32
inline constexpr std::size_t weight_c = 2696;       // 64 f32
inline constexpr std::size_t kept_x = 2952;         // 64 i32
inline constexpr std::size_t kept_z = 3208;         // 64 i32
inline constexpr std::size_t kept_faces = 3464;     // 64 u32
inline constexpr std::size_t count = 3720;          // u32: the points the last probing filled
inline constexpr std::size_t size = 3724;
static_assert(kept_faces + 4 * points == count);
}  // namespace probe_record

// The arithmetic tables of Session words 206..973: word 206 is 1.0, then the reciprocals
// 1 / (k - 206) of words 207..461, the throttle roots of words 462..717 and the exponent roots of
// words 718..973 (the last two together are the root tables of the table normalising).
namespace arithmetic_tables {
inline constexpr std::size_t first_word = 206;
inline constexpr std::size_t size = (973 - first_word + 1) * 4;
inline constexpr std::size_t word(std::size_t session_word) {
    return (session_word - first_word) * 4;
}
inline constexpr std::size_t one = word(206);
inline constexpr std::size_t reciprocals = word(207);  // 255 f32
inline constexpr std::size_t throttle_roots = word(462);  // 256 f32
inline constexpr std::size_t exponent_roots = word(718);  // 256 f32
static_assert(exponent_roots + 256 * 4 == size);
}  // namespace arithmetic_tables

// The force readouts: what the car felt during its step, for readers outside the step.
namespace force_readouts {
inline constexpr std::size_t front_slip = 0;     // wgripzf
inline constexpr std::size_t rear_slip = 4;      // wgripzb
inline constexpr std::size_t front_traction = 8;  // gripzf
inline constexpr std::size_t rear_traction = 12;  // gripzb
inline constexpr std::size_t side_grip_used = 16;  // usegripx
inline constexpr std::size_t excess_slide = 20;
inline constexpr std::size_t front_applied = 24;  // ugrpzf
inline constexpr std::size_t rear_applied = 28;   // ugrpzb
inline constexpr std::size_t force_x = 32;
inline constexpr std::size_t force_xu = 36;
inline constexpr std::size_t force_z = 40;
inline constexpr std::size_t wheel_load = 44;     // force r
inline constexpr std::size_t body_load = 48;      // force d
inline constexpr std::size_t size = 52;
}  // namespace force_readouts

// The load factor record: its f32 at byte 12 scales the car's weight.
namespace load_factor {
inline constexpr std::size_t factor = 12;
inline constexpr std::size_t size = 16;
}  // namespace load_factor

// The car-state record: the grade curves, the failure chances, the tyre states, the wetness and
// the frame random word, with the factors of the grades.
namespace car_state {
inline constexpr std::size_t damper_curve = 768;   // T: four f32 x0, y0, x1, y1
inline constexpr std::size_t tyre_curve = 784;     // W
inline constexpr std::size_t steering_curve = 800;  // S
inline constexpr std::size_t clutch_curve = 816;   // C
inline constexpr std::size_t gearbox_stick_curve = 832;  // G
inline constexpr std::size_t gearbox_drop_curve = 848;   // D
inline constexpr std::size_t handbrake_curve = 864;      // H
inline constexpr std::size_t off_curve = 880;            // B
inline constexpr std::size_t back_curve = 896;           // R
inline constexpr std::size_t draw_scale = 976;
inline constexpr std::size_t grade_top = 984;
inline constexpr std::size_t full_wear = 988;
inline constexpr std::size_t grade_bottom = 992;
inline constexpr std::size_t percent = 1036;
inline constexpr std::size_t drive_type = 1112;  // u32: non-zero, a worn turbo cuts the power
inline constexpr std::size_t wetness = 1124;
inline constexpr std::size_t off_chances = 1144;   // seven f32
inline constexpr std::size_t back_chances = 1172;  // seven f32
inline constexpr std::size_t last_tyre_share = 1200;
inline constexpr std::size_t tyre_states = 1204;   // front, rear
inline constexpr std::size_t clutch_stick = 1268;
inline constexpr std::size_t gearbox_stick = 1272;
inline constexpr std::size_t gearbox_drop = 1276;
inline constexpr std::size_t handbrake_failure = 1280;
inline constexpr std::size_t frame_random = 1284;  // u32
inline constexpr std::size_t turbo_factor = 1328;
inline constexpr std::size_t weights = 1408;  // engine, exhaust, brake word, brake temperature, brakes wet, wetness
inline constexpr std::size_t size = 1432;
}  // namespace car_state

using ArithmeticTables = Image<arithmetic_tables::size>;
using CarState = Image<car_state::size>;
// The car-state record with its built-in curves and factors.
CarState initial_car_state();
using ForceReadouts = Image<force_readouts::size>;
using LoadFactor = Image<load_factor::size>;
// The turn-rate remainder: what the yaw spin kept short of its wanted value (f32 bits).
using TurnRemainder = Image<4>;
using EngineParameters = Image<engine_parameters::size>;
using ProbeRecord = Image<probe_record::size>;

}  // namespace zelk::sections
