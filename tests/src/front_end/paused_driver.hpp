// A walk's race driven by its keys the way the log says the car goes: each sample pauses the race
// (P), reads the car's place, speed and facing from the paused line, and the race runs on ("n")
// for a while with the arrows and the accelerator the sample chose held. The race's clock stands
// while it is paused, so the samples steer the car without slowing its time.
#pragma once

#include <chrono>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "zelk/test/menu_walk.hpp"
#include "zelk/test/paused_car.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

struct PausedDriver {
    PausedDriver(PlayedGame& played, MenuWalk& walked) : game(played), walk(walked) {}
    PlayedGame& game;
    MenuWalk& walk;
    std::string steering;  // the arrow held, or none
    bool accelerating = false;

    static constexpr std::string_view asks = "drive::race_loop: the quit question asks";
    static constexpr std::string_view races_on = "drive::race_loop: the quit question answered: race on";

    // The race paused, and car 0 as the log then gives it.
    std::optional<PausedCar> sample() {
        const std::size_t before = count_of(game.log(), paused_line_of(0));
        if (!walk.press("p", asks) || !game.wait_for(paused_line_of(0), before + 1)) return std::nullopt;
        return last_paused_car(game.log());
    }
    // The race on again, for about `lasting` before the next sample.
    bool race_on(std::chrono::milliseconds lasting) {
        if (!walk.press("n", races_on)) return false;
        std::this_thread::sleep_for(lasting);
        return true;
    }
    // The arrow that turns the car towards (x, z), or none within a tenth of a radian of it (Left
    // turns the way it faces anticlockwise, seen with x to the right and z up); the accelerator
    // held while the car goes slower than `top` (in the player's units).
    bool drive_for(const PausedCar& car, double x, double z, double top) {
        const double want = std::atan2(z - car.z, x - car.x), facing = std::atan2(car.facing_z, car.facing_x);
        const double off = std::remainder(want - facing, 2 * std::numbers::pi);
        if (!hold_only(steering, off > 0.1 ? "Left" : off < -0.1 ? "Right" : "")) return false;
        const bool accelerate = car.speed < top;
        if (accelerate == accelerating) return true;
        accelerating = accelerate;
        return static_cast<bool>(accelerate ? walk.hold("Up") : walk.release("Up"));
    }
    // Every key let go.
    bool let_go() {
        if (!hold_only(steering, "")) return false;
        if (accelerating && !walk.release("Up")) return false;
        accelerating = false;
        return true;
    }

  private:
    bool hold_only(std::string& held, const std::string& key) {
        if (key == held) return true;
        if (!held.empty() && !walk.release(held)) return false;
        held = key;
        return key.empty() || static_cast<bool>(walk.hold(key));
    }
};

}  // namespace zelk::test
