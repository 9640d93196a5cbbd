// The game's millisecond clock: monotonic time since a start instant kept at the first reading,
// counting from 65,536 and wrapping in 32 bits. A clock hook (rendering a replay to video)
// replaces it outright; a frozen value replaces it while the frozen flag is set.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace zelk {

// The game clock's frozen value, set while time must stand still (kept in the system owner).
struct ClockRecord {
    std::mutex lock;
    std::uint32_t frozen = 0;
    std::uint32_t frozen_value = 0;
};

}  // namespace zelk

namespace zelk::system {

inline constexpr std::uint32_t clock_base = 65536;

// Any thread; never fails.
std::uint32_t milliseconds(ClockRecord& clock);

// Sets the clock hook once; the first hook set wins.
void set_clock_hook(std::optional<std::uint32_t> (*hook)());

// Freezes the clock at a value, or lets it run again.
void freeze_clock(ClockRecord& clock, std::optional<std::uint32_t> value);

// ZELK_FRAME_MS: a fixed game time per frame. While it is set the clock stands still between
// frames and moves on by these milliseconds with each frame shown, and by the milliseconds a wait
// of the game's own sleeps, so what a run draws never depends on how fast the machine drew it.
// 0 (the default) leaves the monotonic clock in charge.
void set_fixed_frame_time(std::uint32_t milliseconds);
std::uint32_t fixed_frame_time();
// The milliseconds a fixed clock has moved on since the start; none while the monotonic clock
// is in charge.
std::optional<std::uint64_t> fixed_elapsed_milliseconds();
// A frame was shown; a wait slept these milliseconds. Both move a fixed clock on, nothing else.
void frame_shown();
void wait_slept(std::uint64_t milliseconds);

// The clock's milliseconds from a monotonic difference, as the conversion hook or the formula
// gives them (32 bits, wrapping).
std::uint32_t elapsed_milliseconds(std::int64_t seconds, std::int64_t nanoseconds);

}  // namespace zelk::system
