// The slow-step log of the GL thread's upload steps: a step longer than 4 ms is logged as
// "render: GL step slow: {name} took {ms} ms for {KB} KB", at most 300 times a run.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string_view>

namespace zelk::render::gles {

using StepClock = std::chrono::steady_clock;

// Logs the step when it took more than 4,000 microseconds and fewer than 300 were logged (the
// count grows with every slow step, logged or not).
void log_slow_step(std::string_view name, StepClock::time_point started, std::uint64_t bytes);

// The clock the log measures with: the steady clock unless a test sets another (nullptr goes back).
using StepNow = StepClock::time_point (*)();
void set_step_clock(StepNow now);
// The slow steps counted so far.
std::atomic<std::uint32_t>& slow_steps_counted();

}  // namespace zelk::render::gles
