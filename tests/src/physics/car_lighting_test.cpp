// Car lighting over a course face with corner levels: the corners by the weights, the second
// half, the corner shading, the easing, the added lights and the refusals.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/car_lighting.hpp"
#include "physics/contact_layout.hpp"
#include "physics/step.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/test/car_figures.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::physics {
namespace {

// Lights a car from the corner levels of the course face under it, first by calling car_lighting
// directly and then through the step's own part over a session. In the direct tests, run copies
// the face bytes into the course and answers the ground search from the fixture's face, weights
// and half, so a test sets those fields and then runs. The result stays in the car, and the next
// run eases from the level the last one left. The session test changes its lighting sources
// between calls and reads the car back after each.
struct CarLightingTest : ::testing::Test {
    std::unique_ptr<CourseTables> course = std::make_unique<CourseTables>();
    std::vector<std::uint8_t> infos = std::vector<std::uint8_t>(256 * 64, 0);
    std::unique_ptr<LightColours> colours = std::make_unique<LightColours>();
    std::vector<std::uint8_t> faces = std::vector<std::uint8_t>(2 * 64, 0);
    std::int32_t found_face = 1, u = 0, v = 0;
    std::uint8_t second_half = 0;
    CarLight car;
    bool paused = false;

    void SetUp() override {
        // The two added lights write to the middle byte and the first light to the low byte, so a
        // test can read their sum apart from the base level.
        for (std::uint32_t i = 0; i < 256; ++i) {
            (*colours)[0][i] = i;                 // the first light: the level itself
            (*colours)[1][i] = i << 8;
            (*colours)[2][i] = i << 8;
        }
        corners(20, {10, 20, 30, 40});
    }
    // Face 1 starts at byte 64, and each corner has one byte. Offset 20 holds the base levels;
    // offsets 40 and 44 hold the two added lights.
    void corners(std::size_t at, std::array<std::uint8_t, 4> c) {
        for (std::size_t k = 0; k < 4; ++k) faces[64 + at + k] = c[k];
    }
    Status run() {
        (void)shared_table::replace_all(course->faces, faces);
        // Stands in for the ground search. The weights are in 16.16, so 65,536 is a whole weight,
        // and a face of -1 reports that nothing was found.
        CarLightingContext context{[this](GroundQuery& q) -> Result<bool> {
                                       q.face = found_face;
                                       q.scaled_weight_b = u;
                                       q.scaled_weight_c = v;
                                       q.second_half = second_half;
                                       return found_face != -1;
                                   },
                                   *course, infos, paused};
        return car_lighting(context, *colours, car);
    }
};

TEST_F(CarLightingTest, NoFaceKeepsTheLevelAndColour) {
    found_face = -1;
    car.level = 77;
    car.colour = 0x123456;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 77u);
    EXPECT_EQ(car.colour, 0x123456u);
}

TEST_F(CarLightingTest, WeightsPickTheCornersAndTheSecondHalfFlipsThem) {
    struct Case {
        std::int32_t u, v;
        std::uint8_t second;
        std::uint32_t level;
    };
    // Corner 0 is the base and the weights lead to corners 1 and 2, so half of the first weight
    // gives 10 + (20 - 10) / 2 = 15. In the second half the base is corner 3 and the weights lead
    // to corners 2 and 1, hence 40, 30 and 20.
    const Case cases[] = {{0, 0, 0, 10}, {65536, 0, 0, 20}, {0, 65536, 0, 30}, {32768, 0, 0, 15},
                          {0, 0, 1, 40}, {65536, 0, 1, 30}, {0, 65536, 1, 20}};
    for (const Case& c : cases) {
        u = c.u;
        v = c.v;
        second_half = c.second;
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(car.level, c.level) << c.u << " " << c.v << " " << int(c.second);
        EXPECT_EQ(car.colour, c.level);
    }
}

TEST_F(CarLightingTest, SmoothingEasesByTenAndHoldsWhilePaused) {
    car.smoothing = 1;
    corners(20, {200, 200, 200, 200});
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 10u) << "0 to 200 moves 10";
    car.level = 209;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 200u) << "-9 is taken whole";
    car.level = 215;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 205u) << "-15 is held to -10";
    paused = true;
    // Level 50 is far from the face's 200, so easing would give 60; while paused it must stay 50.
    car.level = 50;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 50u);
    paused = false;
    // Easing moves 300 by at most 10, which still leaves it past 255, the last index of the colour
    // table, so the run is refused.
    car.level = 300;
    EXPECT_EQ(run().error().text, light_index_past);
}

