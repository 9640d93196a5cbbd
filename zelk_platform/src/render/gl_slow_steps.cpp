/*
 * Writes a log line for a GL step that took longer than 4 ms, up to 300 lines in a run; the time
 * comes from the clock given to set_step_clock, or from StepClock while none is set.
 */
#include "zelk/platform/render/gl_slow_steps.hpp"

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::render::gles {
namespace {

constexpr std::int64_t slow_step_us = 4000;
constexpr std::uint32_t slow_steps_logged_most = 300;

std::atomic<StepNow>& step_clock() {
    static std::atomic<StepNow> now{nullptr};
    return now;
}

}  // namespace

void set_step_clock(StepNow now) {
    step_clock().store(now);
}

std::atomic<std::uint32_t>& slow_steps_counted() {
    static std::atomic<std::uint32_t> counted{0};
    return counted;
}

void log_slow_step(std::string_view name, StepClock::time_point started, std::uint64_t bytes) {
    const StepNow now = step_clock().load();
    const auto elapsed = (now ? now() : StepClock::now()) - started;
    const std::int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    if (us <= slow_step_us) return;
    // fetch_add gives the count before this step, so counts 0 to 299 are logged, and the counter
    // goes on rising after that.
    if (slow_steps_counted().fetch_add(1) >= slow_steps_logged_most) return;
    logfile::write_program_line(fmt::format("render: GL step slow: {} took {:.1f} ms for {} KB", name,
                                            static_cast<double>(us) / 1000.0, bytes / 1024));
}

}  // namespace zelk::render::gles
