// A view's car sharing over the session: each shown car's record of the marks settings from its
// block and model, the viewed car's figures, the running switch, and the refusal before the
// marks' hand-over.
#include <gtest/gtest.h>

#include <tuple>

#include "drive/share_car_state.hpp"
#include "drive/share_marks_cars.hpp"
#include "physics/contact_layout.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
namespace f = shared_fields;

class ShareMarks : public ::testing::Test {
  protected:
    void SetUp() override {
        auto handover = session->marks.handover.write();
        handover->settings = &session->car_records;
        handover->handed = 1;
        session->car_records.write()->set_u32(ms::car_count, 2);
        session->race.view.write()->set_u32(race::view_cell::car_count, 2);
        // Car block 3 in place 0 and block 1 in place 1.
        auto store = race::blocks_store::borrow_blocks_store_mut(*session);
        store->set_u32(race::blocks_store::word_at(race::blocks_store::car_places_word), race::blocks_store::car_handle(3));
        store->set_u32(race::blocks_store::word_at(race::blocks_store::car_places_word + 1), race::blocks_store::car_handle(1));
    }
    ImageRef<blocks::car_size> car(std::uint32_t n, WriteGuard<blocks::CarBlocks>& cars) {
        return ImageRef<blocks::car_size>(cars->data() + n * blocks::car_size);
    }
    Status share(std::uint32_t viewed = 0) { return share_view_cars(*session, state, {viewed}); }
    std::unique_ptr<Session> session = session::build_session();
    SharedCarState state;
};

TEST_F(ShareMarks, EachCountedCarFillsItsRecord) {
    {
        auto cars = session::car_blocks_mut(*session);
        auto c = car(3, cars);
        c.set_i32(f::car_kind, 6);  // file 11
        c.set_u32(f::light_colour, 0x00ABCDEF);
        c.set_f32(f::engine_speed, 4000.0f);
        c.set_f32(f::coolant, 100.0f);
        c.set_f32(f::engine_damage, 81.25f);
        c.set_i32(physics::car::hit_timer, 2);
        c.set_f32(f::front_wheels_speed, 12.0f);
        c.set_f32(f::rear_wheels_speed, 13.0f);
        c.set_u32(f::wheel_surfaces + 4 * 3, 5);
        c.set_u32(1732 + 4 * 3, 0x47);  // the ground's first value: the dust word
        c.set_u32(1772 + 4 * 3, 0x85);  // its second: the grit word
        c.set_u8(f::extra_wheel, 1);
        c.set_u32(f::fifth_wheel_words, 3);
        c.set_f32(f::fifth_wheel_floats + 8, -7.5f);
    }
    {
        auto models = session::write(session->car_models);
        models->set_i32(11 * blocks::car_model_size + 44, 1400);  // the front axle's z
        models->set_i32(11 * blocks::car_model_size + 56, 300);   // the wheels' height
    }
    ASSERT_TRUE(share().ok());
    const auto record = session->car_records.read();
    EXPECT_EQ(record->u32(ms::running_switch), 0u) << "the race loop's, not the sharing's";
    EXPECT_EQ(record->u32(ms::colour), 0x00ABCDEFu);
    EXPECT_EQ(record->u32(ms::car_model), 11u);
    EXPECT_EQ(record->i32(ms::contact_layout), 1400);
    EXPECT_EQ(record->i32(ms::contact_layout + 12), 300);
    EXPECT_EQ(record->u32(ms::matrix_car), 0xCB000003u);
    EXPECT_EQ(record->u32(ms::vector_car), 0xCB000003u);
    EXPECT_EQ(record->f32(ms::smoke_input), 4000.0f);
    EXPECT_EQ(record->u32(ms::pause), 1u) << "while the crash countdown runs";
    EXPECT_EQ(record->u32(ms::twin_levels), 7u) << "the top heat level at 100 per cent";
    EXPECT_EQ(record->u32(ms::twin_levels + 4), 2u);
    EXPECT_EQ(record->f32(ms::contacts[0] + 4 * cw::roll_speed), 12.0f);
    EXPECT_EQ(record->f32(ms::contacts[3] + 4 * cw::roll_speed), 13.0f);
    EXPECT_EQ(record->u32(ms::contacts[3] + 4 * cw::surface), 5u);
    EXPECT_EQ(record->u32(ms::contacts[3] + 4 * cw::dust_word), 0x47u);
    EXPECT_EQ(record->u32(ms::contacts[3] + 4 * cw::grit_word), 0x85u);
    EXPECT_EQ(record->u32(ms::contacts[2] + 4 * cw::grit_word), 0u);
    EXPECT_EQ(record->u32(ms::contacts[4] + 4 * cw::surface), 3u);
    EXPECT_EQ(record->f32(ms::contacts[4] + 4 * cw::contact_point + 8), -7.5f);
    EXPECT_EQ(record->u32(ms::car_part(1) + ms::matrix_car), 0xCB000001u);
    EXPECT_EQ(record->u32(ms::car_part(1) + ms::pause), 0u);
    EXPECT_EQ(session::read(session->car_blocks)->i32(3 * blocks::car_size + physics::car::hit_timer), 1)
        << "counted down once";
    EXPECT_EQ(state.viewed_position[0], 0.0f);
    EXPECT_EQ(state.engine_speed, 4000.0f) << "the viewed car is the car of place 0";
}

