// A whole race over fresh owners, run by the race loop itself: the players' cars driven by an
// input tape, each race frame drawn at a chosen rate on a frozen clock, the race recorded (or
// played back from a recording) and ended by closing the window once the race clock has run its
// time. Without a loaded course the cars move by a car step of the test's own that shows every
// input word in their state; with one, by the car dynamics.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "zelk/demo/input_tape.hpp"
#include "drive/owned_race.hpp"
#include "owners/owners.hpp"

namespace zelk::drive {
struct OwnedRace;
}

namespace zelk::test {

struct RaceRunSettings {
    std::uint32_t cars = 2;
    std::uint32_t players = 2;
    double frames_per_second = 60;
    std::uint32_t seconds = 3;        // the race clock's time before the window closes
    std::uint32_t replay_mode = 1;    // 1 recording, 2 playing back `recording`
    std::size_t pool_workers = 1;     // the data-parallel pool's threads while the race runs
    bool draw_pool = true;            // the views drawn in parts on the race's draw pool
    bool car_part = true;             // false: as ZELK_CAR_PART=0, no list shared, no car drawn aside
    test::InputTape tape;
    // The recording file a play-back plays: written as the race's recording file and opened.
    const std::vector<std::uint8_t>* recording = nullptr;
    // What readies the owners for the race before it starts (a level loaded, cars placed); with
    // one the car dynamics drive the cars, without it the test's own car step does.
    std::function<void(Owners&)> prepare;
    std::function<void(Owners&)> tidy;  // after the race, before the owners go
    // Once the race's records are made from the owners, before its first turn.
    std::function<void(drive::OwnedRace&)> race_made;
    // At the start of each race turn, with the game clock's milliseconds since the last turn.
    std::function<void(std::uint32_t)> each_turn;
    // The race may end by itself before its time (its players have finished the stage).
    bool may_end = false;
    // With a width, each frame is drawn by the software renderer onto a screen of this size
    // (the pool's workers drawing its bands) and its pixels hashed.
    std::uint32_t screen_width = 0, screen_height = 0;
    // With a screen, after each frame is drawn: its pixels, row by row.
    std::function<void(std::span<const std::uint32_t>)> each_frame;
    // The owners the race runs over, as a run's races share them (fresh ones without).
    Owners* owners = nullptr;
};

struct RaceRunResult {
    std::vector<std::uint64_t> second_hashes;  // of each recorded block's starting state
    std::vector<std::uint64_t> frame_hashes;   // of each drawn frame's pixels (with a screen)
    std::uint64_t lit_pixels = 0;              // the last frame's pixels other than 0
    std::vector<std::uint32_t> last_frame;     // the last drawn frame's pixels (with a screen)
    std::vector<std::uint8_t> recording;  // the recording file the race left
    // The replay check log's lines, each from its clock on (the same for a recording and its
    // play-back).
    std::vector<std::string> check_lines;
    std::vector<std::string> log_lines;  // every line the race wrote to the program log
    std::uint32_t compared = 0, same = 0;  // the play-back's checked seconds
    std::uint32_t turns = 0;
    std::uint32_t blended_frames = 0;  // frames the cars were blended into between two steps
    std::array<std::int32_t, 3> start_place{}, end_place{};  // car 0's position
    bool end_wheels_off = false, end_crashed = false;        // car 0's contact at the end
    std::array<std::int32_t, 2> end_run_state{};             // car 0's run state words at the end
    bool end_broken_down = false;
    bool ended = false;  // the race loop ended the race by itself
    std::uint64_t car_jobs_drawn = 0;  // the viewed car's jobs that drew beside the view's lists
};

// Runs the race; a failure of the race loop fails the test.
RaceRunResult run_race(const RaceRunSettings& settings);

// Two races whose input differs from second `last_same` on: their recorded seconds match up to
// and including that second and differ in every second after it.
void expect_seconds_apart_after(const RaceRunResult& first, const RaceRunResult& other, std::size_t last_same);

}  // namespace zelk::test
