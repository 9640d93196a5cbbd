// The local date and time, as the saves and the replays stamp their files with it; a system that
// gives none stops the program through the fatal path, which is why it lives beside it. Tests put
// a clock of their own in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace zelk::os {

struct LocalTime {
    std::uint32_t year = 0, month = 0, day = 0;  // month 1..12, day 1..31
    std::uint32_t hour = 0, minute = 0, second = 0;
};

// The system clock's time in the local calendar. When the system gives none the program stops
// ("os::local_time" refused: "the system gave no local time").
LocalTime local_time();
// The same, or none when the system gives none (for a caller that refuses on its own).
std::optional<LocalTime> try_local_time();

// year << 20 | month << 16 | day << 11 | hour << 6 | minute.
std::uint32_t packed(const LocalTime& time);

// Replaces the system clock until the returned value is reset (an empty function restores it).
using LocalClock = std::function<std::optional<LocalTime>()>;
void set_local_clock(LocalClock clock);

}  // namespace zelk::os
