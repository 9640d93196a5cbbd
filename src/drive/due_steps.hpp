// The due steps: the race advances in fixed steps of 10 ms of game time, whatever the frame
// rate. Each call reads the game clock, runs the drive steps owed since the last call (at most
// 100: the step clock never falls more than a second behind), keeps each car's previous and
// current draw record after every step, and leaves the share of a step passed since the last
// one for the frame drawing to blend with.
#pragma once

#include <atomic>
#include <cstdint>

#include "drive/race_records.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t step_ms = 10;
inline constexpr std::uint32_t catch_up_ms = 1000;

// What a call owes, from the clock now and the time already stepped.
struct DueSteps {
    std::uint32_t start = 0;    // where the stepping starts (at most a second back)
    std::uint32_t elapsed = 0;  // now - start
    std::uint32_t steps = 0;    // whole steps in elapsed
};
DueSteps due_steps(std::uint32_t now, std::uint32_t stepped_time);

// Whether the step of tick t runs under the slow-motion word: every step at 0; at 1 the even
// ticks; otherwise the ticks t with t mod 4 = 2.
bool step_runs(std::uint32_t tick, std::uint32_t morvarps);

// The share of a step passed: (last clock read - stepped time) / 10, or 1.0 when frozen or a
// whole step or more is owed.
float step_blend(std::uint32_t last_clock, std::uint32_t stepped_time, bool frozen);

// Fills a car's draw record from its block (valid word 1).
void fill_draw_record(DrawRecord& record, ImageCRef<blocks::car_size> car);

// Clears the valid words of the sixteen draw records, sets the blend to 1.0 and marks the race
// loop running.
void reset_draw_records(RaceContext& context);

// Counts every due step that runs, for the developer window.
std::atomic<std::uint64_t>& due_step_counter();

// One call of the due steps. The first error of a drive step or of the players' check ends it.
Status run_due_steps(RaceContext& context);

}  // namespace zelk::drive
