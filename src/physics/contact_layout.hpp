// Byte positions of the fields the car's meeting with the course reads and writes beyond those
// of layout.hpp: the contact flags, the camera's landing state, the crash place and the body
// angles of the current car, and the contact passes' fields of the physics record.
#pragma once

#include <cstddef>

#include "physics/course/camera_records.hpp"
#include "physics/layout.hpp"

namespace zelk::physics {

namespace car {
inline constexpr std::size_t step_clock = 24;          // alive ti
inline constexpr std::size_t spin = turn;              // rotspd x, y, z
inline constexpr std::size_t spin_size = 308;          // the word after the spin
inline constexpr std::size_t split_entries = 228;      // 16 i32, the split table
inline constexpr std::size_t position = orientation_tail;  // 3 i32: x, y, z
inline constexpr std::size_t collision_matrix = turn_matrix;  // world to car
inline constexpr std::size_t kept_probe_faces = probe_words;
inline constexpr std::size_t yaw_shares = 424;         // 4 f32: before rotspdpowr, rotspdpowr, rotspdspin, rotspdhbrk
inline constexpr std::size_t front_left_z = wheel_z;       // fl z pos
inline constexpr std::size_t rear_right_z = wheel_z + 12;  // br z pos
// The stuck count: cleared while the drive wheels touch, counted towards a reset by the reset
// timer (one word for both).
inline constexpr std::size_t stuck_counter = 384;      // i32
// The race camera's own fields (its next view, the view kept over a drop, the switch's start,
// length and share): the landing undoes the low switch there.
inline constexpr std::size_t camera_mode = 1484;       // i32
inline constexpr std::size_t kept_camera_mode = 1488;  // i32: the mode + 1, 0 when none is kept
inline constexpr std::size_t camera_switch_time = 1492;
inline constexpr std::size_t camera_countdown = 1496;
inline constexpr std::size_t camera_extra = 1500;     // the camera's switch share
// The view kind is the race camera's current mode: modes 2 and 3 are the in-car views.
inline constexpr std::size_t view_kind = camera_car::camera_view;
inline constexpr std::size_t body_angles = 1832;       // 3 i32: heading, pitch, roll (car1card on)
static_assert(body_angles + 12 == turn_matrix);
// The contact point and the strongest impulse are the step's impact, its direction and its
// size: cleared when the car's step starts, raised by the step's contacts, read by the wear and
// the hit octants of the same step. A contact wears the car in the step it happens, not in every
// step after. The crash place sits where no other car field lies, in the words between the probe
// words and word 3148.
inline constexpr std::size_t contact_point = impact;           // 3 f32
inline constexpr std::size_t strongest_impulse = impact + 12;  // f32
inline constexpr std::size_t crash_place = 3136;       // 3 i32: x, ground height, z
static_assert(crash_place + 12 == running_source);
// The hit timer, set to 50 by an edge, wall or face contact; the car-state sharing marks the
// car's draw item crashed while it runs and counts it down once a frame. It and the crash's
// after-crash value take two words of the free stretch after the input words, past the reset's
// words (nothing else names a car byte in 1016..1207).
inline constexpr std::size_t hit_timer = 1016;          // i32
inline constexpr std::size_t after_crash = 1020;        // f32: the crash record's, kept by the crash step
inline constexpr std::size_t touched = hit_this_step;  // byte
inline constexpr std::size_t after_touched = gear_changed;
inline constexpr std::size_t fronts_off = front_wheels_free;  // bytes: the contact flags
inline constexpr std::size_t rears_off = rear_wheels_free;
inline constexpr std::size_t drive_wheels_off = driven_wheels_free;
inline constexpr std::size_t all_wheels_off = no_contact;
inline constexpr std::size_t checkpoint = 124;         // cur blp
inline constexpr std::size_t nearest_checkpoint = 128;  // near blp
inline constexpr std::size_t played_checkpoint = 132;   // l p plyd
inline constexpr std::size_t reset_count = stuck_counter;  // u32: steps counted towards a reset
inline constexpr std::size_t restart_words = 1004;      // 3 u32 a reset sets
static_assert(restart_words + 12 == hit_timer);
// The view-kind flag is the byte the car snapshot reads as its camera flag (1 for a view kind of
// 2 or 3); the crashed byte takes the one trailing byte that nothing else reads or writes.
inline constexpr std::size_t view_kind_flag = 3387;    // byte
inline constexpr std::size_t crashed = 3389;           // byte
inline constexpr std::size_t camera_changed = 3386;    // byte: the camera's switch runs
}  // namespace car

namespace record {
inline constexpr std::size_t kept_position = orientation_tail;  // 3 i32, with the kept orientation
inline constexpr std::size_t kept_orientation = orientation;
inline constexpr std::size_t kept_speed = first_velocity;
inline constexpr std::size_t kept_spin = first_turn;
inline constexpr std::size_t kept_frame_speed = pass_heading_velocity;
inline constexpr std::size_t speed_limit = pass_speed;
inline constexpr std::size_t put_back_count = contact_flag;
inline constexpr std::size_t kept_speed_share = 864;   // f32
inline constexpr std::size_t crash_weights = 868;      // 2 f32 that scale the crash factor
inline constexpr std::size_t hold_flag = 876;          // u32: the wheels are never stopped
inline constexpr std::size_t axle_weight = 880;        // f32
inline constexpr std::size_t pass_fields = 884;        // 3 words cleared by the crash step
inline constexpr std::size_t hit_push = 896;           // 3 words, cleared by a car collision
// The car's footprint in course units, from its centre: forward, backward and to either side.
// No game data gives it: it stays 0, so the contact faces' footprint test hits no point.
inline constexpr std::size_t front_reach = 908;        // i32
inline constexpr std::size_t rear_reach = 912;         // i32
inline constexpr std::size_t half_width = 916;         // i32
inline constexpr std::size_t kept_lowest_point = 920;  // i32: the free-place search's starting depth
inline constexpr std::size_t reset_step = 924;         // i32: the arcade spacing's last step
inline constexpr std::size_t reset_checkpoint = 928;   // i32
static_assert(reset_checkpoint + 4 <= min_revs_front);
// The crash entries: the first record's are the body records, the second's the wheel records.
inline constexpr std::size_t first_crash_record = body_contacts;
inline constexpr std::size_t second_crash_record = wheel_contacts;
}  // namespace record

}  // namespace zelk::physics

namespace zelk::constants {
inline constexpr std::size_t zero = 4052;          // 0.0: the length a normalising refuses
inline constexpr std::size_t angle_factor = 4084;  // 1 / 2 pi
inline constexpr std::size_t angle_scale = 4140;   // 4,096.0
inline constexpr std::size_t bump_factor = 4152;   // 0.5: how hard two touching cars are pushed apart
// The hit direction of a contact face: radians times 1 / 2 pi times 256, a byte of a turn.
inline constexpr std::size_t hit_turns = angle_factor;
inline constexpr std::size_t hit_byte_scale = 4144;  // 256.0
}  // namespace zelk::constants
