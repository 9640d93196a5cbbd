/*
 * Checks the conversion between Unix seconds and packed DOS date-times in both directions: the
 * range from 1980 to 2107, the two-second steps, and the refusal of fields that name no real time.
 */
#include "zelk/core/files/dos_time.hpp"

#include <gtest/gtest.h>

namespace zelk::files::io {
namespace {

constexpr std::uint32_t dos(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                            std::uint32_t minute, std::uint32_t second) {
    // Date in the high half, time in the low half. 2000-02-29 13:45:31 gives 20, 2 and 29 as
    // 0x285D and 13, 45 and 31 / 2 = 15 as 0x6DAF. Nothing is range-checked, so the refusal test
    // can pack month 13 or hour 24.
    return ((year - 1980) << 9 | month << 5 | day) << 16 | (hour << 11 | minute << 5 | second / 2);
}

struct Moment {
    std::int64_t seconds;
    std::int64_t nanoseconds;
    std::optional<std::uint32_t> dos_time;  // none: "a time a DOS date cannot hold"
};

TEST(DosTime, FromUnixTime) {
    const Moment cases[] = {
        {951831931, 0, dos(2000, 2, 29, 13, 45, 31)},
        {951831931, 999'999'999, dos(2000, 2, 29, 13, 45, 30)},
        {315532800, 0, dos(1980, 1, 1, 0, 0, 0)},
        {4354819199, 0, dos(2107, 12, 31, 23, 59, 59)},
        {315532799, 0, std::nullopt},
        {-1, 0, std::nullopt},
        {4354819200, 0, std::nullopt},
        {INT64_MAX, 0, std::nullopt},
    };
    for (const Moment& one : cases) {
        SCOPED_TRACE(one.seconds);
        auto got = dos_time_of(one.seconds, one.nanoseconds);
        if (one.dos_time) {
            ASSERT_TRUE(got.ok()) << got.error().text;
            EXPECT_EQ(*got, *one.dos_time);
        } else {
            ASSERT_FALSE(got.ok());
            EXPECT_EQ(got.error().text, "a time a DOS date cannot hold");
        }
    }
    // Nanoseconds stop at 999,999,999; a full second's worth is refused, not carried over.
    auto bad = dos_time_of(951831931, 1'000'000'000);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().text, "invalid timestamp");
}

TEST(DosTime, ToUnixTimeRoundTripsToEvenSeconds) {
    for (std::int64_t t : {315532800LL, 951831931LL, 951868800LL, 1709164800LL, 4354819199LL}) {
        SCOPED_TRACE(t);
        auto there = dos_time_of(t, 0);
        ASSERT_TRUE(there.ok());
        auto back = unix_seconds_of(*there);
        ASSERT_TRUE(back.ok());
        // Odd seconds come back one lower: 951831931 returns as 951831930.
        EXPECT_EQ(*back, t - t % 2);
    }
}

TEST(DosTime, RefusesFieldsThatAreNoTime) {
    // 1981 and 2100 are not leap years, though 2000 is. The final | 30 sets the two-second field
    // to 60 seconds.
    const std::uint32_t cases[] = {
        dos(2000, 0, 1, 0, 0, 0),  dos(2000, 13, 1, 0, 0, 0), dos(2000, 1, 0, 0, 0, 0),
        dos(1981, 2, 29, 0, 0, 0), dos(2100, 2, 29, 0, 0, 0), dos(2000, 4, 31, 0, 0, 0),
        dos(2000, 1, 1, 24, 0, 0), dos(2000, 1, 1, 0, 60, 0), dos(2000, 1, 1, 0, 0, 0) | 30,
    };
    for (std::uint32_t one : cases) {
        SCOPED_TRACE(one);
        auto got = unix_seconds_of(one);
        ASSERT_FALSE(got.ok());
        EXPECT_EQ(got.error().text, "a DOS date that is not a time");
    }
    EXPECT_TRUE(unix_seconds_of(dos(2000, 2, 29, 0, 0, 0)).ok());
    // 29 stands for 58 seconds, the highest value the field may hold.
    EXPECT_TRUE(unix_seconds_of(dos(2000, 1, 1, 0, 0, 0) | 29).ok());
}

}  // namespace
}  // namespace zelk::files::io