TEST_F(CarLightingTest, CornerShadingDarkensByItsSevenBits) {
    corners(20, {200, 200, 200, 200});
    // Each corner's shading takes seven bits of this word: corner 0 from bit 17 and corner 1 from
    // bit 25.
    const std::uint32_t w8 = 127u << 17 | 0u << 25;  // corner 0: 127, corner 1: 0
    std::memcpy(faces.data() + 64 + 32, &w8, 4);
    // This byte lies inside the word just copied, so it must be set afterwards or the copy would
    // clear it. The shading bits start above it and are not disturbed.
    faces[64 + 33] = 5;  // texture 5 (bits 8..15 of the same word) shades corners
    infos[5 * 64 + 44] = 1;
    ASSERT_TRUE(run().ok());
    // The share kept is (255 - shading) / 256: 200 x 128 / 256 = 100, and for shading 0 it is 200
    // x 255 / 256 = 199.2, cut to 199.
    EXPECT_EQ(car.level, 100u) << "shading 127 keeps 128/256";
    u = 65536;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 199u) << "shading 0 keeps 255/256, rounded down";
    infos[5 * 64 + 44] = 2;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.level, 200u) << "other textures are not shaded";
}

TEST_F(CarLightingTest, MarkedFacesAddTwoLightsThatStopAt255) {
    // A 4 in this byte marks the face as having the two added lights. Without it the levels at
    // offsets 40 and 44 would not count.
    faces[64 + 2] = 4;
    corners(40, {200, 0, 0, 0});
    corners(44, {100, 0, 0, 0});
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(car.colour, 0x0000FF0Au) << "200 + 100 in the middle channel stops at 255";
    // A weight of 2 takes the base level to 10 + 2 x 10 = 30, still a usable index, but the added
    // light to 0 + 2 x 200 = 400, so only the added light can cause this refusal.
    u = 131072;  // a weight past the face: the second light's index passes 255
    corners(40, {0, 200, 0, 0});
    EXPECT_EQ(run().error().text, colour_index_past);
}

// The step's part over a Session: a floor face lit 90 at every corner under the car.
TEST(CarLightingPart, TheCarUnderTheRacesColoursOrKeptWithoutThem) {
    auto session = session::build_session();
    test::write_spec(*session, 0, test::SpecRow{});
    test::set_up_current_car(*session);
    scene::build_engine_tables(*session);
    test::CourseTablesBuilder course;
    const std::uint32_t floor = course.add_floor(0x400000);
    for (std::size_t k = 0; k < 4; ++k) course.face(floor).set_u8(20 + k, 90);
    for (std::size_t word : {12u, 13u}) course.face(floor).set_u32(4 * word, std::bit_cast<std::uint32_t>(1.0f));  // its plane
    course.add_cell(0, floor, floor);
    // The face's levels and plane are filled in before the load, which is what brings the
    // builder's tables into the session.
    course.load(*session);
    {
        // The write handle lives only in this block, so it is released before the lighting part
        // reaches for the same car.
        auto car = session->current_car.write();
        car->set_i32(car::position, 0x100000);
        car->set_i32(car::position + 8, 0x100000);
        car->set_u32(car::light_level, 7);
        car->set_u32(car::light_colour, 0x070707);
    }
    auto colours = std::make_unique<LightColours>();
    (*colours)[0][90] = 0x5A5A5A;
    CallerContext caller;
    StepContext context{*session, caller};
    // Takes a fresh read handle at each call and lets it go on return, so it sees the latest step
    // and holds nothing while the next one writes.
    const auto light = [&] {
        auto car = session->current_car.read();
        return std::pair{car->u32(car::light_level), car->u32(car::light_colour)};
    };

    ASSERT_TRUE(default_parts().car_lighting(context).ok());
    EXPECT_EQ(light(), std::pair(7u, 0x070707u)) << "no colours: the car keeps its light";

    CarLightingSources sources{colours.get(), false, 0};
    // The caller keeps a pointer to the sources, so the later changes to smoothing and paused take
    // effect without setting it again.
    caller.lighting = &sources;
    ASSERT_TRUE(default_parts().car_lighting(context).ok());
    EXPECT_EQ(light(), std::pair(90u, 0x5A5A5Au));

    sources.smoothing = 1;
    sources.paused = true;
    // 30 is well below the face's 90: a paused car must keep it, and the unpaused call after that
    // may add only 10, giving 40.
    session->current_car.write()->set_u32(car::light_level, 30);
    ASSERT_TRUE(default_parts().car_lighting(context).ok());
    EXPECT_EQ(light().first, 30u) << "eased levels hold while paused";
    sources.paused = false;
    ASSERT_TRUE(default_parts().car_lighting(context).ok());
    EXPECT_EQ(light().first, 40u);
}

}  // namespace
}  // namespace zelk::physics
