// The race's objects over the demo folder's race: once a race starts over a loaded level its views
// read the level's own object tables, and a race view paints its car where the car stands.
#include "drive/owned_race_objects.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "demo_race.hpp"
#include "zelk/core/race/car_model_table.hpp"

namespace zelk::drive {
namespace {

namespace cc = physics::camera_car;
using test_race::metre;

constexpr std::size_t body_matrix = 256;  // in a car's parts record

class OwnedRaceObjectsTest : public test_race::DemoRaceTest {
  protected:
    // The cars' records name no part, damage or lamp.
    void clear_car_models() {
        auto models = session::write(session().car_models);
        for (std::size_t at = 0; at < blocks::car_model_size; at += 4) models->set_u32(at, 0xFFFFFFFFu);
    }
    // Car 0's parts records laid by hand: no part turned, the body's matrix at the place.
    void lay_parts_at(const std::array<std::int32_t, 3>& at) {
        constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        auto parts = session::write(session().car_parts);
        for (std::size_t m = 0; m < 384; m += 64)
            for (std::size_t k = 0; k < 16; ++k) parts->set_f32(m + 4 * k, identity[k]);
        for (std::size_t k = 0; k < 3; ++k) parts->set_f32(body_matrix + 48 + 4 * k, static_cast<float>(at[k]));
    }
};

TEST_F(OwnedRaceObjectsTest, TheViewsReadTheLevelsObjectTables) {
    auto owned = owned_race(owners, [] {});
    ASSERT_NE(owned->frame.scenes, nullptr);
    ASSERT_NE(owned->frame.scenes->objects, nullptr);
    const scene::ObjectScene& tables = owned->frame.scenes->objects->tables;
    const scene::ObjectTables& loaded = owners.scene->objects;
    EXPECT_EQ(&tables.objects, &loaded);
    EXPECT_EQ(&tables.faces, &session().object_faces);
    EXPECT_EQ(tables.object_point_count, loaded.running_points);
    // The car's body: its slot's first face lies where the face index says, a triangle of points
    // of that slot.
    const auto body = static_cast<std::uint32_t>(race::car_models::value(1, test::demo().car_model));
    std::size_t slot = 0;
    while (slot < tables.kinds.size() && tables.kinds[slot] != body) ++slot;
    ASSERT_LT(slot, tables.kinds.size()) << "no slot holds the car's body";
    ASSERT_GT(loaded.face_count[slot], 0u);
    const std::uint32_t address = tables.face_addresses[loaded.first_face[slot]];
    ASSERT_NE(address, 0u);
    const auto face = shared_table::read_bytes(tables.faces, address - 1, 20);
    ASSERT_TRUE(face && *face);
    std::uint32_t corners = 0, first_point = 0;
    std::memcpy(&corners, (*face)->data(), 4);
    std::memcpy(&first_point, (*face)->data() + 16, 4);
    EXPECT_EQ(corners, 3u);
    EXPECT_GE(first_point, loaded.first_point[slot]);
    EXPECT_LT(first_point, loaded.first_point[slot] + loaded.point_count[slot]);
    // The light table is the colour ramps the level's colours left.
    ASSERT_EQ(tables.light_table.size(), owners.scene->colour_ramps.size());
    EXPECT_TRUE(std::equal(tables.light_table.begin(), tables.light_table.end(), owners.scene->colour_ramps.begin()));
    // The car models' words.
    ASSERT_TRUE(static_cast<bool>(tables.model_word));
    EXPECT_TRUE(tables.model_word(33, 304).ok());
    EXPECT_FALSE(tables.model_word(34, 0).ok());
    EXPECT_FALSE(tables.model_word(0, 308).ok());
}

// The view drawn with the race's objects and, again, with none (only the course): the car's
// pixels are those that differ. The camera stands 20 metres behind the car and a metre above it,
// lens 200: the car's two metres are 20 pixels, a metre 10. The car stands on the road: its box
// reaches from the road (y 0) two metres up.
TEST_F(OwnedRaceObjectsTest, ARaceViewPaintsItsCarWhereItStands) {
    clear_car_models();
    auto owned = owned_race(owners, [] {});
    ASSERT_NE(owned->frame.scenes, nullptr);
    race::frame_draw::SessionViews& views = *owned->frame.scenes;
    const race::frame_draw::RaceObjects* fed = views.objects;
    ASSERT_NE(fed, nullptr);
    place_car_first();
    const auto start = car_position();
    // The car moved sideways, its parts records laid by hand: no part turned, the body's matrix
    // at the car's place.
    const auto place_car = [&](std::int32_t sideways) {
        std::array<std::int32_t, 3> at = start;
        at[0] += sideways;
        session::car_blocks_mut(session())->set_i32(cc::position, at[0]);
        lay_parts_at(at);
    };
    test_race::CameraView camera(start);
    const auto road_row = static_cast<std::uint32_t>(50 + 10 * (start[1] + metre) / metre);
    struct Case {
        std::int32_t sideways;
        std::uint32_t centre;
    };
    for (const Case c : {Case{0, 50}, Case{2 * metre, 70}}) {
        place_car(c.sideways);
        const auto course = camera.drawn(session(), views, nullptr);
        const auto box = test_race::changed_box(course, camera.drawn(session(), views, fed));
        ASSERT_FALSE(box.empty()) << "no car painted, moved " << c.sideways;
        EXPECT_NEAR(box.left, c.centre - 10, 2) << c.sideways;
        EXPECT_NEAR(box.right, c.centre + 10, 2) << c.sideways;
        EXPECT_NEAR(box.bottom, road_row, 2) << c.sideways;
        EXPECT_NEAR(box.top, road_row - 20, 2) << c.sideways;
    }
}

// The demo car's wake fin over its roof: drawn once the car's first wake count reaches 10, hidden
// below it, and above the car's box.
TEST_F(OwnedRaceObjectsTest, TheDemoCarsWakeFaceShowsFromAWakeCountOfTen) {
    clear_car_models();
    auto owned = owned_race(owners, [] {});
    race::frame_draw::SessionViews& views = *owned->frame.scenes;
    const race::frame_draw::RaceObjects* fed = views.objects;
    ASSERT_NE(fed, nullptr);
    place_car_first();
    const auto start = car_position();
    lay_parts_at(start);
    // The camera a metre above the road, 20 behind: the fin stands over the car's box.
    test_race::CameraView camera(start);
    constexpr std::size_t first_wake_count = 396 * 4;  // the car block's first wake count
    const auto drawn_with = [&](std::int32_t count) {
        {
            auto cars = session::car_blocks_mut(session());
            for (std::size_t car = 0; car < blocks::car_count; ++car)
                cars->set_i32(car * blocks::car_size + first_wake_count, count);
        }
        return camera.drawn(session(), views, fed);
    };
    const auto hidden = drawn_with(0);
    EXPECT_EQ(drawn_with(9), hidden) << "below 10 the face stays hidden";
    const auto fin = test_race::changed_box(hidden, drawn_with(10));
    ASSERT_FALSE(fin.empty()) << "from 10 on it is drawn";
    const auto road_row = static_cast<std::uint32_t>(50 + 10 * (start[1] + metre) / metre);
    EXPECT_LT(fin.bottom, road_row - 20) << "over the box's two metres";
}

}  // namespace
}  // namespace zelk::drive
