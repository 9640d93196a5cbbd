// The car's light levels from the course's light grids.
#include <gtest/gtest.h>

#include "physics/light_levels.hpp"
#include "physics_fixture.hpp"
#include "scene/course/course_prefs.hpp"
#include "zelk/base/memory/object_tables.hpp"

namespace zelk::physics::testing {
namespace {

namespace prefs = race::prefs;

// Writes one grid cell, the car's place and the course preferences, runs light_levels on the
// Session, then reads the results back from the car record.
class LightLevelsTest : public PhysicsTest {
  protected:
    // Grid cell (row 2, column 1) of the grids at offsets 80 and 32 holds the given bytes, and the
    // car stands on that cell's corner.
    void set_grids(std::uint8_t rain, std::uint8_t surface) {
        auto tables = session::write(session().engine_tables);
        tables->set_u8(session::map_grid_at + 64 * 2 + 1 + 80, rain);
        tables->set_u8(session::map_grid_at + 64 * 2 + 1 + 32, surface);
        car([](CarImage c) {
            // A cell is 1 << 24 wide, so x gives column 1 and z gives row 2, matching 64 * 2 + 1
            // above.
            c.set_u32(car::map_place, 1u << 24);
            c.set_u32(car::map_place + 8, 2u << 24);
        });
    }
    // d and e are the two ends of the precipitation range, sd and se those of the surface range. A
    // grid share of 0 gives the first end.
    void set_prefs(std::int32_t d, std::int32_t e, std::int32_t sd, std::int32_t se, std::uint32_t floor,
                   std::uint32_t pick) {
        auto course = session::write(session().scene_vars);
        course->set_i32(prefs::precipitation_range, d);
        course->set_i32(prefs::precipitation_range + 4, e);
        course->set_i32(prefs::surface_scale, sd);
        course->set_i32(prefs::surface_scale + 4, se);
        course->set_u32(prefs::surface_floor, floor);
        course->set_u32(prefs::noise_pick, pick);
    }
    std::array<std::int32_t, 3> levels() {
        return work([](CarWork& w) {
            return std::array<std::int32_t, 3>{w.car.i32(car::light_levels), w.car.i32(car::light_levels + 4),
                                               w.car.i32(car::light_levels + 8)};
        });
    }
};

TEST_F(LightLevelsTest, GridSharesScaleTheRanges) {
    set_grids(128, 255);
    set_prefs(10, 210, 0, 100, 0, 0);
    ASSERT_TRUE(light_levels(session()).ok());
    // Share 128/256 of 10..210 and 255/256 of 0..100; noise pick 0 clears level 1644.
    EXPECT_EQ(levels(), (std::array<std::int32_t, 3>{110, 0, 99}));
    work([](CarWork& w) { EXPECT_EQ(w.car.f32(car::light_share), 99.0f / 256.0f); });
}

TEST_F(LightLevelsTest, LevelsStayInAByteAndTheFloorHolds) {
    set_grids(255, 0);
    set_prefs(-500, 5000, -50, -10, 200, 1);
    ASSERT_TRUE(light_levels(session()).ok());
    // The precipitation level would be about 4978 and is held to 255, and the surface level of -50
    // is held to 0. The floor of 200 does not lift that level, but it does set the light share
    // checked next.
    EXPECT_EQ(levels(), (std::array<std::int32_t, 3>{0, 255, 0}));  // noise pick 1 clears 1640
    work([](CarWork& w) { EXPECT_EQ(w.car.f32(car::light_share), 200.0f / 256.0f); });
}

}  // namespace
}  // namespace zelk::physics::testing
