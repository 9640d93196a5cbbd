// The shared car state's pieces: file numbers of the car kinds, light figures and lamp points,
// heat levels, the window counts and the sound objects' answer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drive/share_car_state.hpp"

namespace zelk::drive {
namespace {

TEST(ShareCarState, CarKindsMapToTheirFiles) {
    const std::pair<std::int32_t, std::uint32_t> cases[] = {{-4, 0}, {0, 0}, {5, 5}, {6, 11}, {7, 7}, {30, 30},
                                                            {31, 30}, {32, 31}, {33, 33}, {40, 33}};
    for (auto [kind, file] : cases) EXPECT_EQ(car_file_number(kind), file) << kind;
    EXPECT_TRUE(check_file_number(33).ok());
    EXPECT_EQ(check_file_number(34).error().text, file_number_past);
}

TEST(ShareCarState, LightFiguresAndTheirLimit) {
    EXPECT_EQ(*light_figure(32767000), 2147418112);
    EXPECT_EQ(light_figure(32768000).error().text, light_figure_leaves);
    EXPECT_EQ(*light_figure(-32768000), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(*light_figure(-1), -65) << "truncated toward zero";

    const std::array<std::int32_t, 6> words{1000, 2000, 3000, 500, 1000, -1000};
    const auto figures = *lamp_figures(words);
    EXPECT_EQ(figures, (std::array<std::int32_t, 6>{65536, 131072 - 45875, 196608, 32768, 65536 - 45875, -65536}));
    const std::array<std::int32_t, 6> bad{0, 0, 0, 0, 32768000, 0};
    EXPECT_FALSE(lamp_figures(bad).ok());
}

TEST(ShareCarState, LampPointsTurnIntoTheView) {
    x87::Matrix4 m;
    // A quarter turn about y (x -> -z, z -> x), then 1,000 along z.
    m.m = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1000, 1};
    const auto points = lamp_points({10, 20, 30, 40, 50, 60}, m);
    EXPECT_EQ(points[0], (std::array<std::int32_t, 3>{30, 20, 1010}));
    EXPECT_EQ(points[1], (std::array<std::int32_t, 3>{30, 20, 990}));
    EXPECT_EQ(points[3], (std::array<std::int32_t, 3>{60, 50, 960}));
}

TEST(ShareCarState, HeatLevels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, std::uint32_t> cases[] = {{nan, 0}, {20.0f, 0}, {75.0f, 0}, {79.0f, 0}, {84.0f, 1} /* rounded to nearest */, {85.0f, 1},
                                                     {104.0f, 3}, {1.0e6f, 7}, {1.0e30f, 7}};
    for (auto [value, level] : cases) EXPECT_EQ(heat_level(value, 10.0f), level) << value;
}

TEST(ShareCarState, UnsetWindowCountsTakeTheNextSetOne) {
    const std::uint32_t u = unset_window_count;
    EXPECT_EQ(fill_window_counts({u, u, u, u, u, u}), (std::array<std::uint32_t, 6>{u, u, u, u, u, u}));
    EXPECT_EQ(fill_window_counts({u, u, u, 4, u, u}), (std::array<std::uint32_t, 6>{4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(fill_window_counts({1, u, 3, u, u, 6}), (std::array<std::uint32_t, 6>{1, 3, 3, 6, 6, 6}));
    EXPECT_EQ(fill_window_counts({u, 2, 3, 4, 5, u}), (std::array<std::uint32_t, 6>{2, 2, 3, 4, 5, 2})) << "wrapping";
}

TEST(ShareCarState, SoundObjectsAreShownAboveNineExceptForFile33) {
    EXPECT_FALSE(share_all_cars(33, 50, false).shown);
    EXPECT_FALSE(share_all_cars(33, 50, false).count_present);
    EXPECT_TRUE(share_all_cars(4, 10, false).shown);
    EXPECT_FALSE(share_all_cars(4, 9, false).shown);
    const auto off = share_all_cars(4, 50, true);
    EXPECT_FALSE(off.shown);
    EXPECT_EQ(off.count, 0u);
    EXPECT_TRUE(off.count_present);
}

}  // namespace
}  // namespace zelk::drive
