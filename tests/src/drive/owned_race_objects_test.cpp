// The race's objects over the demo folder's race: once a race starts over a loaded level its views
// read the level's own object tables, and a race view paints its car where the car stands.
#include "drive/owned_race_objects.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <memory>

#include "../game_folder/demo_folder.hpp"
#include "drive/owned_race.hpp"
#include "physics/course/camera_records.hpp"
#include "race/frame_draw/session_view.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/folder_race.hpp"

namespace zelk::drive {
namespace {

namespace cc = physics::camera_car;

constexpr std::size_t body_matrix = 256;  // in a car's parts record
constexpr std::int32_t metre = 0x10000;

class OwnedRaceObjectsTest : public test::InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        test::zero_texture_infos(dir.path(), test::demo());
        draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        const Status ready = test::ready_folder_race(owners, *level, test::demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
    }
    void TearDown() override {
        test::tidy_folder_race(owners);
        InDemoFolder::TearDown();
    }
    Session& session() { return *owners.session; }
    std::array<std::int32_t, 3> car_position() {
        const auto cars = session::read(session().car_blocks);
        return {cars->i32(cc::position), cars->i32(cc::position + 4), cars->i32(cc::position + 8)};
    }

    Owners owners = owners::construct_owners();
    std::unique_ptr<race::OwnedLevel> level = std::make_unique<race::OwnedLevel>();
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

// The columns of a picture that differ from another's (left..right; left > right: none).
std::pair<std::uint32_t, std::uint32_t> changed_columns(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                                                        std::uint32_t width) {
    std::uint32_t left = width, right = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        const auto x = static_cast<std::uint32_t>(i % width);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    return {left, right};
}

// The view drawn with the race's objects and, again, with none (only the course): the car's
// pixels are those that differ. The camera stands 20 metres behind the car, lens 200: the car's
// two metres are 20 pixels, a metre 10.
TEST_F(OwnedRaceObjectsTest, ARaceViewPaintsItsCarWhereItStands) {
    // No load fills the car model records yet: the car's record names no part, damage or lamp.
    {
        auto models = session::write(session().car_models);
        for (std::size_t at = 0; at < blocks::car_model_size; at += 4) models->set_u32(at, 0xFFFFFFFFu);
    }
    auto owned = owned_race(owners, [] {});
    ASSERT_NE(owned->frame.scenes, nullptr);
    race::frame_draw::SessionViews& views = *owned->frame.scenes;
    const race::frame_draw::RaceObjects* fed = views.objects;
    ASSERT_NE(fed, nullptr);
    // Car 0 in the race's first place, as the race's cars are placed when it starts, watched from
    // behind (a camera view outside the car).
    race::blocks_store::borrow_blocks_store_mut(session())->set_u32(
        race::blocks_store::word_at(race::blocks_store::car_places_word), race::blocks_store::car_handle(0));
    session::car_blocks_mut(session())->set_u32(cc::camera_view, 4);
    const auto start = car_position();
    // The car moved sideways, its parts records as the frame's car parts step leaves them (no step
    // of the frame fills them yet): no part turned, the body's matrix at the car's place.
    const auto place_car = [&](std::int32_t sideways) {
        std::array<std::int32_t, 3> at = start;
        at[0] += sideways;
        session::car_blocks_mut(session())->set_i32(cc::position, at[0]);
        constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        auto parts = session::write(session().car_parts);
        for (std::size_t m = 0; m < 384; m += 64)
            for (std::size_t k = 0; k < 16; ++k) parts->set_f32(m + 4 * k, identity[k]);
        for (std::size_t k = 0; k < 3; ++k) parts->set_f32(body_matrix + 48 + 4 * k, static_cast<float>(at[k]));
    };
    constexpr std::uint32_t size = 100;
    test::DrawScene screen{size, size};
    auto slot = std::make_unique<race::PlainSlot>();
    auto fog = std::make_unique<race::FogTable>();
    scene::ViewPlace place;
    {
        auto car = slot->write<race::PlainCell::Car>();
        car->set_i32(cc::camera_position, start[0]);
        car->set_i32(cc::camera_position + 4, start[1] + metre);
        car->set_i32(cc::camera_position + 8, start[2] - 20 * metre);
        car->set_f32(cc::zoom, 200.0f);
        car->set_u32(cc::camera_view, 4);
    }
    race::frame_draw::RaceViewWords words;
    const auto drawn = [&](const race::frame_draw::RaceObjects* objects) {
        race::frame_view::take_car_snapshots(session());
        screen.screen(size, size);
        test::plain_states(screen.recorder());
        views.objects = objects;
        draw_calls::fans::note_clear(screen.recorder(), 0, 0, size, size);
        const race::frame_draw::SessionView view{0, screen.recorder(), *slot, place, *fog, size, size, false};
        const auto report = race::frame_draw::draw_session_view(session(), views, words, view);
        EXPECT_TRUE(report.ok()) << report.error().text;
        screen.draw();
        return screen.all_pixels();
    };
    struct Case {
        std::int32_t sideways;
        std::uint32_t centre;
    };
    for (const Case c : {Case{0, 50}, Case{2 * metre, 70}}) {
        place_car(c.sideways);
        const auto course = drawn(nullptr);
        const auto with_car = drawn(fed);
        const auto [left, right] = changed_columns(course, with_car, size);
        ASSERT_LE(left, right) << "no car painted, moved " << c.sideways;
        EXPECT_NEAR(left, c.centre - 10, 2) << c.sideways;
        EXPECT_NEAR(right, c.centre + 10, 2) << c.sideways;
    }
}

}  // namespace
}  // namespace zelk::drive
