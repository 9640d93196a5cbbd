// Byte positions in a car's 3,396-byte block of the fields that the race loop, the drive step
// and the player messages read and write. The current-car record has the same layout.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelk::drive::car {

inline constexpr std::size_t out_state = 8;     // 2 while the car races
inline constexpr std::size_t out_state_2 = 12;  // 0 while the car races
inline constexpr std::size_t step_clock = 24;
inline constexpr std::size_t flags_byte = 32;  // bit 0x10: the steering pull is reversed
inline constexpr std::size_t run_ticks = 36;
inline constexpr std::size_t false_start_count = 40;
inline constexpr std::size_t car_kind = 48;  // 0 .. 33
inline constexpr std::size_t impact_marks = 80;  // 8 f32
inline constexpr std::size_t timetake = 112;
inline constexpr std::size_t route_checkpoint = 124;
inline constexpr std::size_t checkpoint = 128;
inline constexpr std::size_t stand_timer_b = 136;
inline constexpr std::size_t stand_timer_a = 140;
inline constexpr std::size_t finish_flag = 144;
inline constexpr std::size_t orientation = 152;  // 16 f32
inline constexpr std::size_t uprightness = 172;  // the orientation's word 5
inline constexpr std::size_t position = 216;     // 3 i32
inline constexpr std::size_t velocity = 312;  // 3 f32
inline constexpr std::size_t gear = 364;
inline constexpr std::size_t steering_pull = 416;
inline constexpr std::size_t ground_probes = 472;
inline constexpr std::size_t tctime = 480;
inline constexpr std::size_t tyre_change_state = 484;
inline constexpr std::size_t cpleft = 524;
inline constexpr std::size_t steer_gauge = 672;
inline constexpr std::size_t tyre1 = 708;  // tyre1..tyre4, one word each
inline constexpr std::size_t steerpull = 888;
inline constexpr std::size_t throttle_input = 940;
inline constexpr std::size_t input_keys = 944;
inline constexpr std::size_t steering_input = 948;
inline constexpr std::size_t brake_input = 952;
inline constexpr std::size_t keys_pressed = 956;  // held now and not in the step before
inline constexpr std::size_t throttle = 1408;
inline constexpr std::size_t brake = 1412;
inline constexpr std::size_t handbrake = 1416;
inline constexpr std::size_t steering_a = 1420;
inline constexpr std::size_t steering_b = 1424;
inline constexpr std::size_t steering_trim = 1428;
inline constexpr std::size_t steering_b_trim = 1432;
inline constexpr std::size_t pace_push = 1464;    // f32
inline constexpr std::size_t start_share = 1468;  // f32
inline constexpr std::size_t lead_share = 1472;   // f32
inline constexpr std::size_t pace = 1476;         // f32: scales the computer's target speeds
inline constexpr std::size_t camera_view = 1480;
inline constexpr std::size_t view_choice = 1484;
inline constexpr std::size_t view_time = 1492;   // step_clock when the view last changed
inline constexpr std::size_t view_words = 1496;  // 2 words, cleared when the view changes
inline constexpr std::size_t msgtopre = 1608;
inline constexpr std::size_t msgprepp = 1616;
inline constexpr std::size_t msgtimer = 1620;
inline constexpr std::size_t msgflash = 1624;
inline constexpr std::size_t driving_class = 1672;  // above 2: the shorter look-ahead
inline constexpr std::size_t last_step_clock = 3152;
inline constexpr std::size_t placed_frames = 3308;
inline constexpr std::size_t position_step = 3328;  // 3 i32
inline constexpr std::size_t position_steps_left = 3340;
// A network race's controls record of the car (accelerate, keys, steering, brake; the J message's
// four words): this machine's car writes it, every other car drives by what the messages left.
inline constexpr std::size_t network_controls = 3344;
inline constexpr std::size_t lights_on = 3367;
inline constexpr std::size_t handbrake_cut = 3382;
inline constexpr std::size_t view_lock = 3386;  // while set the view key does nothing
inline constexpr std::size_t msgvalid = 3388;
inline constexpr std::size_t notice_hidden = 3391;
inline constexpr std::size_t gearbox = 3392;
inline constexpr std::size_t driver_kind = 3394;

// input_keys bits.
inline constexpr std::uint32_t quit_request_bit = 0x40;
inline constexpr std::uint32_t keyboard_steering_bit = 0x1000;
inline constexpr std::uint32_t digital_brake_bit = 0x2000;
inline constexpr std::uint32_t digital_throttle_bit = 0x4000;

}  // namespace zelk::drive::car
