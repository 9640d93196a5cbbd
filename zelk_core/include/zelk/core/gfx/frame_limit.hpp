// The frame-limit option and the display period: the stored encoding (0 the display's rate,
// 1 off, n + 2 for n frames a second), the choices offered from a display's refresh rate and the
// step to the next or previous choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::gfx {

inline constexpr std::uint32_t frame_limit_display = 0;
inline constexpr std::uint32_t frame_limit_off = 1;

struct FrameLimitChoice {
    enum Kind : std::uint32_t { Off = 0, Display = 1, Rate = 2 };
    std::uint32_t kind = Off;
    std::uint32_t value = 0;  // frames a second, for Rate
    bool operator==(const FrameLimitChoice&) const = default;
};

// The stored value of a choice (a rate n is stored as n + 2, at most 0xFFFFFFFF) and back.
std::uint32_t stored_frame_limit(FrameLimitChoice choice);
FrameLimitChoice frame_limit_choice_of(std::uint32_t stored);

// The refresh used for periods: the rate when known and 24..1000 Hz, else 60.
double usable_refresh(double refresh, bool known);
// The rate cap: 1000 with the high rate, else 100.
double rate_cap(bool high_rate);
// max(ceil(F' / cap), 1) / F' seconds, in whole nanoseconds (ties to even).
std::uint64_t display_period_ns(double refresh, bool known, bool high_rate);

// The choices a display offers: off, the rates 30, 60, F'/2, F'/3, F'/4 that lie in 24..min(F',
// cap) and are not within 1 of the display rate, and display placed before the first faster rate.
std::vector<FrameLimitChoice> frame_limit_choices(double refresh, bool known, bool high_rate);

// The stored limit after one step up (or down) through the choices; stepping stops at both ends.
// A stored rate the list does not offer steps from the last choice no faster than it.
std::uint32_t step_frame_limit(std::uint32_t stored, bool up, double refresh, bool high_rate);

// "platform: the display refreshes {rate} times a second: {how}".
std::string refresh_line(double refresh, bool known, bool vsync, std::uint64_t period_ns);

}  // namespace zelk::gfx
