/*
 * Turns a car's physics values for one step into the numbers its sound is made from. The hand-over
 * fills a scratch record, which carries the smoothed engine revs from call to call, and then
 * copies from it into the sound object. Wheel turns and the strongest engine burst are kept by
 * separate calls that build on their own earlier results, so the same counters and kept record
 * must be passed in again.
 */
#include "sound/car_sound_state.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::sound {
namespace {

using x87::Value;

constexpr std::size_t slot_2 = 2, slot_3 = 3;
constexpr float drive_divisor = 0.65f;

std::int32_t rounded(Value v) {
    return v.i32();
}

std::array<float, 3> turned(const x87::Matrix4& m, double x, double y, double z, float scale) {
    double out[3];
    x87::transform_vector(out, m, false, x, y, z);
    return {(Value(out[0]) * Value(scale)).f32(), (Value(out[1]) * Value(scale)).f32(),
            (Value(out[2]) * Value(scale)).f32()};
}

}  // namespace

// The shift rounds down, so the approach is uneven. From 2000 towards 8000 the gap gives 300000 >>
// 8 = 1171, so 3171; a gap of +5 gives 250 >> 8 = 0 and the revs stay, while a gap of -1 gives -1
// and they still move.
std::int32_t engine_sound_revs(std::int32_t revs, float engine_speed, float idle_speed) {
    const float t = engine_speed < idle_speed ? idle_speed : engine_speed;
    const std::int32_t a = static_cast<std::int32_t>(static_cast<std::uint32_t>(rounded(Value(t))) & 0x7FFFFFFFu);
    const std::int32_t next = revs + static_cast<std::int32_t>((static_cast<std::int64_t>(a) - revs) * 50 >> 8);
    return std::clamp(next, revs_floor, revs_ceiling);
}

void car_sound_state(const CarSoundInputs& in, SoundScratch& s, RaceSoundObject& object) {
    s.scaled_speed = (Value(in.forward_speed) * Value(in.speed_scale)).f32();
    s.rounded_speed = rounded(Value(s.scaled_speed) * Value(in.speed_scale_switch ? in.wheel_scale : 1.0f));
    const Value squares = Value(in.velocity[0]) * Value(in.velocity[0]) +
                          (Value(in.velocity[1]) * Value(in.velocity[1]) + Value(in.velocity[2]) * Value(in.velocity[2]));
    s.speed_magnitude = (x87::sqrt(squares) * Value(in.speed_scale)).f32();
    s.engine_revs = engine_sound_revs(s.engine_revs, in.engine_speed, in.idle_speed);

    object.new_revs_sample = 1;
    object.revs = s.engine_revs;
    s.road_factor = (Value(in.road_speed) / Value(in.road_divisor)).f32();
    s.road_valid = 1;
    float k = 1.0f;
    // The speed magnitude is zeroed before the wheel records are filled from it; scaled_speed
    // keeps its value and still reaches object.speed.
    if (in.engine_off) {
        s.road_factor = 0;
        s.road_valid = 0;
        s.speed_magnitude = 0;
        k = 0;
    }
    const float l = (Value(in.engine_off ? 0.0f : s.road_factor) * Value(in.surface_scale)).f32();
    for (WheelSound& wheel : object.wheels) wheel = {s.speed_magnitude, k, l, in.surface};

    object.throttle_target = std::clamp(in.throttle, 0, 256);
    object.gear = in.gear;
    object.speed = s.scaled_speed;
    object.effects_flag = in.state_word == 1 ? in.car_flag : 0;
    object.engine_full_volume = in.not_full_volume ? 0 : 1;
    // Subtracting in double keeps the difference of two far-apart 32-bit places exact, where an
    // integer subtraction could overflow.
    object.position = turned(in.listener_matrix, static_cast<double>(in.position[0]) - in.listener[0],
                             static_cast<double>(in.position[1]) - in.listener[1],
                             static_cast<double>(in.position[2]) - in.listener[2], in.position_scale);
    object.layer_offset = turned(in.listener_matrix, in.engine_offset[0], in.engine_offset[1], in.engine_offset[2], 1.0f);

    // Mode 2 sets no slot trigger; mode 0 marks slot 2 and other modes slot 3, keeping the slot's
    // other trigger bits.
    if (in.sound_mode == 2) return;
    object.slots[in.sound_mode == 0 ? slot_2 : slot_3].trigger |= 1;
    object.new_revs_sample = 1;
}

std::int32_t driven_wheel_turns(std::array<std::int32_t, 2>& turns, float a, float b, float k1, float k2, float k3) {
    const auto turn = [&](float speed) {
        return rounded(Value(speed) / Value(drive_divisor) * Value(k1) * Value(k2) * Value(k3));
    };
    // Each addition is rounded on its own, so a fraction is dropped and not carried to the next
    // call.
    turns[0] += turn(a);
    const std::int32_t second = turn(b);
    turns[1] += second;
    return second;
}

void share_engine_sound(const EngineBurst& burst, EngineBurst& kept, RaceSoundObject& object) {
    // The test is strict, so a burst of equal level leaves the earlier place in force.
    if (burst.level > kept.level) {
        kept.place = burst.place;
        kept.level = burst.level;
    }
    // The players' force feedback jolts by the strongest impact since its last pass.
    if (burst.level > object.effects.hit_strength) {
        object.effects.hit = burst.place;
        object.effects.hit_strength = burst.level;
    }
    kept.value = burst.value;
    object.new_revs_sample = 1;
}

}  // namespace zelk::sound
