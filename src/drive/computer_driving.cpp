/*
 * Turns a step's input into the car's input words and the controls record, then replaces the first
 * six controls when the computer drives the car. The computer first works out its pace, then a
 * target speed with pedals, then the steering, and last the backing out, each stage leaving its
 * results in the ComputerDriving record for the next. Remembered bends, the stuck watch and the
 * backing counters stay in that record between steps, while the pedals, gear requests and the
 * curvy and narrow flags start from zero each turn.
 */
#include "drive/computer_driving.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drive/car_fields.hpp"
#include "physics/car_vectors.hpp"
#include "race/views/player_cars.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/math/wrapping.hpp"

namespace zelk::drive {
namespace {

using x87::Value;
using Vec3 = std::array<float, 3>;

constexpr std::uint32_t gear_up_bit = 0x1, gear_down_bit = 0x2, handbrake_bit = 0x4, lights_bit = 0x8,
                        view_bit = 0x20;
constexpr std::int32_t handbrake_request = 384;
// Longer than the 200-step watch, so the next measurement falls while the car is still backing
// out, with 50 steps left.
constexpr std::uint32_t backing_out_steps = 250;
constexpr std::uint32_t stuck_watch_steps = 200;
constexpr std::uint32_t backing_rounds_to_give_up = 4;
constexpr std::uint32_t least_movement = 0x8000;

std::uint32_t magnitude(std::int32_t a) {
    // Negating as unsigned keeps INT32_MIN defined: it gives 0x80000000.
    return a < 0 ? 0u - static_cast<std::uint32_t>(a) : static_cast<std::uint32_t>(a);
}

// |(a - b) >> shift| of two binary angles, the difference wrapping and the shift arithmetic.
std::uint32_t turn_between(std::uint32_t a, std::uint32_t b, int shift) {
    // The arithmetic shift rounds down, so with shift 16 a difference of +1 gives 0 but -1 gives
    // 1. Across the zero angle, 0x00010000 and 0xFFFF0000 differ by 0x00020000, which gives 2.
    return magnitude(static_cast<std::int32_t>(a - b) >> shift);
}

// The flat difference of two integer points as floats, y 0.
Vec3 flat_difference(std::array<std::int32_t, 2> to, std::array<std::int32_t, 2> from) {
    // Subtracting as doubles keeps the difference exact and free of 32-bit overflow; it is rounded
    // once, to float.
    return {Value(static_cast<double>(to[0]) - static_cast<double>(from[0])).f32(), 0.0f,
            Value(static_cast<double>(to[1]) - static_cast<double>(from[1])).f32()};
}

// The vector made a unit vector; a vector of the refused length gives (0, 0, 0). A negative zero
// becomes +0.
Vec3 normalised(const Vec3& v, float zero_length) {
    float out[4];
    race::normalise_vector(out, zero_length, v.data());
    return {out[0] + 0.0f, out[1] + 0.0f, out[2] + 0.0f};
}

// The ground speed word: twice the rounded ground speed, 0 for NaN or a speed past 32 bits.
std::uint32_t ground_speed(ImageCRef<blocks::car_size> car) {
    const Value vx(car.f32(car::velocity)), vz(car.f32(car::velocity + 8));
    const std::int32_t rounded = x87::sqrt(vx * vx + vz * vz).i32();
    // INT32_MIN is what the conversion gives for a value it can't hold. Otherwise velocities of 3
    // and 4 give a speed of 5 and a word of 10.
    if (rounded == INT32_MIN) return 0;
    return 2u * static_cast<std::uint32_t>(rounded);
}

struct Line {
    const CheckpointLine& line;
    // Past the end every look-ahead reads the last checkpoint: with count 100, checkpoint 98 + 16
    // becomes 99. A count of 0 would wrap count - 1 to the largest word, so drive_by_computer
    // refuses it before making a Line.
    std::uint32_t limited(std::uint32_t n) const { return std::min(n & 0x3FFFFFFFu, line.count - 1); }
    Result<std::array<std::int32_t, 2>> point(std::uint32_t n) const { return line.point(limited(n)); }
    Result<std::uint32_t> direction(std::uint32_t n) const { return line.direction(limited(n)); }
};

// The target speed from the bends ahead, and the pedals toward it.
Status look_ahead_speeds(ComputerDriving& r, ImageCRef<blocks::car_size> car, const Line& line,
                         const ComputerTurn& turn) {
    const auto c = car.u32(car::checkpoint);
    const auto widths = ZELK_TRY(line.line.widths(line.limited(c + 2)));
    r.widths = {widths[0], widths[1]};
    if (r.widths[0] + r.widths[1] < 18) r.narrow = 1;

    const std::uint32_t s = ground_speed(car);
    r.ground_speed = s;
    const bool short_table = car.u32(car::driving_class) > 2;
    // A fast car compares directions far ahead, a slow one just in front of it; classes above 2
    // switch to the far pair at 70, the others at 90.
    const auto [near, far] = short_table ? (s < 70 ? std::pair{3u, 4u} : std::pair{15u, 16u})
                                         : (s < 90 ? std::pair{4u, 5u} : std::pair{14u, 15u});

    // After the shift a full circle is 65536, so the bend is the turn between two neighbouring
    // checkpoints in those units.
    const std::uint32_t d = turn_between(ZELK_TRY(line.direction(c + far)), ZELK_TRY(line.direction(c + near)), 16);
    r.bend = d;
    // The same as d >= 1920, about 10.5 degrees. From 3072, about 16.9 degrees, the bend also
    // counts as sharp.
    if (d + 512 >= 2432) {
        if (d > 3071) r.sharp_bend[0] = 1;
        // The sharpest bend seen is kept until the car reaches it; an equally sharp one further on
        // moves the checkpoint forward.
        if (d >= r.bend_peak[0]) {
            r.bend_peak[0] = d;
            r.bend_checkpoint[0] = c + near;
        }
    }
    // Reaching the remembered checkpoint forgets the bend. The signed difference is -near for a
    // bend just stored, so that one stays. sharp_bend is cleared further down, once no bend is
    // remembered.
    if (static_cast<std::int32_t>(c - r.bend_checkpoint[0]) >= 0) r.bend_checkpoint[0] = r.bend_peak[0] = 0;

    // Shift 25 leaves 128 units to the circle, about 2.8 degrees each, for the turn over the next
    // four checkpoints.
    std::uint32_t k = turn_between(ZELK_TRY(line.direction(c + 4)), ZELK_TRY(line.direction(c)), 25);
    if (k > 5) r.curvy = 1;
    k = std::min(k, 14u);

    const std::uint32_t row = car.u32(car::driving_class) >= 3 ? 14 : 7;
    // With k capped at 14 the index runs from 38 to 52 for the lower classes and from 66 to 80 for
    // classes 3 and up.
    const std::size_t index = row * 4 + k + 10;
    if (index >= r.speed_table.size()) panic("the computer's speed table read past its 84 bytes");
    const std::int32_t table_speed = r.speed_table[index];

    // The pace moves a target away from or toward the pivot: 1 leaves it alone and 0 gives the
    // pivot. With a pivot of 40 and a pace of 0.5, a target of 60 becomes 50.
    const auto scaled = [&](std::int32_t target) {
        const Value pivot(turn.settings.target_pivot);
        return ((Value(target) - pivot) * Value(r.pace) + pivot).i32();
    };
    std::int32_t target = 0;
    // A remembered bend overrides the speed table until the car has reached it.
    if (r.bend_checkpoint[0] != 0) {
        target = r.sharp_bend[0] != 0 ? 25 : s >= 40 ? 40 : scaled(50);
    } else {
        target = table_speed;
        r.sharp_bend[0] = 0;
        if (target > 49) target = scaled(target);
    }
    r.target_speed = target;

    // Widened to 64 bits so that the unsigned speed and the signed target compare by value. For a
    // target of 40 the car accelerates up to 39, coasts from 40 to 44, brakes from 45 and brakes
    // hard from 55.
    const std::int64_t speed = s, aim = target;
    if (speed < aim) {
        r.throttle = 256;
    } else if (speed >= aim + 5) {
        r.brake = 255;
        if (speed >= aim + 15) r.hard_brake = 1;
    }
    return ok();
}

// The look-ahead point on the line, shifted sideways by the lane offset, and the steering
// toward it.
Status steer_to_line(ComputerDriving& r, ImageCRef<blocks::car_size> car, const Line& line,
                     const DrivingConstants& k) {
    const auto c = car.u32(car::checkpoint);
    const std::uint32_t s = r.ground_speed;
    // The 32 lane offsets repeat along the line, so checkpoints 1 and 33 share one.
    r.lane_offset = r.lane_table[c & 31];
    const auto p1 = ZELK_TRY(line.point(c));
    std::uint32_t ahead = 0;
    if (r.sharp_bend[0] != 0)
        ahead = s > 69 ? 5 : s >= 40 ? 4 : 2;
    else
        ahead = s > 89 ? 5 : s >= 60 ? 3 : 2;
    auto p2 = ZELK_TRY(line.point(c + ahead));

    // Where both points are the same, as at the end of the line, track is the zero vector and the
    // lane offset moves nothing.
    r.track = normalised(flat_difference(p2, p1), k.zero_length);
    r.sideways = normalised(physics::cross3(r.reference, r.track), k.zero_length);
    const Value lane(r.lane_offset), unit(k.unit_factor);
    r.offset_x = (lane * Value(r.sideways[0]) * unit).i32();
    r.offset_z = (lane * Value(r.sideways[2]) * unit).i32();
    p2[0] = math::wrap_add(p2[0], r.offset_x);
    p2[1] = math::wrap_add(p2[1], r.offset_z);

    const std::array<std::int32_t, 2> place{car.i32(car::position), car.i32(car::position + 8)};
    r.points = {{{p1[0], 0, p1[1]}, {p2[0], 0, p2[1]}, {place[0], 0, place[1]}}};
    r.to_target_raw = flat_difference(p2, place);
    r.to_target = normalised(r.to_target_raw, k.zero_length);
    r.forward = {(-Value(car.f32(car::orientation + 8))).f32(), 0.0f, car.f32(car::orientation + 40)};
    // Both vectors are flat, so the y component alone carries the turn: its sign is the side the
    // target lies on. A target straight behind gives 0, just as one straight ahead does.
    r.cross = physics::cross3(r.forward, r.to_target);

    const Value p = Value(r.cross[1]) * Value(k.steering_gain);
    r.raw_steering = p.i32();
    std::int32_t steering = static_cast<std::int32_t>(magnitude(r.raw_steering));
    if (p < Value(k.pace_floor)) steering = math::wrap_negate(steering);
    // In reverse the same wheel angle swings the car the other way, so the sign is flipped.
    if (car.i32(car::gear) == -1) steering = math::wrap_negate(steering);
    r.steering = steering;
    return ok();
}

// The watch that backs a stopped car out: every 200 steps the car's movement is measured, and a
// car that moved too little backs out for 250 steps; four rounds of it while reversing give up.
void back_out(ComputerDriving& r, ImageCRef<blocks::car_size> car) {
    const std::int32_t gear = car.i32(car::gear);
    // While backing steps remain the car brakes and asks for a lower gear until it is in reverse,
    // replacing the brake look_ahead_speeds chose. Once they run out it asks for higher gears
    // until it is in a forward one.
    if (r.backing_steps[0] != 0) {
        --r.backing_steps[0];
        if (gear != -1) {
            r.gear_down = 1;
            r.brake = 256;
        }
    } else if (gear <= 0) {
        r.gear_up = 1;
    }
    const std::uint32_t watched = r.stuck_watch[0]++;
    if (watched < stuck_watch_steps - 1) return;
    r.stuck_watch[0] = 0;
    const std::int32_t x = car.i32(car::position), z = car.i32(car::position + 8);
    const std::uint32_t dx = magnitude(math::wrap_sub(x, r.last_place[0])), dz = magnitude(math::wrap_sub(z, r.last_place[1]));
    r.last_place = {x, z};
    r.moved = std::min(dx, dz) + std::max(dx, dz) / 2;
    if (r.moved >= least_movement) return;
    // A car stuck in a forward gear or neutral starts backing out. One stuck in reverse stops
    // doing so, and the round is counted; a car that moves enough doesn't clear that count.
    if (gear != -1) {
        r.backing_steps[0] = backing_out_steps;
        return;
    }
    r.backing_steps[0] = 0;
    if (++r.backing_rounds[0] == backing_rounds_to_give_up) {
        r.gave_up = 1;
        r.backing_rounds[0] = 0;
    }
}

// The input words and the controls record of every car.
void take_inputs(ImageRef<blocks::car_size> car, const CarInputs& input, Controls& controls,
                 std::uint32_t* previous_keys) {
    // The old keys must be read before the new ones overwrite them, as the presses are the bits
    // that are set now and were clear before. Keys going from 0x1 to 0x3 give a press of 0x2, so a
    // held gear key shifts once.
    const std::uint32_t previous = car.u32(car::input_keys);
    if (previous_keys != nullptr) *previous_keys = previous;
    car.set_i32(car::throttle_input, input.throttle);
    car.set_u32(car::input_keys, input.keys);
    car.set_i32(car::steering_input, input.steering);
    car.set_i32(car::brake_input, input.brake);
    const std::uint32_t pressed = input.keys & ~previous;
    car.set_u32(car::keys_pressed, pressed);

    controls[0] = input.steering;
    controls[1] = input.throttle;
    controls[2] = input.brake;
    controls[3] = (input.keys & handbrake_bit) != 0 ? handbrake_request : 0;
    controls[4] = (pressed & gear_up_bit) != 0 ? 1 : 0;
    controls[5] = (pressed & gear_down_bit) != 0 ? 1 : 0;
}

// The lights key and the camera view key of a player's car.
void take_keys(ImageRef<blocks::car_size> car, const ComputerTurn& turn) {
    const std::uint32_t pressed = car.u32(car::keys_pressed);
    if ((pressed & lights_bit) != 0) car.set_u8(car::lights_on, car.u8(car::lights_on) != 0 ? 0 : 1);
    if ((pressed & view_bit) == 0 || turn.replay_mode == 2) return;
    // The view key steps the car's view as the race sound step's hot key does, the view's time
    // being the car's own step clock.
    race::reset_car_sound_state(car, turn.player_count, car.u32(car::step_clock));
}

}  // namespace

bool is_computer_driven(const DrivenBy& by, ImageCRef<blocks::car_size> car) {
    // Network bots sit right after the players: 2 players and 3 bots make cars 2, 3 and 4 computer
    // cars.
    if (by.networked != 0 && by.players <= by.current_car && by.current_car < by.players + by.bots) return true;
    if (by.computer_word != 0) return true;
    return by.race_mode == 2 && car.u8(car::driver_kind) == 2;
}

bool computer_may_drive(ImageCRef<blocks::car_size> car, float upright_threshold) {
    const float upright = car.f32(car::uprightness);
    return car.i32(car::run_ticks) >= 800 && upright >= upright_threshold;
}

Status drive_by_computer(ComputerDriving& r, ImageRef<blocks::car_size> car, Controls& controls,
                         const ComputerTurn& turn, const CheckpointLine& line) {
    r.car_word = turn.by.current_car;
    // Being level with or behind car 0 counts as no lead, and a lead counts for at most 100
    // checkpoints. With a factor of 0.01, 20 checkpoints ahead adds 0.2 to the pace.
    const std::int32_t lead = std::clamp(math::wrap_sub(car.i32(car::checkpoint), turn.car0_checkpoint), 0, 100);
    const float lead_share = (Value(lead) * Value(turn.settings.lead_factor)).f32();
    car.set_f32(car::lead_share, lead_share);
    float pace = (Value(lead_share) + Value(car.f32(car::start_share)) + Value(car.f32(car::pace_push))).f32();
    if (pace < turn.constants.pace_floor) pace = turn.constants.pace_floor;
    if (pace >= turn.constants.pace_ceiling) pace = turn.constants.pace_ceiling;
    car.set_f32(car::pace, pace);
    r.pace = pace;

    // Cleared before the test below, so a car that may not drive yet gets zeros in its first six
    // controls instead of the input just taken.
    r.steering = r.throttle = r.brake = 0;
    r.hard_brake = r.gear_up = r.gear_down = r.gave_up = 0;
    r.curvy = r.narrow = 0;
    r.car_word = 0;
    if (computer_may_drive(car, r.upright_threshold)) {
        if (line.count == 0) return Error::bad_input(std::string(no_checkpoint_indices));
        const Line ahead{line};
        // The order matters: steer_to_line uses the ground speed and sharp_bend found here, and
        // back_out may replace the brake.
        ZELK_TRY(look_ahead_speeds(r, car, ahead, turn));
        ZELK_TRY(steer_to_line(r, car, ahead, turn.constants));
        back_out(r, car);
    }
    controls[0] = r.steering;
    controls[1] = r.throttle;
    controls[2] = r.brake;
    controls[3] = static_cast<std::int32_t>(r.hard_brake);
    controls[4] = static_cast<std::int32_t>(r.gear_up);
    controls[5] = static_cast<std::int32_t>(r.gear_down);
    return ok();
}

Status drive_computer_car(ComputerDriving& record, ImageRef<blocks::car_size> car, const CarInputs& input,
                          Controls& controls, const ComputerTurn& turn, const CheckpointLine& line) {
    const bool computer = is_computer_driven(turn.by, car);
    // Tested before anything is written, so a refusal leaves the car and the controls as they
    // were.
    if (computer && computer_may_drive(car, record.upright_threshold) && line.count == 0)
        return Error::bad_input(std::string(no_checkpoints_to_drive));
    take_inputs(car, input, controls, turn.previous_keys);
    // Outside a network race the lights and view keys work for players' cars alone.
    if (turn.by.networked != 0 || turn.by.current_car < turn.player_count) take_keys(car, turn);
    if (!computer) return ok();
    return drive_by_computer(record, car, controls, turn, line);
}

}  // namespace zelk::drive
