// A race view drawn from the session with the race's objects: a car standing ahead of the viewed
// car's camera is painted where it stands through the car entries of the depth list and the car
// drawing, the sky object is painted from the sky's matrices, and a car that has no driver, a
// race whose car lights are off or a race without objects paints nothing of them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "physics/course/camera_records.hpp"
#include "race/frame_draw/session_view.hpp"
#include "race/frame_draw/view_cars.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/object_scene.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::race::frame_draw {
namespace {

namespace cc = physics::camera_car;

constexpr float unturned_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct ViewCarsTest : ::testing::Test {
    test::DrawScene screen{100, 100};
    std::unique_ptr<Session> session = session::build_session();
    test::CourseTablesBuilder course;
    test::ObjectSceneBuilder objects;
    std::unique_ptr<RaceObjects> race_objects;
    std::unique_ptr<SessionViews> views = std::make_unique<SessionViews>();
    std::unique_ptr<PlainSlot> slot = std::make_unique<PlainSlot>();
    std::unique_ptr<FogTable> fog = std::make_unique<FogTable>();
    scene::ViewPlace place;
    RaceViewWords race;

    void SetUp() override {
        test::plain_states(screen.recorder());
        {
            auto store = blocks_store::borrow_blocks_store_mut(*session);
            for (std::uint32_t n = 0; n < 8; ++n)
                store->set_u32(blocks_store::word_at(blocks_store::car_places_word + n), 0xCB000000u | n);
        }
        {
            // Every car stands where its car matrix puts it: no turn, its place in the last row.
            auto parts = session::write(session->car_parts);
            for (std::size_t car = 0; car < 8; ++car)
                for (std::size_t at = 0; at < 384; at += 64) parts->put_bytes(car * 480 + at, std::span(reinterpret_cast<const std::uint8_t*>(unturned_matrix), 64));
        }
        {
            auto engine = session::write(session->engine_tables);
            for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
                engine->set_f32(engine_tables::sine_table_offset + 4 * c, test::sine_entry(c));
        }
        // The viewed car's camera at the origin looking along z, lens 5,000.
        {
            auto car = slot->write<PlainCell::Car>();
            car->set_f32(cc::zoom, 5000.0f);
            car->set_u32(cc::camera_view, 4);
        }
        // A body quad (object 100, car 1's), another of car 1's objects (101), the flare (57), a course
        // object (20) and a sky quad (object 1), 200 wide: 50 pixels at depth 20,000.
        for (const std::uint32_t object : {100u, 101u, 1u, 57u, 20u}) {
            const auto first = static_cast<std::int32_t>(objects.point_bytes.empty() ? 1 : objects.point_bytes.size() / 12);
            const std::int32_t z = object == 1 ? 20000 / 16 : 0;  // the sky is drawn sixteen times its size
            // The flare is drawn at an eighth of its size (a scale of 2 sixteenths).
            const std::int32_t s = object == 1 ? 100 / 16 : object == 57 ? 400 : 100;
            // The body's vertices are lit by its one normal, facing the camera (object point first + 4).
            const bool body = object == 100;
            const auto normal = static_cast<std::uint32_t>(first + 4);
            objects.object(object, {{-s, s, z}, {s, s, z}, {s, -s, z}, {-s, -s, z}},
                           {{.points = {first, first + 1, first + 2, first + 3},
                             .lights = body ? std::vector<std::uint32_t>(4, normal) : std::vector<std::uint32_t>{}}},
                           body ? std::vector<std::array<float, 3>>{{0.0f, 0.0f, -1.0f}} : std::vector<std::array<float, 3>>{});
        }
        for (std::uint32_t& colour : objects.light_table) colour = 0xFF808080u;
        objects.scene_tables->model_word = [](std::uint32_t, std::uint32_t) -> Result<std::uint32_t> { return 0xFFFFFFFFu; };
        course.add_point(0, 0, 0);  // the course has points, and no faces
        course.load(*session);
        race_objects = std::make_unique<RaceObjects>(RaceObjects{*objects.scene_tables, {}});
        views->objects = race_objects.get();
        race.race_cars = 2;
    }
    // Car 1 with a driver at (x, 0, z), all its parts present but its wheels.
    void car_ahead(std::int32_t x, std::int32_t z, std::uint8_t driver = 1) {
        {
            auto cars = session::car_blocks_mut(*session);
            ImageRef<blocks::car_size> car(cars->data() + 1 * blocks::car_size);
            car.set_i32(216, x);
            car.set_i32(224, z);
            car.set_u32(48, 5);
            car.set_u32(524, 0x3FFFF & ~0x1E0u);
            car.set_u8(3394, driver);
            for (std::size_t k = 0; k < 16; ++k) car.set_f32(152 + 4 * k, unturned_matrix[k]);  // its matrix: no turn
        }
        {
            auto parts = session::write(session->car_parts);
            parts->set_f32(480 + 256 + 48, static_cast<float>(x));
            parts->set_f32(480 + 256 + 56, static_cast<float>(z));
        }
        frame_view::take_car_snapshots(*session);
    }
    // The view noted (not yet drawn on the screen).
    Status note() {
        // The frame starts with its depth cleared, as the game's frames do.
        draw_calls::fans::note_clear(screen.recorder(), 0, 0, 100, 100);
        SessionView view{0, screen.recorder(), *slot, place, *fog, 100, 100, false};
        auto report = draw_session_view(*session, *views, race, view);
        if (!report) return report.error();
        return ok();
    }
    Status draw() {
        ZELK_TRY(note());
        screen.draw();
        return ok();
    }
    // Car object slot k holding object n at (x, y, z) with no turn.
    void car_object(std::size_t k, std::int32_t n, std::int32_t x, std::int32_t y, std::int32_t z) {
        auto store = blocks_store::borrow_blocks_store_mut(*session);
        const std::size_t at = scene::car_object_slots_at + scene::car_object_slot_bytes * k;
        store->put_bytes(at, std::span(reinterpret_cast<const std::uint8_t*>(unturned_matrix), 64));
        store->set_i32(at + 64, n);
        store->set_i32(at + 68, x);
        store->set_i32(at + 72, y);
        store->set_i32(at + 76, z);
    }
    bool painted(std::uint32_t x, std::uint32_t y) const { return screen.pixel(x, y) != test::untouched_pixel; }
};

TEST_F(ViewCarsTest, ACarAheadIsPaintedWhereItStands) {
    objects.objects->face_count[1] = 0;  // no sky
    car_ahead(0, 20000);
    Status drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_TRUE(painted(50, 50)) << screen.coverage();
    EXPECT_TRUE(painted(30, 70)) << screen.coverage();
    EXPECT_FALSE(painted(20, 50)) << "the body is 50 pixels wide\n" << screen.coverage();
    EXPECT_EQ(slot->read<PlainCell::CarDraw>()->u32(4) & outside_bit, outside_bit);

    // Moved right by 100 (a quarter pixel a unit at this depth): painted 25 pixels on.
    screen.screen(100, 100);
    test::plain_states(screen.recorder());
    car_ahead(100, 20000);
    ASSERT_TRUE(draw().ok());
    EXPECT_TRUE(painted(70, 50)) << screen.coverage();
    EXPECT_FALSE(painted(30, 50)) << screen.coverage();
}

TEST_F(ViewCarsTest, NothingOfTheCarIsPaintedWithoutItsDriverTheCarLightsOrTheRaceObjects) {
    objects.objects->face_count[1] = 0;
    struct Case {
        const char* what;
        std::uint8_t driver;
        bool car_lights, race_objects;
    };
    for (const Case& c : {Case{"no driver", 0, true, true}, Case{"car lights off", 1, false, true},
                          Case{"no race objects", 1, true, false}}) {
        screen.screen(100, 100);
        test::plain_states(screen.recorder());
        race_objects->lights.car_lights = c.car_lights;
        views->objects = c.race_objects ? race_objects.get() : nullptr;
        car_ahead(0, 20000, c.driver);
        const Status drawn = draw();
        ASSERT_TRUE(drawn.ok()) << c.what << ": " << drawn.error().text;
        EXPECT_EQ(screen.coverage().find('x'), std::string::npos) << c.what << "\n" << screen.coverage();
    }
}

TEST_F(ViewCarsTest, TheSkyObjectIsPaintedFromTheSkyMatrices) {
    objects.objects->face_count[100] = 0;  // no car body
    car_ahead(0, 20000);
    const Status drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_TRUE(painted(50, 50)) << screen.coverage();
    EXPECT_FALSE(painted(10, 10)) << screen.coverage();
}

TEST_F(ViewCarsTest, ACarsPlacedObjectIsPaintedWhereItsSlotPutsItForThePlayersThatSeeIt) {
    objects.objects->face_count[1] = 0;
    car_ahead(0, 900000);  // the car itself far off: 1 pixel wide
    car_object(3, 101, -100, 0, 20000);
    struct Case {
        std::uint32_t players, game_mode;
        bool drawn;
    };
    for (const Case& c : {Case{1, 1, true}, Case{2, 0, true}, Case{2, 1, false}}) {
        screen.screen(100, 100);
        test::plain_states(screen.recorder());
        race.player_count = c.players;
        race.game_mode = c.game_mode;
        const Status drawn = draw();
        ASSERT_TRUE(drawn.ok()) << drawn.error().text;
        EXPECT_EQ(painted(30, 50), c.drawn) << c.players << " players, game mode " << c.game_mode << "\n" << screen.coverage();
        EXPECT_FALSE(painted(75, 50)) << screen.coverage();
    }
}

TEST_F(ViewCarsTest, TheHeadlightModeFlaresArePaintedEitherSideOfTheCar) {
    objects.objects->face_count[1] = objects.objects->face_count[100] = 0;  // only the flares
    race_objects->lights.mode = 8;
    race_objects->lights.headlight = {100, 45875, 0};
    car_ahead(0, 20000);
    Status drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_TRUE(painted(25, 50)) << screen.coverage();
    EXPECT_TRUE(painted(75, 50)) << screen.coverage();
    EXPECT_FALSE(painted(50, 50)) << screen.coverage();

    // A headlight point on the car's middle gives one flare there.
    screen.screen(100, 100);
    test::plain_states(screen.recorder());
    race_objects->lights.headlight = {0, 45875, 0};
    drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_TRUE(painted(50, 50)) << screen.coverage();
    EXPECT_FALSE(painted(25, 50)) << screen.coverage();
}

TEST_F(ViewCarsTest, ACourseFaceOfBaseByte255IsTheObjectItsBytesDescribe) {
    objects.objects->face_count[1] = 0;
    car_ahead(0, 900000);
    // The face's first corner (its bytes 4..7) is the object's anchor at the screen's centre; the
    // face itself reaches right and down from there and is not drawn.
    course = test::CourseTablesBuilder{};
    std::array<std::uint32_t, 4> corners{};
    const std::array<std::array<std::int32_t, 2>, 4> at{{{0, 0}, {192, 0}, {192, -192}, {0, -192}}};
    for (std::size_t c = 0; c < 4; ++c) corners[c] = course.add_point(at[c][0], at[c][1], 20000);
    const std::uint32_t n = course.add_face(corners);
    test::CourseFace& f = course.face(n);
    f.set_u8(0, 255);
    f.set_u8(1, 20);  // the object
    f.set_u32(52, 30);  // lifted 30 above its anchor: 7.5 pixels on the screen
    course.add_cell(0, n, n);
    course.load(*session);
    ASSERT_TRUE(draw().ok());
    EXPECT_TRUE(painted(30, 30)) << "the object reaches 25 pixels round its anchor\n" << screen.coverage();
    EXPECT_TRUE(painted(50, 50)) << screen.coverage();
    EXPECT_TRUE(painted(50, 21)) << screen.coverage();
    EXPECT_FALSE(painted(50, 79)) << "the lift moves it up\n" << screen.coverage();
    EXPECT_FALSE(painted(90, 90)) << "the face is not drawn\n" << screen.coverage();
}

TEST_F(ViewCarsTest, ACarsFacesAreShadedByTheirNormalsAgainstTheLight) {
    objects.objects->face_count[1] = 0;
    objects.scene_tables->dark_lit = {{{0, 0, 0}, {255, 255, 255}}};
    objects.scene_tables->light_switch = 1;
    car_ahead(0, 20000);
    {
        auto cars = session::car_blocks_mut(*session);
        ImageRef<blocks::car_size>(cars->data() + 1 * blocks::car_size).set_u32(460, 0x808080);  // its light colour
    }
    frame_view::take_car_snapshots(*session);
    std::array<std::uint32_t, 2> seen{};
    for (const std::uint32_t strength : {0u, 255u}) {
        screen.screen(100, 100);
        test::plain_states(screen.recorder());
        objects.scene_tables->view_light_strength = strength;
        const Status noted = note();
        ASSERT_TRUE(noted.ok()) << noted.error().text;
        const auto& vertices = screen.recorder().drawing.vertices;
        ASSERT_FALSE(vertices.empty());
        seen[strength == 0 ? 0 : 1] = vertices.back().diffuse & 0xFFFFFF;
    }
    EXPECT_EQ(seen[0], 0x7F7F7Fu) << std::hex << seen[0] << ": unlit, the car's own light colour (times 255/256)";
    EXPECT_TRUE(seen[1] == 0 || seen[1] == 0xFFFFFFu) << std::hex << seen[1] << ": the normal lies along the light";
}

}  // namespace
}  // namespace zelk::race::frame_draw
