/*
 * Holds the frame loop to a chosen rate by sleeping up to a running deadline. pace_frame turns the
 * shared inputs into a period, moves the single process-wide deadline on by one step and sleeps
 * for what is left. The clock and the deadline are changed under one lock, so both can be replaced
 * or dropped from another thread.
 */
#include "zelk/platform/pacing/pacing.hpp"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/frame_limit.hpp"

namespace zelk::pacing {
namespace {

constexpr std::uint64_t billion = 1'000'000'000;

std::uint64_t monotonic_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * billion + static_cast<std::uint64_t>(now.tv_nsec);
}

void monotonic_sleep(std::uint64_t ns) {
    timespec left{static_cast<time_t>(ns / billion), static_cast<long>(ns % billion)};
    while (left.tv_sec > 0 || left.tv_nsec > 0) {
        timespec rest{};
        // The sleep is relative, so after a signal the loop goes on with the rest that was
        // reported. The call returns its error number and does not set errno.
        const int failed = clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &rest);
        if (failed == 0) return;
        if (failed != EINTR) panic("pacing::pace_frame: clock_nanosleep failed");
        left = rest;
    }
}

struct FramePacer {
    std::mutex lock;
    std::optional<std::uint64_t> deadline;
    Clock clock = system_clock();
};

FramePacer& pacer() {
    static FramePacer record;
    return record;
}

}  // namespace

PacingInputs& inputs() {
    static PacingInputs values;
    return values;
}

Clock system_clock() {
    return {monotonic_now, monotonic_sleep};
}

void set_clock(Clock clock) {
    std::lock_guard hold(pacer().lock);
    pacer().clock = clock;
}

std::optional<std::uint64_t> frame_period_ns(std::uint32_t limit, double refresh, bool vsync,
                                             bool high_rate) {
    if (limit == gfx::frame_limit_off) return std::nullopt;
    if (limit == gfx::frame_limit_display) {
        if (vsync) return std::nullopt;
        // An unknown rate (0) is out of range and counts as 60 like any other.
        return gfx::display_period_ns(refresh, true, high_rate);
    }
    // Other limits are the rate plus 2: 62 asks for 60 frames a second, or 16,666,667 ns if the
    // cap is no lower. A limit of 2 is raised to one frame a second, which avoids dividing by
    // zero.
    const double rate = std::max<double>(limit - 2, 1.0);
    const double seconds = 1.0 / std::min(rate, gfx::rate_cap(high_rate));
    return static_cast<std::uint64_t>(std::nearbyint(seconds * 1e9));
}

void pace_frame() {
    PacingInputs& in = inputs();
    if (in.headless.load()) return;
    FramePacer& record = pacer();
    std::uint64_t remaining = 0;
    Clock clock;
    {
        std::lock_guard hold(record.lock);
        const std::optional<std::uint64_t> period =
            frame_period_ns(in.frame_limit.load(), in.refresh.load(), in.vsync.load(),
                            in.smooth_frames.load() && in.race_high_rate.load());
        if (!period) {
            // Without a deadline, pacing starts afresh when a limit returns.
            record.deadline.reset();
            return;
        }
        const std::uint32_t factor = in.speed_factor.load();
        if (factor == 0) panic("pacing::pace_frame: a clock speed factor of 0");
        const std::uint64_t step = *period / factor;
        clock = record.clock;
        const std::uint64_t now = clock.now_ns();
        // With a step of 10 ms and a deadline at 100, a call at 103 moves it to 110 and sleeps 7.
        // A call at 115 also moves it to 110 and does not sleep, so a small delay is caught up. At
        // 120 the schedule restarts from now, so a long stall causes no burst of unpaced frames.
        if (!record.deadline || now >= *record.deadline + 2 * step) {
            record.deadline = now;
        } else {
            *record.deadline += step;
        }
        remaining = *record.deadline > now ? *record.deadline - now : 0;
    }
    // Slept outside the lock, so reset, set_clock and deadline_ns need not wait for the frame.
    if (remaining > 0) clock.sleep_ns(remaining);
}

std::optional<std::uint64_t> deadline_ns() {
    std::lock_guard hold(pacer().lock);
    return pacer().deadline;
}

void reset() {
    std::lock_guard hold(pacer().lock);
    pacer().deadline.reset();
}

}  // namespace zelk::pacing
