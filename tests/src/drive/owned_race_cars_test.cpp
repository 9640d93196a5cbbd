// The car-drawing joins of a race over the owners: the views' car model rows where the game data
// brought none, and the frame's car-parts step that lays each car's parts record at its place,
// so that a race view paints the car the step placed.
#include "drive/owned_race_cars.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "demo_race.hpp"
#include "drive/car_fields.hpp"
#include "physics/layout.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

using test_race::metre;

constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

std::uint32_t word_of(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

TEST(NameNoPartsInEmptyRows, AnEmptyRowNamesNoPartAndShowsOthersItsBodyAFilledRowIsKept) {
    std::vector<std::uint8_t> models(3 * blocks::car_model_size, 0);
    const auto record = [&](std::size_t m) { return std::span<std::uint8_t>(models).subspan(m * blocks::car_model_size, blocks::car_model_size); };
    record(0)[blocks::car_model_row_size] = 9;  // a light record of its own: not the row
    record(1)[100] = 7;                          // one byte of data: the row is the data's
    name_no_parts_in_empty_rows(models);
    for (const std::size_t m : {std::size_t{0}, std::size_t{2}}) {
        for (std::size_t at = 0; at < 16; at += 4) EXPECT_EQ(word_of(record(m), at), 0u) << m << " raw group mask " << at;
        for (std::size_t at = 16; at < 64; at += 4) EXPECT_EQ(word_of(record(m), at), 0xFFFFFFFFu) << m << " part " << at;
        EXPECT_EQ(word_of(record(m), 64), 0xFFFFFFFFu) << m << " the damage mask";
        for (std::size_t at = 68; at < 76; at += 4) EXPECT_EQ(word_of(record(m), at), 1u) << m << " a seen mask " << at;
        for (std::size_t at = 76; at < blocks::car_model_row_size; at += 4) EXPECT_EQ(word_of(record(m), at), 0u) << m << " " << at;
    }
    EXPECT_EQ(record(0)[blocks::car_model_row_size], 9);
    for (std::size_t at = 0; at < blocks::car_model_size; ++at) EXPECT_EQ(record(1)[at], at == 100 ? 7 : 0) << at;
}

class OwnedRaceCarsTest : public test_race::DemoRaceTest {
  protected:
    // The car standing level, as the car dynamics leave it once they run.
    void stand_level() {
        auto cars = session::car_blocks_mut(session());
        for (std::size_t k = 0; k < 16; ++k) cars->set_f32(physics::car::orientation + 4 * k, identity[k]);
    }
    std::vector<std::uint8_t> parts_record() {
        const auto all = session::read(session().car_parts)->all();
        return {all.begin(), all.begin() + race::parts_record_size};
    }
    void TearDown() override {
        race_.reset();  // the race goes before what the fixture readied for it
        DemoRaceTest::TearDown();
    }
    // The race, its car placed first and standing level, and a camera behind where it stands.
    void start_race() {
        race_ = owned_race(owners, [] {});
        place_car_first();
        stand_level();
        start_ = car_position();
        camera_ = std::make_unique<test_race::CameraView>(start_);
    }
    // The car's pixels in the camera's view, drawn as the frame draws it: the car-parts step run
    // after the snapshots are taken.
    // The box of the pixels the car changes, from row `from_row` down.
    test_race::ChangedBox car_box(std::uint32_t from_row = 0) {
        race::frame_draw::SessionViews& views = *race_->frame.scenes;
        const race::frame_draw::RaceObjects* fed = views.objects;
        const auto run_step = [&] { ASSERT_TRUE(run_car_parts(session(), race_->car_parts, 1).ok()); };
        const auto course = camera_->drawn(session(), views, nullptr);
        return test_race::changed_box(course, camera_->drawn(session(), views, fed, run_step), from_row);
    }
    Status step(OwnedRace& race) {
        race::frame_view::take_car_snapshots(session());
        const Status done = run_car_parts(session(), race.car_parts, race::owner_shared::car_count(session()));
        race::frame_view::end_car_snapshots(session());
        return done;
    }

    std::unique_ptr<OwnedRace> race_;
    std::array<std::int32_t, 3> start_{};
    std::unique_ptr<test_race::CameraView> camera_;
};

TEST_F(OwnedRaceCarsTest, TheViewsDrawTheDemoCarByARowThatNamesNoPartAndTheFrameRunsTheStep) {
    auto owned = owned_race(owners, [] {});
    ASSERT_NE(owned->frame.scenes, nullptr);
    EXPECT_TRUE(static_cast<bool>(owned->frame.car_parts));
    const scene::ObjectScene& tables = owned->frame.scenes->objects->tables;
    const auto model = static_cast<std::uint32_t>(test::demo().car_model);
    EXPECT_EQ(*tables.model_word(model, 16), 0xFFFFFFFFu) << "the damaged part";
    EXPECT_EQ(*tables.model_word(model, 20), 0xFFFFFFFFu) << "the lamp part";
    EXPECT_EQ(*tables.model_word(model, 64), 0xFFFFFFFFu) << "the parts a damaged car keeps";
    // The session's own records, which the car dynamics and cameras read, are the data's.
    EXPECT_EQ(session::read(session().car_models)->u32(model * blocks::car_model_size + 16), 0u);
}

TEST_F(OwnedRaceCarsTest, TheStepLaysTheCarsPartsRecordAtItsPlaceAndPassesOverACarWithoutDriver) {
    auto owned = owned_race(owners, [] {});
    place_car_first();
    stand_level();
    const auto at = car_position();
    ASSERT_TRUE(step(*owned).ok());
    const auto parts = parts_record();
    const auto f32 = [&](std::size_t offset) {
        float value = 0;
        std::memcpy(&value, parts.data() + offset, 4);
        return value;
    };
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(f32(256 + 4 * k), identity[k]) << "the car's turn " << k;
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(f32(256 + 48 + 4 * k), static_cast<float>(at[k])) << "the car's place " << k;
        EXPECT_EQ(f32(384 + 48 + 4 * k), static_cast<float>(at[k])) << "the body's place " << k;
    }
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(f32(320 + 4 * k), identity[k]) << "the body's own matrix " << k;
    EXPECT_GE(f32(448), session::physics_record_ref(session())->f32(physics::record::idle_revs)) << "the needle";

    // Without a driver the car is passed over: its record stays as the last frame left it.
    session::car_blocks_mut(session())->set_i32(physics::camera_car::position, at[0] + 5 * metre);
    session::car_blocks_mut(session())->set_u8(drive::car::driver_kind, 0);
    ASSERT_TRUE(step(*owned).ok());
    EXPECT_EQ(parts_record(), parts);

    // A race car with no place is refused.
    race::blocks_store::borrow_blocks_store_mut(session())->set_u32(
        race::blocks_store::word_at(race::blocks_store::car_places_word), 0);
    const Status refused = step(*owned);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, race::no_race_cars);
}

