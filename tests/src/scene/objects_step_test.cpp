#include "race/level/objects_step.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include <fmt/format.h>

#include "scene/kind_records.hpp"
#include "scene/list_object_textures.hpp"
#include "scene/objects.hpp"
#include "zelk/demo/files/object_file.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;
using test::ObjectFileBuilder;

class ObjectsStep : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        session->level.write()->race_level = 1;
        ASSERT_TRUE(scene::read_kind_records(*session, *scene).ok());
        // Model 0's record: no part groups, so the body takes every face.
        auto models = session::write(session->car_models);
        for (std::size_t k = 0; k < 64; k += 4)
            models->set_u32(88 + k, k < 16 ? 0u : 0xFFFFFFFFu);
        set_view_word(race::view_cell::car_count, 1);
    }
    // A car object (model 0's object 401) whose points are each used by a face. The file's
    // points are given as the car will hold them: the reader's quarter turn maps file
    // (z', y + 45875, -x') to (x', y, z'), so they are stored turned back.
    void write_car(const std::vector<scene::Point3>& points, std::uint32_t object = 401) {
        ObjectFileBuilder file;
        for (const scene::Point3& p : points) file.add_point(-p.z, p.y + scene::object_y_offset, p.x);
        for (std::uint32_t p = 0; p < points.size(); ++p) file.add_triangle(p, p, p);
        dir.write(fmt::format("files/b/obj{:04}.ro3", object), file.bytes());
    }
    float car_f32(std::size_t at) { return session::read(session->car_blocks)->f32(at); }
    std::uint32_t car_count_word() { return session::read(session->car_blocks)->u32(472); }

    LoadProgress progress{0, 100, 0};
    LevelLoad load{*session, *scene, progress, nullptr, {}, {}, {}};
};

TEST_F(ObjectsStep, TheFourLowestPointsSortIntoTheWheelsOrder) {
    write_car({{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, 9, 0}, {5, 7, 5}});
    ASSERT_TRUE(objects_step(load).ok());
    const float u = 1.0f / 65536.0f;
    const float expected_x[] = {-u, u, -u, u};
    const float expected_z[] = {u, u, -u, -u};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(car_f32(2100 + 4 * k), expected_x[k]) << k;
        EXPECT_FLOAT_EQ(car_f32(2612 + 4 * k), expected_z[k]) << k;
        EXPECT_FLOAT_EQ(car_f32(2356 + 4 * k), 5.0f) << k;  // raised by 0x50000
    }
    // Two base points: entries 4 and 5 of x and z are 0, y[5] the old y[4]; the rest move up two.
    EXPECT_EQ(car_f32(2100 + 16), 0.0f);
    EXPECT_EQ(car_f32(2612 + 20), 0.0f);
    EXPECT_EQ(car_f32(2356 + 16), 0.0f);
    EXPECT_FLOAT_EQ(car_f32(2356 + 20), (7 + 0x50000) / 65536.0f);
    EXPECT_FLOAT_EQ(car_f32(2356 + 24), (7 + 0x50000) / 65536.0f);
    EXPECT_FLOAT_EQ(car_f32(2356 + 28), (9 + 0x50000) / 65536.0f);
    EXPECT_EQ(car_count_word(), 8u);
    EXPECT_NE(game_log().find("carnum 0 numcollpts 8\r\n"), std::string::npos) << game_log();
}

// A race set up after another (a replay viewed after its race) loads the same car again: its
// three point arrays come out as in the first race, the places after its points 0 and not what
// the race before left there.
TEST_F(ObjectsStep, ASecondRaceGivesTheCarTheSamePointArraysAsTheFirst) {
    write_car({{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, 9, 0}, {5, 7, 5}});
    const auto arrays = [&] {
        std::vector<float> all;
        for (std::size_t k = 0; k < 3 * 64; ++k) all.push_back(car_f32(2100 + 4 * k));
        return all;
    };
    ASSERT_TRUE(objects_step(load).ok());
    const std::vector<float> first = arrays();
    for (std::size_t axis = 0; axis < 3; ++axis)
        for (std::size_t k = 8; k < 64; ++k) EXPECT_EQ(first[64 * axis + k], 0.0f) << axis << " " << k;
    ASSERT_TRUE(objects_step(load).ok());
    EXPECT_EQ(arrays(), first);
    EXPECT_EQ(car_count_word(), 8u);
}

TEST_F(ObjectsStep, CollisionPointCountsHaveTheirLimits) {
    struct Case {
        std::int32_t points;
        std::string_view refusal;
        std::uint32_t count;
    };
    for (Case c : {Case{70, too_many_collision_points, 0}, Case{1, one_collision_point, 0}, Case{64, "", 63}}) {
        std::vector<scene::Point3> points;
        for (std::int32_t p = 0; p < c.points; ++p) points.push_back({p, p, p});
        write_car(points);
        auto result = objects_step(load);
        if (c.refusal.empty()) {
            ASSERT_TRUE(result.ok()) << c.points;
            EXPECT_EQ(car_count_word(), c.count);
        } else {
            ASSERT_FALSE(result.ok()) << c.points;
            EXPECT_EQ(result.error(), Error::bad_input(std::string(c.refusal)));
        }
    }
}

TEST_F(ObjectsStep, ACarWithoutPointsKeepsTheCountBeforeIt) {
    set_view_word(race::view_cell::car_count, 2);
    session::car_blocks_mut(*session)->set_i32(blocks::car_size + 48, 1);  // car 1: model 1, object 403
    session::write(session->car_models)->set_u32(308 + 88, 0xFFFFFFFFu);  // its group mask A takes every face
    write_car({{1, 0, 1}, {2, 0, 2}, {3, 0, 3}});
    write_car({{1, 0, 1}}, 403);
    ASSERT_TRUE(objects_step(load).ok());
    EXPECT_EQ(session::read(session->car_blocks)->u32(blocks::car_size + 472), 5u);
}

TEST_F(ObjectsStep, NineCarsAreMoreThanTheBlocks) {
    set_view_word(race::view_cell::car_count, 9);
    EXPECT_EQ(objects_step(load).error(), Error::bad_input(std::string(more_cars_than_blocks)));
}

TEST(CarModels, ObjectNumbersMapBackToTheirModel) {
    EXPECT_EQ(scene::model_of_object(401), 0u);
    EXPECT_EQ(scene::model_of_object(402), 0u);
    EXPECT_EQ(scene::model_of_object(451), 6u);
    EXPECT_EQ(scene::model_of_object(463), 30u);
    EXPECT_EQ(scene::model_of_object(464), 30u);
    EXPECT_EQ(scene::model_of_object(571), 33u);
    EXPECT_EQ(scene::model_of_object(461), 34u);
    EXPECT_EQ(scene::model_of_object(0), 34u);
}

}  // namespace
}  // namespace zelk::race
