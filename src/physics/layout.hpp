// Byte positions of the fields the car dynamics reads and writes: in the current-car record (a
// copy of one Car block) and in the physics record. Every sub-step names its fields from here.
#pragma once

#include <cstddef>

#include "zelk/base/memory/blocks.hpp"

namespace zelk::physics {

namespace car {
inline constexpr std::size_t tyre_kind_present = 0;  // byte: the tyre kind below is set
inline constexpr std::size_t tyre_kind = 4;          // i32 "tyret 1": the tyres' column of the grip and wear tables
inline constexpr std::size_t random_state = 28;  // u32
inline constexpr std::size_t start_clock = 36;   // i32: steps since the start countdown began
inline constexpr std::size_t model = 48;         // u32
inline constexpr std::size_t gearing = 52;       // i32: 0 shortest .. 4 longest
inline constexpr std::size_t drive_kind = 68;    // u32: 0 front-wheel, 1 four-wheel drive
inline constexpr std::size_t out_word_1 = 136;
inline constexpr std::size_t out_word_2 = 140;
inline constexpr std::size_t finish_count = 144;  // i32: non-zero once finished
inline constexpr std::size_t hit_shares = 80;     // 8 f32, one per body octant
inline constexpr std::size_t orientation = 152;   // 16 f32
inline constexpr std::size_t orientation_156 = 156;
inline constexpr std::size_t orientation_188 = 188;
inline constexpr std::size_t orientation_tail = 216;  // 3 words copied with it
inline constexpr std::size_t forward_slip = 292;  // zspddif: fwhlspd - zcarspd
inline constexpr std::size_t turn = 296;          // 3 f32
inline constexpr std::size_t yaw_spin_start = 300;  // rotspd y
inline constexpr std::size_t velocity = 312;      // 3 f32
inline constexpr std::size_t vertical_velocity = 316;
inline constexpr std::size_t heading_velocity = 324;  // 3 f32: sideways, up, forward
inline constexpr std::size_t side_velocity = 324;     // xspddif
inline constexpr std::size_t up_velocity = 328;
inline constexpr std::size_t forward_speed = 332;     // zcarspd
inline constexpr std::size_t front_wheel_speed = 336;  // fwhlspd
inline constexpr std::size_t rear_wheel_speed = 340;   // rwhlspd
inline constexpr std::size_t mean_wheel_speed = 344;
inline constexpr std::size_t abs_speed = 348;
inline constexpr std::size_t side_speed = 352;
inline constexpr std::size_t shift_delay = 356;  // i32
inline constexpr std::size_t drive_cut = 360;    // i32
inline constexpr std::size_t gear = 364;         // i32: -1 reverse, 0 neutral, 1..7
inline constexpr std::size_t engine_speed = 368;
inline constexpr std::size_t engine_speed_max = 372;
inline constexpr std::size_t rated_copy = 376;
inline constexpr std::size_t rev_cut = 392;      // i32
inline constexpr std::size_t countdown_396 = 396;  // the turn release countdown
inline constexpr std::size_t yaw_spin = 408;       // yrotspd
inline constexpr std::size_t wanted_yaw_spin = 412;
inline constexpr std::size_t steering_term = 424;  // T1
inline constexpr std::size_t slide_term = 428;     // T2
inline constexpr std::size_t spin_term = 432;      // T3
inline constexpr std::size_t handbrake_term = 436;  // T4
inline constexpr std::size_t impact = 444;       // 3 f32 direction and the size: 16 bytes
inline constexpr std::size_t light_colour = 460;  // ambrgbc1: packed colour
inline constexpr std::size_t light_level = 464;   // car1shad: 0..255
inline constexpr std::size_t probe_count = 472;  // u32 (also the collision point count)
inline constexpr std::size_t step_count = 480;   // u32
inline constexpr std::size_t ground_bump = 76;     // f32: the wheel surfaces' least value, the next probe's bump factor
inline constexpr std::size_t rising_count = 484;  // u32
inline constexpr std::size_t light_share = 504;
// The wheel surfaces' ground kind and per-point value B of the fifth ground point, under the
// middle of the car: the ground kind and roughness the wear reads.
inline constexpr std::size_t surface_kind_under = 1672 + 16;  // i32
inline constexpr std::size_t roughness_under = 1712 + 16;     // f32
inline constexpr std::size_t skid_amount = 508;
inline constexpr std::size_t state_bits = 524;    // u32
inline constexpr std::size_t engine_wear = 552;   // f32 percent
inline constexpr std::size_t engine_power = 868;  // engpower
inline constexpr std::size_t brake_efficiency = 872;  // front, rear
inline constexpr std::size_t tyre_grip = 880;         // front, rear
inline constexpr std::size_t gear_bits = 892;     // g_carGearBits: bit gear + 1 set = unusable
inline constexpr std::size_t countdown_936 = 936;
inline constexpr std::size_t keys = 944;          // bits 8..11: the directly selected gear
inline constexpr std::size_t assist_byte = 945;   // bit 4: the steering assist
inline constexpr std::size_t running_max = 1348;  // f32, the highest of word 3148 so far
inline constexpr std::size_t squeeze = 1352;       // 4 f32
inline constexpr std::size_t previous_squeeze = 1368;
inline constexpr std::size_t throttle = 1408;     // i32
inline constexpr std::size_t brake = 1412;        // i32
inline constexpr std::size_t handbrake = 1416;    // i32
inline constexpr std::size_t steer_angle = 1420;  // i32
inline constexpr std::size_t steer_trimmed = 1428;  // u32: usteerangle
inline constexpr std::size_t map_place = 1508;    // 3 u32
inline constexpr std::size_t light_levels = 1640;  // 3 i32
inline constexpr std::size_t vertical_jolt = 1652;
inline constexpr std::size_t rest_heights = 1656;  // 4 i32
inline constexpr std::size_t turn_matrix = 1844;   // 16 f32: the orientation's cofactor matrix
inline constexpr std::size_t motion_vector = 1936;  // 3 f32: held to the motion limit on four pressed wheels
inline constexpr std::size_t wheel_x = 2100;       // 4 f32 each
inline constexpr std::size_t wheel_y = 2356;
inline constexpr std::size_t wheel_z = 2612;
inline constexpr std::size_t probe_words = 2868;  // 64 u32
inline constexpr std::size_t running_source = 3148;
inline constexpr std::size_t slide_speeds = 3204;  // front, rear
inline constexpr std::size_t glow_hold = 3312;    // i32
inline constexpr std::size_t countdown_3316 = 3316;
inline constexpr std::size_t glow_target = 3320;  // i32
inline constexpr std::size_t glow = 3324;         // i32
inline constexpr std::size_t hit_this_step = 3368;  // byte
inline constexpr std::size_t gear_changed = 3369;   // byte
inline constexpr std::size_t front_wheels_free = 3370;  // byte
inline constexpr std::size_t rear_wheels_free = 3371;   // byte
inline constexpr std::size_t driven_wheels_free = 3372;  // byte
inline constexpr std::size_t no_contact = 3373;          // byte: bit 0 keeps the gear
inline constexpr std::size_t gear_stuck = 3383;          // stikgear
inline constexpr std::size_t gear_dropped = 3384;        // dropgear
inline constexpr std::size_t gearbox_kind = 3392;        // 0 manual, 1 semi-automatic, 2 automatic
inline constexpr std::size_t clutch = 3393;              // 0 decaying, 1 corrected, 2 engaged
inline constexpr std::size_t driver = 3394;              // 0 out, 1 racing, 2 a bot
inline constexpr std::size_t handling_mode = 3395;
static_assert(handling_mode < blocks::car_size);
static_assert(probe_words + 64 * 4 <= running_source);
}  // namespace car

namespace record {
inline constexpr std::size_t orientation = 768;   // 16 f32, copied from the car each step
inline constexpr std::size_t first_velocity = 832;  // 3 f32 saved at the first contact pass
inline constexpr std::size_t first_turn = 848;
inline constexpr std::size_t side_force_height = 960;   // usecghx
inline constexpr std::size_t length_force_height = 964;  // usecghz
inline constexpr std::size_t speed_drag_force = 976;
inline constexpr std::size_t speed_drag_threshold = 980;
inline constexpr std::size_t min_revs_front = 944;  // by drive kind: 0
inline constexpr std::size_t min_revs_four = 948;   // 1
inline constexpr std::size_t body_contacts = 984;   // 23 records of 24 bytes
inline constexpr std::size_t body_contact_count = 23;
inline constexpr std::size_t wheel_contacts = 1536;  // 7 records of 24 bytes
inline constexpr std::size_t wheel_contact_count = 7;
inline constexpr std::size_t contact_size = 24;
inline constexpr std::size_t handbrake = 1704;
inline constexpr std::size_t brake = 1708;
inline constexpr std::size_t slip_ratios = 1712;  // front, rear
inline constexpr std::size_t min_revs_kind2 = 1720;  // 2
inline constexpr std::size_t pass_limit = 1724;      // u32
inline constexpr std::size_t regular_rev_marks = 1732;  // 3 i32
inline constexpr std::size_t gravity = 1744;
inline constexpr std::size_t pass_heading_velocity = 1748;  // 3 f32
inline constexpr std::size_t grip_shares = 1764;  // A, B, C
inline constexpr std::size_t gear_ratios = 1776;  // 9 f32, gears -1..7
inline constexpr std::size_t gear_ratio_count = 9;
inline constexpr std::size_t neutral_ratio = 1780;
inline constexpr std::size_t idle_revs = 1812;
inline constexpr std::size_t stall_revs = 1816;
inline constexpr std::size_t pass_speed = 1820;
inline constexpr std::size_t highest_revs = 1824;
inline constexpr std::size_t start_vertical_velocity = 1832;
inline constexpr std::size_t engage_full = 1836;
inline constexpr std::size_t engage_zero = 1840;
inline constexpr std::size_t engage_revs = 1844;
inline constexpr std::size_t pass_counter = 1848;  // u32
inline constexpr std::size_t pedal_mix = 1872;     // i32
inline constexpr std::size_t stall_guard = 1880;   // i32
inline constexpr std::size_t finished_factor = 1884;
inline constexpr std::size_t downforce_size = 1888;
inline constexpr std::size_t orientation_tail = 1892;  // 3 words
inline constexpr std::size_t last_brake = 1904;
inline constexpr std::size_t rolling_resistance = 1912;  // gripx1
inline constexpr std::size_t side_drag = 1916;           // gripx2
inline constexpr std::size_t side_grip = 1920;           // gripx
inline constexpr std::size_t yaw_grip_limit = 1924;
inline constexpr std::size_t rolling_copy = 1928;        // maxugrpx
inline constexpr std::size_t side_drag_coefficient = 1932;
inline constexpr std::size_t wheel_weights = 1936;       // 4 f32
inline constexpr std::size_t tyre_pairs_free = 1956;     // front pair, then rear pair at 1964
inline constexpr std::size_t grip_limit_factor = 1972;
inline constexpr std::size_t tyre_pairs_braking = 1976;  // front pair, then rear pair at 1984
inline constexpr std::size_t contact_flag = 2056;  // i32
inline constexpr std::size_t throttle_torque = 2060;
inline constexpr std::size_t engine_brake = 2064;
inline constexpr std::size_t engine_torque = 2068;
inline constexpr std::size_t wheel_torque = 2072;  // torqu
inline constexpr std::size_t power_share = 2076;
inline constexpr std::size_t low_speed_share = 2080;
inline constexpr std::size_t release_share = 2084;
inline constexpr std::size_t downforce_base = 2088;
inline constexpr std::size_t grip_factors = 2092;  // 2 f32: grip limit factor, slide gain
inline constexpr std::size_t slide_gain = 2096;
inline constexpr std::size_t torque_curve = 2100;  // 9 f32
inline constexpr std::size_t torque_points = 9;
inline constexpr std::size_t wheelbase = 2136;
inline constexpr std::size_t wheel_response = 2140;
inline constexpr std::size_t tyre_factors = 2144;  // 2 f32
inline constexpr std::size_t third_tyre_factor = 2152;
inline constexpr std::size_t rev_marks = 2156;     // 3 i32, 16.16 thousands of revs
inline constexpr std::size_t rebound = 2168;
inline constexpr std::size_t brake_balance = 2172;  // the rear axle's share of braking
inline constexpr std::size_t suspension_height = 2176;
inline constexpr std::size_t suspension_travel = 2180;
inline constexpr std::size_t centre_height = 2184;
inline constexpr std::size_t suspension_damping = 2188;
inline constexpr std::size_t gear_count = 2204;    // u32, also the top gear
inline constexpr std::size_t spec_160 = 2208;
inline constexpr std::size_t selected_gear = 2212;  // i32
inline constexpr std::size_t motion_limit = 2220;   // f32: the settled car's reach of its motion vector
static_assert(body_contacts + body_contact_count * contact_size == wheel_contacts);
static_assert(wheel_contacts + wheel_contact_count * contact_size <= handbrake);
static_assert(gear_ratios + 4 * gear_ratio_count <= idle_revs);
static_assert(torque_curve + 4 * torque_points == wheelbase);
static_assert(selected_gear + 4 <= blocks::PhysicsRecord::size);

// The fields of contact record n (body records from 984, wheel records from 1536).
inline constexpr std::size_t body(std::size_t n) {
    return body_contacts + contact_size * n;
}
inline constexpr std::size_t wheel_record(std::size_t n) {
    return wheel_contacts + contact_size * n;
}
inline constexpr std::size_t force_x = 0, force_y = 4, force_z = 8, point_x = 12, point_y = 16, point_z = 20;
// Body records by role.
inline constexpr std::size_t weight_first = 0;   // 0..3: the weight at the corners
inline constexpr std::size_t downforce_record = 4;
inline constexpr std::size_t air_drag_record = 5;
inline constexpr std::size_t spring_first = 6;   // 6..9: the wheel springs
inline constexpr std::size_t speed_drag_record = 10;
inline constexpr std::size_t side_first = 11;    // 11..14: sideways wheel forces
inline constexpr std::size_t length_first = 15;  // 15..18: lengthways wheel forces
inline constexpr std::size_t front_couple = 19;  // the yaw couple at the front and rear axles
inline constexpr std::size_t rear_couple = 20;
static_assert(rear_couple < body_contact_count);
static_assert(body(front_couple) == 1440 && body(rear_couple) + point_z == 1484);

// The ratio slot of a gear -1..7.
inline constexpr std::size_t ratio_of(int gear) {
    return gear_ratios + 4 * static_cast<std::size_t>(gear + 1);
}
}  // namespace record

// The refusal of a gear word outside the ratio table.
inline constexpr const char* gear_outside = "a gear outside g_gearRatios (-1 ..= 7)";

}  // namespace zelk::physics
