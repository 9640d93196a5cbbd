// The longest gap between sound steps: the first step measures nothing, later ones raise the
// longest gap only when theirs is larger.
#include "shell/frame/gap_measure.hpp"

#include <gtest/gtest.h>

namespace zelk::shell {
namespace {

TEST(GapMeasure, EachStepRaisesTheLongestGapOnlyWhenLarger) {
    using std::chrono::microseconds;
    GapMeasure measure;
    std::atomic<std::uint64_t> longest{0};
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::seconds(100);
    EXPECT_EQ(measure.measure(start, longest), std::nullopt);
    EXPECT_EQ(measure.measure(start + microseconds(5000), longest), 5000u);
    EXPECT_EQ(measure.measure(start + microseconds(7000), longest), 2000u);
    EXPECT_EQ(longest.load(), 5000u);
    EXPECT_EQ(measure.measure(start + microseconds(30000), longest), 23000u);
    EXPECT_EQ(longest.load(), 23000u);
    longest = 0;  // taken by the frame statistics
    EXPECT_EQ(measure.measure(start + microseconds(31000), longest), 1000u);
    EXPECT_EQ(longest.load(), 1000u);
}

}  // namespace
}  // namespace zelk::shell
