/*
 * Sorts random lists and one hand-written list by a chosen coordinate, upwards and downwards, and
 * checks that keys compare as unsigned 32-bit words and that no point is lost.
 */
#include "zelk/core/scene/point_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zelk::scene {
namespace {

TEST(PointSort, EveryOrderOfKeysEndsSorted) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::size_t count = 1 + random() % 40;
        std::vector<Point3> points;
        for (std::size_t i = 0; i < count; ++i)
            points.push_back({static_cast<std::int32_t>(random() % 9) - 4, static_cast<std::int32_t>(random() % 5),
                              static_cast<std::int32_t>(i)});
        for (bool descending : {false, true}) {
            auto sorted = points;
            ASSERT_TRUE(sort_points(sorted, 0, descending).ok()) << round;
            // The cast turns -4 into 0xFFFFFFFC, so negative x values are expected after the
            // positive ones when ascending.
            auto key = [](const Point3& p) { return static_cast<std::uint32_t>(p.x); };
            for (std::size_t i = 1; i < count; ++i)
                EXPECT_TRUE(descending ? key(sorted[i - 1]) >= key(sorted[i]) : key(sorted[i - 1]) <= key(sorted[i]))
                    << round << " at " << i;
            // z holds each point's creation index, so equal sorted z lists show that none was
            // dropped or doubled, whatever order equal keys end in.
            auto tags = [](std::vector<Point3> v) {
                std::vector<std::int32_t> z;
                for (auto& p : v) z.push_back(p.z);
                std::sort(z.begin(), z.end());
                return z;
            };
            EXPECT_EQ(tags(sorted), tags(points));  // the same points, moved
        }
    }
}

TEST(PointSort, NegativeWordsCountAsLargeUnsignedKeys) {
    std::vector<Point3> points = {{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    ASSERT_TRUE(sort_points(points, 2, false).ok());
    // The z sort put both points with z = 1 before those with 0xFFFFFFFF, so each span covers a
    // single z value.
    ASSERT_TRUE(sort_points(std::span(points).first(2), 0, true).ok());
    ASSERT_TRUE(sort_points(std::span(points).subspan(2, 2), 0, true).ok());
    EXPECT_EQ(points, (std::vector<Point3>{{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}}));
}

}  // namespace
}  // namespace zelk::scene
