// A walk's race on the demo loop steered round it as a player does, with any player's own keys:
// the race paused again and again, the keys set from where the paused car stands and faces,
// raced on for a short while.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "walked_game.hpp"
#include "zelk/test/paused_car.hpp"

namespace zelk::test {

// The keys a walk steers a player's car with, as the folder binds them, and his key that pauses
// the race (its question's "n" races on): the first player's P unless given.
struct DrivingKeys {
    std::string left, right, accelerate;
    std::string pause = "p";
    std::string put_back = "r";
};
inline constexpr std::size_t pause_key = 10, put_back_key = 11;
inline DrivingKeys driving_keys(const std::filesystem::path& folder, std::uint32_t player) {
    const std::array<std::string, 12> bound = player_keys(folder, player);
    return {bound[0], bound[1], bound[accelerate_key], bound[pause_key], bound[put_back_key]};
}

// A car brought to a stand off the loop's road (in the grass or against the course's edge past
// it) look after look, as a car steered from a look that came late on a loaded machine may be:
// a player puts it back on the road there.
struct StuckOffTheRoad {
    int looks = 0;
    bool after(const PausedCar& car) {
        constexpr double off_the_road = 10, standing = 2, started = 3;
        const double out = std::abs(std::hypot(car.x, car.z) - demo_loop_radius_metres);
        looks = car.time > started && car.speed < standing && out > off_the_road ? looks + 1 : 0;
        return looks >= 3;
    }
};

// What a walk does on the loop from one look at the paused car to the next: the steering key it
// holds (none, or left or right) and whether it holds the accelerator. It aims at the point of
// the loop's line `aim_ahead` metres on round the circle from the car, the way the car faces
// round it, and steers towards it unless it lies nearly straight ahead; the accelerator goes up
// above `cornering_speed` (the player's units, mph in the demo folder), past which the car, at
// full lock, runs wide of the line onto the grass and on into the course's edge.
struct LoopSteer {
    std::string steering;
    bool accelerate = true;
};

inline LoopSteer steer_on_the_loop(const PausedCar& car, const DrivingKeys& keys) {
    constexpr double aim_ahead = 20, straight_ahead = 0.05, cornering_speed = 40;
    constexpr double radius = demo_loop_radius_metres;
    const double round = std::atan2(car.z, car.x);
    // Round the circle anticlockwise (from +x towards +z) or clockwise, as the car faces.
    const bool anticlockwise = car.x * car.facing_z - car.z * car.facing_x > 0;
    const double aim = round + (anticlockwise ? aim_ahead : -aim_ahead) / radius;
    const double to_x = radius * std::cos(aim) - car.x, to_z = radius * std::sin(aim) - car.z;
    // The aim's side of the way the car faces: left (anticlockwise from its facing) when positive.
    const double side = (car.facing_x * to_z - car.facing_z * to_x) / std::hypot(to_x, to_z);
    LoopSteer steer;
    if (std::abs(side) > straight_ahead) steer.steering = side > 0 ? keys.left : keys.right;
    steer.accelerate = car.speed < cornering_speed;
    return steer;
}

// The check lines a car crosses on a demo course up to its finish: the start line, three splits
// and the finish.
inline constexpr int lines_to_the_finish = 5;
// The line the race's end writes, whatever ended it.
inline constexpr std::string_view race_ends = "drive::race_loop: the race ends: ";

// Holds the walk's keys as `steer` has them, letting go of those it does not.
inline WalkStep hold_as(MenuWalk& walk, const DrivingKeys& keys, LoopSteer& held, const LoopSteer& steer) {
    if (held.accelerate != steer.accelerate) {
        if (WalkStep k = steer.accelerate ? walk.hold(keys.accelerate) : walk.release(keys.accelerate); !k) return k;
    }
    if (held.steering != steer.steering) {
        if (!held.steering.empty())
            if (WalkStep k = walk.release(held.steering); !k) return k;
        if (!steer.steering.empty())
            if (WalkStep k = walk.hold(steer.steering); !k) return k;
    }
    held = steer;
    return {};
}

// A race on the loop under way driven until the log line `until` (a result page taking keys, the
// next player's race loaded): the race paused again and again with the player's pause key, the
// keys set from where the paused car stands and faces, raced on ("n") for a short while, until the
// car has crossed the finish; then the accelerator alone. Each look corrects what the last left,
// and the while between looks follows the race time the last one took (`look_every`), whatever
// the machine's speed makes of a while; a car brought to a stand off the road is put back on it.
inline WalkStep steer_round_the_loop_until(WalkedGame& run, const DrivingKeys& keys, std::string_view until) {
    constexpr double look_every = 0.3, longest_while = 0.5;
    MenuWalk& walk = *run.walk;
    const std::string paused = paused_line_of(0);
    LoopSteer held{"", false};
    StuckOffTheRoad stuck;
    double last_time = 0, wait_seconds = 0.1;
    // The race may end by itself between two looks (the car broken down by its knocks, or out of
    // time): its page then comes, and the pause key typed after it meets no question.
    const std::size_t race_from = walk.place();
    const auto ended_by_itself = [&] { return run.log().find(race_ends, race_from) != std::string::npos; };
    for (int look = 0; look < 2'000; ++look) {
        const std::size_t before = count_of(run.log(), paused);
        if (ended_by_itself()) break;
        if (WalkStep asked = walk.press(keys.pause, "drive::race_loop: the quit question asks"); !asked) {
            if (ended_by_itself()) break;
            return asked;
        }
        if (!run.game->wait_for(paused, before + 1)) return {"no paused car"};
        const std::optional<PausedCar> car = last_paused_car(run.log());
        if (!car) return {"an unread paused car"};
        const bool finished = car->lines >= lines_to_the_finish;
        const LoopSteer steer = finished ? LoopSteer{} : steer_on_the_loop(*car, keys);
        // No key held while the question waits for its answer: a held key that types a character
        // (the keypad's, the letters') repeats, and the last key typed is what the question reads.
        if (WalkStep up = hold_as(walk, keys, held, LoopSteer{"", false}); !up) return up;
        if (WalkStep on = walk.press("n", "drive::race_loop: the quit question answered: race on"); !on) return on;
        if (!finished && stuck.after(*car)) {
            if (WalkStep back = walk.press(keys.put_back, "drive::put_back: car 0 put back on the course"); !back) return back;
            stuck = {};
        }
        if (WalkStep set = hold_as(walk, keys, held, steer); !set) return set;
        if (finished) break;
        if (const double raced = car->time - last_time; raced > 0)
            wait_seconds = std::clamp(wait_seconds * std::clamp(look_every / raced, 0.5, 2.0), 0.0, longest_while);
        last_time = car->time;
        std::this_thread::sleep_for(std::chrono::duration<double>(wait_seconds));
    }
    if (ended_by_itself()) {
        // Nothing held over the page that came (it reads a held arrow as a move).
        if (WalkStep up = hold_as(walk, keys, held, LoopSteer{"", false}); !up) return up;
        std::size_t from = race_from;
        return walk.wait_after(from, until);
    }
    if (WalkStep result = walk.wait(until); !result) return result;
    return walk.release(keys.accelerate);
}

// The same driven to the stage result page `result_loop` ("menu::stage_result_loop") taking keys.
inline WalkStep steer_round_the_loop(WalkedGame& run, const DrivingKeys& keys, std::string_view result_loop) {
    return steer_round_the_loop_until(run, keys, fmt::format("{}: takes keys", result_loop));
}

}  // namespace zelk::test
