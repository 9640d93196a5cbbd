/*
 * Turns the requests in the controls record into steering and pedal values in the current-car
 * record, then runs the car's physics step. guard_controls rewrites the requests in place, so it
 * has to come before steer_from_keys and apply_pedals for its zeros and its handbrake of 500 to
 * count in the same step. The steering and digital pedal values stay in the car record, where the
 * next step's ramp starts from them.
 */
#include "drive/steering.hpp"

#include <algorithm>
#include <cmath>

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"
#include "physics/car_lighting.hpp"
#include "physics/handling.hpp"
#include "physics/sound_feed.hpp"
#include "physics/step.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/math/wrapping.hpp"

namespace zelk::drive {
namespace {

constexpr float steering_limit = 100.0f;

std::int32_t round_i32(x87::Value value) {
    return value.i32();
}

}  // namespace

// The checks run in order and a later one overrides an earlier one. The steering request is
// cleared only by the start hold.
void guard_controls(ImageRef<blocks::car_size> car, std::array<std::int32_t, 7>& c, std::uint32_t race_mode) {
    using namespace controls;
    // States 0 and -1 let the controls through; any other holds the car and skips the checks
    // below.
    const std::int32_t tyre_change = car.i32(car::tyre_change_state);
    if (tyre_change != 0 && tyre_change != -1) {
        c[throttle] = c[brake] = c[gear_up] = c[gear_down] = 0;
        c[handbrake] = 500;
        car.set_i32(car::gear, 0);
        return;
    }
    // In neutral the harder pressed pedal gives both direction and power: throttle 40 with brake
    // 200 becomes direction -1, throttle 200, brake 0, and a tie goes forward. In a reverse gear
    // the two pedals trade places.
    if (car.u8(car::gearbox) == 2) {
        const std::int32_t gear = car.i32(car::gear);
        if (gear == 0) {
            c[direction] = c[throttle] >= c[brake] ? 1 : -1;
            c[throttle] = std::max(c[throttle], c[brake]);
            c[brake] = 0;
        } else if (gear < 0) {
            std::swap(c[throttle], c[brake]);
        }
    }
    // The throttle request survives the start hold, and race mode 1 keeps the brake, steering and
    // gear requests too.
    if (car.i32(car::run_ticks) < 800) {
        c[handbrake] = 500;
        if (race_mode != 1) c[brake] = c[steering] = c[gear_up] = c[gear_down] = 0;
    }
    for (std::size_t timer : {car::stand_timer_a, car::stand_timer_b}) {
        if (car.u32(timer) == 0) continue;
        c[gear_down] = 0;
        c[throttle] = 0, c[brake] = 0, c[handbrake] = 500, c[gear_up] = 0;
        car.set_i32(car::gear, 0);
    }
    if (car.u32(car::finish_flag) != 0) {
        c[throttle] = c[brake] = 0;
        c[handbrake] = 500;
        car.set_i32(car::gear, 0);
    }
}

// A factor of 1 gives 10485760 a step, so going from the centre to full lock (536870912) takes 52
// steps, the last one cut short.
std::int32_t keyboard_rate(float factor) {
    return round_i32(x87::Value(10485760.0) * x87::Value(factor));
}

// Only the sign of the request counts, not its size. The result stops at full lock, and on release
// it stops at the centre instead of crossing it: value 5 at rate 10 gives 0, not -15.
std::int32_t key_steer(std::int32_t value, std::int32_t request, std::int32_t rate) {
    if (request > 0) {
        const std::int32_t sum = math::wrap_add(value, rate);
        return math::wrap_add(sum, -full_lock) < 0 ? sum : full_lock;
    }
    if (request < 0) {
        const std::int32_t difference = math::wrap_add(value, -rate);
        return math::wrap_add(difference, full_lock) > 0 ? difference : -full_lock;
    }
    if (value > 0) return std::max(math::wrap_add(value, -2 * rate), 0);
    if (value < 0) return std::min(math::wrap_add(value, 2 * rate), 0);
    return 0;
}

void steer_from_keys(RaceContext& context) {
    const std::int32_t request = context.input.controls[controls::steering];
    // The car's steering sensitivity, as the last grades step placed it in the physics record.
    float scale = 0.0f, rate_factor = 0.0f;
    {
        const auto record = session::physics_record_ref(context.session);
        scale = record->f32(physics::steering_scale);
        rate_factor = record->f32(physics::keyboard_rate_factor);
    }
    auto car = context.session.current_car.write();
    const bool computer = car->u8(car::driver_kind) == 2;
    const bool keyboard = (car->u32(car::input_keys) & car::keyboard_steering_bit) != 0;
    // An analog request sets the steering outright: 256 shifted by 21 is exactly full lock at
    // scale 1, and 128 is half of it. A request of 0 takes the other branch whatever the device,
    // so a released wheel returns to the centre at the key rate.
    if (request != 0 && (computer || !keyboard)) {
        car->set_i32(car::steering_a, 0);
        const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(request) << 21);
        std::int32_t value = round_i32(x87::Value(shifted) * x87::Value(scale));
        value = std::clamp(value, -full_lock, full_lock);
        car->set_i32(car::steering_b, value);
        car->set_i32(car::steering_a, value);
    } else {
        const std::int32_t rate = keyboard_rate(rate_factor);
        car->set_i32(car::steering_b, key_steer(car->i32(car::steering_b), request, rate));
        car->set_i32(car::steering_a, key_steer(car->i32(car::steering_a), request, rate));
    }
    // The pull is a share of full lock, so 0.01 gives about 5368709. It goes only into the trimmed
    // outputs; added to steering_a or steering_b it would build up from step to step through the
    // key ramp.
    std::int32_t pull = round_i32(x87::Value(536870912.0) * x87::Value(car->f32(car::steerpull)));
    if (car->u8(car::flags_byte) & 0x10) pull = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(pull));
    car->set_i32(car::steering_pull, pull);
    car->set_i32(car::steering_trim, math::wrap_add(car->i32(car::steering_a), pull));
    car->set_i32(car::steering_b_trim,
                 math::wrap_add(car->i32(car::steering_b), static_cast<std::int32_t>(4u * static_cast<std::uint32_t>(pull))));
    // A wrecked steering cannot steer: its trimmed outputs are 0 (never when either is NaN).
    const float gauge = car->f32(car::steer_gauge);
    if (!std::isnan(gauge) && gauge >= steering_limit) {
        car->set_i32(car::steering_trim, 0);
        car->set_i32(car::steering_b_trim, 0);
    }
}

