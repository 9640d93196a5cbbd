// DOS dates and times: one u32, the date in the high half ((year - 1980) << 9 | month << 5 | day),
// the time in the low half (hour << 11 | minute << 5 | second / 2), taken as UTC. The years 1980
// to 2107 can be held; seconds are kept halved, rounded down.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::files::io {

inline constexpr const char* dos_time_out_of_range = "a time a DOS date cannot hold";
inline constexpr const char* dos_time_invalid = "a DOS date that is not a time";

// A moment in seconds and nanoseconds since 1970-01-01 00:00:00 UTC as a DOS date and time.
// Errors: "invalid timestamp" (nanoseconds of a second or more), "a time a DOS date cannot hold".
Result<std::uint32_t> dos_time_of(std::int64_t seconds, std::int64_t nanoseconds);

// The seconds since 1970-01-01 00:00:00 UTC of a DOS date and time, or "a DOS date that is not a
// time" (a month outside 1-12, a day past the month's length, a second field above 29, an hour
// above 23 or a minute above 59).
Result<std::int64_t> unix_seconds_of(std::uint32_t dos_time);

}  // namespace zelk::files::io
