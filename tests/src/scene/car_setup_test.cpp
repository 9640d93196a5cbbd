// The pieces around one car's drawing: the car a view follows, the depth clear under a car, the
// pose turns and the light direction.
#include <gtest/gtest.h>

#include <vector>

#include "scene/drawing/car_setup.hpp"
#include "zelk/core/race/axis_rotation.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::scene {
namespace {

// The unit of the camera constants every race keeps.
constexpr race::AngleUnit turn_unit = race::angle_unit(race::CameraConstants{});

TEST(ViewCar, ViewsFollowTheirCarsOrTheBase) {
    const ViewCarWords cell{{5, 6}, 2};
    struct Case {
        std::uint32_t view, car;
    };
    for (const Case c : {Case{0, 5}, Case{1, 6}, Case{2, 4}, Case{3, 5}}) {
        const auto car = view_car(cell, c.view);
        ASSERT_TRUE(car.ok()) << c.view;
        EXPECT_EQ(*car, c.car) << c.view;
    }
    EXPECT_EQ(view_car(cell, 4).error().text, view_past_four);
}

TEST(CarDepthClear, TheSwitchTheKeptDepthAndTheRectangle) {
    struct Noted {
        std::int32_t x0, y0, x1, y1;
    };
    struct Case {
        bool on, keeps, header_set, noted;
    };
    // (-3, 10) to (640, 480): a negative x survives the halves' sign.
    const std::array<std::uint32_t, 2> rectangle{0x000AFFFDu, (480u << 16) | 640u};
    for (const Case c : {Case{false, false, false, false}, Case{true, true, true, false}, Case{true, false, true, true}}) {
        std::vector<Noted> notes;
        PolygonWork header;
        clear_car_depth({c.on, c.keeps, rectangle}, header,
                        [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) { notes.push_back({x0, y0, x1, y1}); });
        EXPECT_EQ(header.clear_rectangle == rectangle, c.header_set) << c.on << c.keeps;
        ASSERT_EQ(notes.size(), c.noted ? 1u : 0u) << c.on << c.keeps;
        if (c.noted) {
            EXPECT_EQ(notes[0].x0, -3);
            EXPECT_EQ(notes[0].y0, 10);
            EXPECT_EQ(notes[0].x1, 640);
            EXPECT_EQ(notes[0].y1, 480);
        }
    }
}

TEST(PoseTurns, TheIndexIsHeldToTheTable) {
    std::vector<PoseEntry> table(pose_entries);
    for (std::size_t i = 0; i < table.size(); ++i) table[i].first = {1000.0f * static_cast<float>(i + 1), 300.0f, 0, 0};
    EXPECT_EQ(pose_turns(table, -5, turn_unit), pose_turns(table, 0, turn_unit));
    EXPECT_EQ(pose_turns(table, 99, turn_unit), pose_turns(table, 51, turn_unit));
    EXPECT_NE(pose_turns(table, 1, turn_unit), pose_turns(table, 0, turn_unit));
    // Entry 0 with no turns is no turn at all.
    table[0].first = {};
    const x87::Matrix4 p = pose_turns(table, 0, turn_unit);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.at(r, k), r == k ? 1.0f : 0.0f) << r << k;
}

TEST(LightDirection, TheAnglesLowBytesAndTheCarsRotation) {
    const auto table = test::sine_table();
    race::AxisRotations turns;
    race::set_axis_rotation(turn_unit, turns, 1, 0);
    const x87::Matrix4 upright = turns.axes[1];
    race::set_axis_rotation(turn_unit, turns, 1, 16384);
    const x87::Matrix4 quarter_yaw = turns.axes[1];
    struct Case {
        std::array<std::int32_t, 2> angles;
        const x87::Matrix4* car;
        std::array<float, 3> light;
    };
    // A low byte of -64 is a quarter turn (entry 1,024); the high bytes are not read.
    const Case cases[] = {
        {{0, 0}, &upright, {0, 0, 1}},
        {{-64, 0}, &upright, {0, -1, 0}},
        {{0x7F00 - 64, 0}, &upright, {0, -1, 0}},
        {{0, -64}, &upright, {1, 0, 0}},
        {{0, 0}, &quarter_yaw, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto light = set_light_direction(table, c.angles, *c.car);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(light[k], c.light[k], 1e-6) << c.angles[0] << " " << c.angles[1] << " " << k;
    }
}

}  // namespace
}  // namespace zelk::scene