TEST_F(ShareMarks, TheShownCarsEndAtTheFirstEmptyPlace) {
    session->race.view.write()->set_u32(race::view_cell::car_count, 3);
    race::blocks_store::borrow_blocks_store_mut(*session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::car_places_word + 1), 0);
    ASSERT_TRUE(share().ok());
    {
        const auto record = session->car_records.read();
        EXPECT_EQ(record->u32(ms::matrix_car), 0xCB000003u);
        EXPECT_EQ(record->u32(ms::car_part(1) + ms::matrix_car), 0u);
    }
    EXPECT_EQ(share(1).error().text, "the viewed car's block is null");
}

// The view's light is the lens flare's: its strength (only while the race's lens-flare option is
// on) and its screen point reach the marks settings' flare words, and a view without a light
// leaves no flare from the view before.
TEST_F(ShareMarks, TheViewsLightIsTheLensFlaresWhileTheOptionIsOn) {
    const auto flare = [this] {
        const auto record = session->car_records.read();
        return std::tuple{record->i32(ms::flare_strength), record->f32(ms::flare_x), record->f32(ms::flare_y)};
    };
    ViewShare lit;
    lit.light = {200, {612.5f, 41.25f}};
    for (const std::uint32_t on : {1u, 0u}) {
        session->race.settings.write()->set_u32(race::settings_cell::lens_flare, on);
        ASSERT_TRUE(share_view_cars(*session, state, lit).ok());
        EXPECT_EQ(flare(), std::tuple(on ? 200 : 0, 612.5f, 41.25f)) << on;
    }
    session->race.settings.write()->set_u32(race::settings_cell::lens_flare, 1);
    ASSERT_TRUE(share_view_cars(*session, state, lit).ok());
    ASSERT_TRUE(share().ok());
    EXPECT_EQ(std::get<0>(flare()), 0) << "a view without a light";
}

// A split race's views share in turn, each over its own car: the camera words and the lit byte
// go back to the car the view shows, and no other car's camera view follows it (car 0 here stands
// in no view).
TEST_F(ShareMarks, EachViewHandsTheCameraBackToItsOwnCar) {
    struct Car {
        std::uint32_t block, view;
        bool shown;
    };
    constexpr Car cars_at[] = {{3, 4, true}, {1, 5, true}, {0, 6, false}};  // places 0 and 1, then no place
    {
        auto cars = session::car_blocks_mut(*session);
        for (const Car& c : cars_at) {
            car(c.block, cars).set_u32(f::camera_view, c.view);
            car(c.block, cars).set_u8(f::lit, 1);
        }
    }
    for (const std::uint32_t place : {0u, 1u}) {
        ASSERT_TRUE(share(place).ok()) << place;
        EXPECT_EQ(state.camera.u32(fields::camera::pending_view), cars_at[place].view) << "the view of place " << place;
    }
    const auto cars = session::read(session->car_blocks);
    for (const Car& c : cars_at) {
        const std::size_t at = std::size_t{c.block} * blocks::car_size;
        EXPECT_EQ(cars->u32(at + f::camera_view), c.view) << "block " << c.block;
        EXPECT_EQ(cars->u8(at + f::lit), c.shown ? 0 : 1) << "block " << c.block << ": passed on by its own view alone";
    }
}

TEST_F(ShareMarks, NothingIsSharedBeforeTheHandOver) {
    session->marks.handover.write()->handed = 0;
    EXPECT_EQ(share().error().text, "no marks settings");
    EXPECT_EQ(session->car_records.read()->u32(ms::matrix_car), 0u);
    EXPECT_EQ(session->car_records.read()->u32(ms::running_switch), 0u);
}

}  // namespace
}  // namespace zelk::drive
