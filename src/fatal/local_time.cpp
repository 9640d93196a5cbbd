/*
 * Reads the local time from a replaceable clock or, without one, from the system. One lock covers
 * both the replacement and the reading, so a clock is not swapped while it runs.
 */
#include "fatal/local_time.hpp"

#include <time.h>

#include <mutex>

#include "fatal/refuse.hpp"

namespace zelk::os {

namespace {

std::mutex clock_lock;
LocalClock test_clock;

std::optional<LocalTime> system_time() {
    timespec now{};
    tm local{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) return std::nullopt;
    // tm counts years from 1900 and months from 0.
    return LocalTime{static_cast<std::uint32_t>(local.tm_year + 1900), static_cast<std::uint32_t>(local.tm_mon + 1),
                     static_cast<std::uint32_t>(local.tm_mday),        static_cast<std::uint32_t>(local.tm_hour),
                     static_cast<std::uint32_t>(local.tm_min),         static_cast<std::uint32_t>(local.tm_sec)};
}

}  // namespace

std::optional<LocalTime> try_local_time() {
    std::lock_guard guard(clock_lock);
    // The clock runs with the lock held, so it must not call back into these functions.
    return test_clock ? test_clock() : system_time();
}

LocalTime local_time() {
    const std::optional<LocalTime> time = try_local_time();
    if (!time) process::refuse("os::local_time", "the system gave no local time");
    return *time;
}

std::uint32_t packed(const LocalTime& time) {
    // The fields do not overlap while they are in range, so later times give larger numbers. Day
    // 15 at 10:30 gives 0x7A9E in the low 16 bits; seconds are dropped.
    return time.year << 20 | time.month << 16 | time.day << 11 | time.hour << 6 | time.minute;
}

void set_local_clock(LocalClock clock) {
    std::lock_guard guard(clock_lock);
    test_clock = std::move(clock);
}

}  // namespace zelk::os