// Drawn as the frame draws it, the car-parts step run after the snapshots are taken: the car's
// box is painted from the road two metres up, where the car stands, and follows it sideways.
TEST_F(OwnedRaceCarsTest, ARaceViewPaintsTheCarWhereTheStepPlacedIt) {
    start_race();
    const auto road_row = static_cast<std::uint32_t>(50 + 10 * (start_[1] + metre) / metre);
    for (const auto& [sideways, centre] : {std::pair{0, 50u}, std::pair{-3 * metre, 20u}}) {
        session::car_blocks_mut(session())->set_i32(physics::camera_car::position, start_[0] + sideways);
        const auto box = car_box();
        ASSERT_FALSE(box.empty()) << "no car painted, moved " << sideways;
        EXPECT_NEAR(box.left, centre - 10, 2) << sideways;
        EXPECT_NEAR(box.right, centre + 10, 2) << sideways;
        EXPECT_NEAR(box.bottom, road_row, 2) << sideways;
        EXPECT_NEAR(box.top, road_row - 20, 2) << sideways;
    }
}

// The race's pose table turns every car's body: its entry 0 an eighth of a turn about the third
// (depth) axis, the box seen from behind stands on a corner, its width the diagonal's 2.8 m. The
// rows of the body alone are measured, to 3.5 m over the road: the demo car's front-end box, which
// stands some 7 metres over the car where the marks do not run, is left out.
TEST_F(OwnedRaceCarsTest, TheRacesPoseTableTurnsTheCarsBody) {
    start_race();
    const auto road_row = static_cast<std::uint32_t>(50 + 10 * (start_[1] + metre) / metre);
    const auto width = [&] {
        const auto box = car_box(road_row - 35);
        return box.empty() ? 0 : box.right - box.left;
    };
    EXPECT_NEAR(width(), 20, 2) << "unturned";
    race_->poses[0].first = {0.0f, 8192.0f, 0.0f, 0.0f};
    EXPECT_NEAR(width(), 28, 2) << "turned an eighth";
}

}  // namespace
}  // namespace zelk::drive