// A digital pedal takes 16 steps from 0 to 256, and as many to fall back, so a throttle request
// zeroed by guard_controls fades out instead of stopping at once. An analog pedal follows its
// request directly.
std::int32_t ramp_pedal(std::int32_t value, std::int32_t request, bool digital) {
    if (!digital) return request;
    if (request != 0) return value >= 240 ? 256 : value + 16;
    return std::max(value - 16, 0);
}

void apply_pedals(RaceContext& context) {
    const auto& c = context.input.controls;
    auto car = context.session.current_car.write();
    const std::uint32_t keys = car->u32(car::input_keys);
    car->set_i32(car::throttle,
                 ramp_pedal(car->i32(car::throttle), c[controls::throttle], keys & car::digital_throttle_bit));
    car->set_i32(car::brake, ramp_pedal(car->i32(car::brake), c[controls::brake], keys & car::digital_brake_bit));
    std::int32_t handbrake = c[controls::handbrake];
    // The cut drops only handbrake requests from 0 to 256. The 500 that guard_controls sets to
    // hold the car is above that range and gets through.
    if (static_cast<std::uint32_t>(handbrake) <= 256 && car->u8(car::handbrake_cut) != 0) handbrake = 0;
    car->set_i32(car::handbrake, handbrake);
}

Status step_physics(RaceContext& context) {
    const auto& c = context.input.controls;
    physics::CallerContext caller;
    caller.inputs.gear_up = c[controls::gear_up];
    caller.inputs.gear_down = c[controls::gear_down];
    caller.inputs.direction = c[controls::direction];
    for (std::size_t car = 0; car < blocks::car_count; ++car) caller.viewed_cars[car] = context.race.shown_cars[car].shown;
    // The lights keep their level while the game is paused.
    physics::CarLightingSources lighting;
    if (context.lighting) {
        // The pause mark goes into a local copy, leaving the race's own sources unchanged; the
        // copy has to live until the physics call returns, since the caller context points to it.
        lighting = *context.lighting;
        lighting.paused = race::owner_shared::paused(context.session) != 0;
        caller.lighting = &lighting;
    }
    caller.face_tables = context.face_tables;
    caller.tracking = context.tracking;
    caller.cheat_bits = context.cheat_bits;
    caller.network_grid = start_options(context.net).network_grid;
    caller.split_ranking = context.split_ranking;
    if (context.sound_feed) caller.cues = &context.sound_feed->sounds.cues;
    context.race.part_fall.slots = &context.race.race_slots;
    caller.part_fall = &context.race.part_fall;
    // The cars are heard from the first view's car.
    if (context.sound_feed) physics::follow_view_car(*context.sound_feed, context.session, race::owner_shared::view_car_1(context.session));
    caller.sound = context.sound_feed;
    if (!context.hooks.car_physics_step) {
        // The race camera's records and the notice queues are held for the step; nothing else in
        // it reads them.
        auto camera = context.session.race.race_camera.write();
        caller.race_camera = &*camera;
        auto notices = context.session.race.notice_queues.write();
        caller.notice_queues = &*notices;
        physics::StepContext step{context.session, caller};
        // The StepContext argument selects the physics namespace's function of the same name, so
        // this is not a recursive call.
        return step_physics(step);
    }
    // A car step put in by the race's caller answers the same refusal as the physics call.
    if (physics::current_car_number(context.session) >= blocks::car_count)
        return Error::bad_input("a current car past 7 (the per-car table's room)");
    return context.hooks.car_physics_step(context);
}

}  // namespace zelk::drive
