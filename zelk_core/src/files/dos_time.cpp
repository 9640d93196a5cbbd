/*
 * Converts between Unix timestamps and the packed 32-bit DOS form, date in the high half and time
 * in the low half. Both directions count whole days from the start of 1980 and walk years and
 * months to turn them into a calendar date or back. No time zone is applied. The DOS form holds
 * seconds in steps of two, so a round trip loses an odd second and any fraction.
 */
#include "zelk/core/files/dos_time.hpp"

namespace zelk::files::io {
namespace {

constexpr std::int64_t seconds_per_day = 86'400;
constexpr std::int64_t units_per_second = 10'000'000;  // 100-nanosecond units
constexpr std::int64_t seconds_1970_to_1980 = 315'532'800;
constexpr std::int64_t last_year = 2107;

bool leap(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int64_t month_days(std::int64_t year, std::int64_t month) {
    constexpr std::int64_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

}  // namespace

Result<std::uint32_t> dos_time_of(std::int64_t seconds, std::int64_t nanoseconds) {
    if (nanoseconds < 0 || nanoseconds >= 1'000'000'000) return Error::bad_input("invalid timestamp");
    // In 100-nanosecond units, as the file times of the game's own system count.
    const __int128 units = static_cast<__int128>(seconds) * units_per_second + nanoseconds / 100;
    // The product is taken in 128 bits because seconds near the 64-bit limits would overflow when
    // multiplied by ten million.
    const __int128 units_1980 = static_cast<__int128>(seconds_1970_to_1980) * units_per_second;
    if (units < units_1980) return Error::bad_input(dos_time_out_of_range);

    const __int128 since_1980 = units - units_1980;
    __int128 days = since_1980 / (seconds_per_day * units_per_second);
    std::int64_t year = 1980;
    while (days >= (leap(year) ? 366 : 365)) {
        days -= leap(year) ? 366 : 365;
        // This limit also bounds the loop: a huge timestamp is refused after 128 years instead of
        // being walked to its end.
        if (++year > last_year) return Error::bad_input(dos_time_out_of_range);
    }
    std::int64_t month = 1;
    while (days >= month_days(year, month)) days -= month_days(year, month++);
    const auto day = static_cast<std::int64_t>(days) + 1;

    const auto of_day = static_cast<std::int64_t>((units / units_per_second) % seconds_per_day);
    const std::int64_t hour = of_day / 3600, minute = (of_day / 60) % 60, second = of_day % 60;
    // For 1980-01-01 00:00:00 this is 0 << 9 | 1 << 5 | 1 = 0x21, and the returned word is
    // 0x00210000.
    const auto date = static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day);
    const auto time = static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

Result<std::int64_t> unix_seconds_of(std::uint32_t dos_time) {
    const std::uint32_t date = dos_time >> 16, time = dos_time & 0xFFFF;
    const std::int64_t year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
    const std::int64_t hour = time >> 11, minute = (time >> 5) & 63, halves = time & 31;
    // The month is tested first because month_days indexes its table with it. Five bits could hold
    // 30 or 31 half-seconds, which would mean second 60 or 62.
    if (month < 1 || month > 12 || day == 0 || day > month_days(year, month) || halves > 29 || hour > 23 ||
        minute > 59) {
        return Error::bad_input(dos_time_invalid);
    }
    std::int64_t days = day - 1;
    for (std::int64_t y = 1980; y < year; ++y) days += leap(y) ? 366 : 365;
    for (std::int64_t m = 1; m < month; ++m) days += month_days(year, m);
    return seconds_1970_to_1980 + days * seconds_per_day + hour * 3600 + minute * 60 + halves * 2;
}

}  // namespace zelk::files::io
