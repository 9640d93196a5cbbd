// A walk's race on the demo loop (a circle of 60 m about (0, 0), anticlockwise from the start
// line at (0, 60), the finish line at (0, -60)) driven from look to look at the paused car off
// the road, over the grass into the posts and boards by its bend or the course's edge past the
// grass, and put back, until the race's rules stop the car.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "loop_steering.hpp"
#include "paused_driver.hpp"
#include "walked_game.hpp"
#include "zelk/test/paused_car.hpp"

namespace zelk::test {

// The loop's road at `degrees` round its centre (90 the start line), `radius` metres out.
inline std::array<double, 2> on_the_loop(double degrees, double radius = 60) {
    const double a = degrees * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

inline bool race_ended(PlayedGame& game, std::size_t ends_before) { return count_of(game.log(), race_ends) > ends_before; }

// The race under way driven by the paused samples through `way` (each point passed within 8 m),
// at most `samples` of them; stops early when the race ends. Gives whether the race still runs.
inline ::testing::AssertionResult drive_through(PausedDriver& driver, PlayedGame& game, std::span<const std::array<double, 2>> way,
                                                int samples, std::size_t ends_before, double top = 40) {
    std::size_t next = 0;
    for (int sample = 0; sample < samples && next < way.size(); ++sample) {
        if (race_ended(game, ends_before)) return ::testing::AssertionFailure() << "the race ended";
        const std::optional<PausedCar> car = driver.sample();
        if (!car) return ::testing::AssertionFailure() << "no paused car";
        if (std::hypot(way[next][0] - car->x, way[next][1] - car->z) < 8) ++next;
        if (next < way.size() && !driver.drive_for(*car, way[next][0], way[next][1], top))
            return ::testing::AssertionFailure() << "the keys not held";
        if (!driver.race_on(std::chrono::milliseconds(300))) return ::testing::AssertionFailure() << "not raced on";
    }
    return ::testing::AssertionSuccess();
}

// How a race ended: the log line that names it ("... the race ends: car 0 ..."), or why the walk
// could not drive it.
struct LoopRaceEnd {
    WalkStep step;
    std::string cause;
    std::size_t at = 0;  // where the log's line of the end starts
};
// Every key let go and the race's end awaited: the first end after the `ends` the log held.
inline LoopRaceEnd race_end_after(WalkedGame& run, PausedDriver& driver, std::size_t ends) {
    if (!driver.let_go()) return {WalkStep{"the keys not let go"}, {}};
    if (!run.game->wait_for(std::string(race_ends), ends + 1)) return {WalkStep{"no end of the race in the log"}, {}};
    const std::string raced = run.log();
    std::size_t end = raced.find(race_ends);
    for (std::size_t k = 0; k < ends && end != std::string::npos; ++k) end = raced.find(race_ends, end + 1);
    if (end == std::string::npos) return {WalkStep{"no end of the race in the log"}, {}};
    // In turns the next player's race loads at once: a look (P) typed as this race ended may have
    // paused that one, which then waits at its quit question, answered here. The walk's place is
    // then past that race's first lines: `at` says where to read them from.
    const std::size_t asked = raced.rfind(PausedDriver::asks);
    if (asked != std::string::npos && asked > end && raced.find(PausedDriver::races_on, asked) == std::string::npos)
        if (WalkStep on = run.walk->press("n", PausedDriver::races_on); !on) return {on, {}};
    return {WalkStep{}, raced.substr(end, raced.find('\n', end) - end), end};
}

// The first player's race on the loop, recording past its go, driven as a player who leaves the
// road does: round past the loop's first two splits, then off over the grass outside it into the
// posts and boards by the bend, put back (R), paused and taken on, put back again and driven on
// down the road, until the race ends by its own rule.
inline LoopRaceEnd leave_the_loop_and_put_back(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    PausedDriver driver{*run.game, walk};
    const std::array<std::array<double, 2>, 6> off{on_the_loop(110), on_the_loop(135), on_the_loop(160),
                                                   on_the_loop(185), on_the_loop(200), on_the_loop(215, 90)};
    const std::size_t ends = count_of(run.log(), race_ends);
    if (auto driven = drive_through(driver, *run.game, off, 120, ends); !driven && !race_ended(*run.game, ends))
        return {WalkStep{driven.message()}, {}};
    if (!race_ended(*run.game, ends)) {
        if (!driver.let_go()) return {WalkStep{"the keys not let go"}, {}};
        if (WalkStep back = walk.press("r", "drive::put_back: car 0 put back on the course"); !back) return {back, {}};
        if (!driver.sample() || !driver.race_on(std::chrono::milliseconds(300))) return {WalkStep{"not paused and raced on"}, {}};
        if (WalkStep back = walk.press("r", "drive::put_back: car 0 put back on the course"); !back) return {back, {}};
        const std::array<std::array<double, 2>, 3> on{on_the_loop(230), on_the_loop(250), on_the_loop(280)};
        (void)drive_through(driver, *run.game, on, 150, ends);
    }
    return race_end_after(run, driver, ends);
}

// The first player's race on the loop, recording past its go, driven by a player who leaves the
// road again and again: round past the loop's first two splits, then, each time, up to speed
// along the road and off it over the grass outside into the course's edge past the grass, put
// back (R) where he last crossed a line and off again, never as far round as the finish, until
// the race's rules stop the car (the knocks break it down). A car the knocks of `tries` run-offs
// have not stopped is left through the quit question ("y"), as a player gives up.
inline LoopRaceEnd run_off_until_stopped(WalkedGame& run, int tries = 12) {
    constexpr double run_up_speed = 35, last_degrees = 235;
    MenuWalk& walk = *run.walk;
    PausedDriver driver{*run.game, walk};
    const std::size_t ends = count_of(run.log(), race_ends);
    const std::array<std::array<double, 2>, 2> round{on_the_loop(110), on_the_loop(135)};
    (void)drive_through(driver, *run.game, round, 60, ends);
    const auto degrees_of = [](const PausedCar& car) {
        const double degrees = std::atan2(car.z, car.x) * 180 / std::numbers::pi;
        return degrees < 0 ? degrees + 360 : degrees;
    };
    for (int off = 0; off < tries && !race_ended(*run.game, ends); ++off) {
        std::optional<PausedCar> car = driver.sample();
        if (!car) break;
        bool out = false;
        for (int sample = 0; sample < 40 && !race_ended(*run.game, ends); ++sample) {
            // Along the road until up to speed, then out towards the edge, a little further round.
            const double degrees = degrees_of(*car), radius = std::hypot(car->x, car->z);
            out = out || car->speed >= run_up_speed || degrees > 200 || radius > 66;
            const std::array<double, 2> aim = out ? on_the_loop(std::min(degrees + 20, last_degrees), 110)
                                                  : on_the_loop(std::min(degrees + 15, last_degrees), 60);
            if (!driver.drive_for(*car, aim[0], aim[1], 200)) return {WalkStep{"the keys not held"}, {}};
            if (!driver.race_on(std::chrono::milliseconds(250))) return {WalkStep{"not raced on"}, {}};
            if (race_ended(*run.game, ends)) break;
            const double was = car->speed;
            car = driver.sample();
            if (!car && race_ended(*run.game, ends)) break;
            if (!car) return {WalkStep{"no paused car"}, {}};
            // Against the edge: far out and brought to a stand.
            const bool stands = std::hypot(car->x, car->z) > 75 && car->speed < 3 && was >= car->speed;
            if (stands || sample == 39) {
                if (!driver.race_on(std::chrono::milliseconds(100))) return {WalkStep{"not raced on"}, {}};
                break;
            }
        }
        if (!driver.let_go()) return {WalkStep{"the keys not let go"}, {}};
        if (race_ended(*run.game, ends) || !car) break;
        if (WalkStep back = walk.press("r", "drive::put_back: car 0 put back on the course"); !back) return {back, {}};
    }
    if (!race_ended(*run.game, ends)) {
        if (!driver.let_go()) return {WalkStep{"the keys not let go"}, {}};
        // Each key typed once: a key typed again once the race has ended would reach the next
        // player's race.
        if (WalkStep asked = walk.press("Escape", "drive::race_loop: the quit question asks"); !asked) return {asked, {}};
        if (WalkStep left = walk.press("y", "drive::race_loop: the quit question answered: leave the race"); !left)
            return {left, {}};
    }
    return race_end_after(run, driver, ends);
}

}  // namespace zelk::test
