// Frame pacing: after a frame is shown the game thread sleeps until the next frame is due, on a
// grid of one period a frame that starts afresh after a stall of two periods or more. The clock
// and the sleep come in through a seam that tests replace.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace zelk::pacing {

// What the pacing reads each frame, owned by the display and options code.
struct PacingInputs {
    std::atomic<std::uint32_t> frame_limit{0};  // 0 display, 1 off, n + 2 for n a second
    std::atomic<double> refresh{0.0};           // 0 when unknown
    std::atomic<bool> vsync{false};
    std::atomic<bool> headless{false};
    std::atomic<bool> smooth_frames{true};  // the high-rate setting
    std::atomic<bool> race_high_rate{false};
    std::atomic<std::uint32_t> speed_factor{1};  // the host clock's; 1 with the built-in clock
};
PacingInputs& inputs();

// The monotonic clock and the sleep, in nanoseconds.
struct Clock {
    std::uint64_t (*now_ns)() = nullptr;
    void (*sleep_ns)(std::uint64_t) = nullptr;
};
// The built-in one: CLOCK_MONOTONIC and a relative clock_nanosleep resumed after EINTR.
Clock system_clock();
// Replaces the clock (tests); the built-in one is used until then.
void set_clock(Clock clock);

// The period in nanoseconds the stored limit asks for, or none when the frame is not paced
// ("off", or "display" while presenting waits for the display).
std::optional<std::uint64_t> frame_period_ns(std::uint32_t limit, double refresh, bool vsync, bool high_rate);

// Sleeps until the next frame is due. Called once a frame, last.
void pace_frame();
// The deadline now held (tests), and its reset.
std::optional<std::uint64_t> deadline_ns();
void reset();

}  // namespace zelk::pacing
