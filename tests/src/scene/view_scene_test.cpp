// One race view's scene step as a whole: its refusals before anything is drawn, the blank view,
// the order of its drawing steps, the mirror place, the point records it resets, the sun and
// what carries from frame to frame; and the camera and matrices it sees the course through.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "race/frame_draw/view_scene.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::race {
namespace {

using frame_draw::CameraLean;
using frame_draw::SceneFloats;

// Runs the whole scene step of one race view with its outer drawing steps replaced by functions
// that note their names, so order and refusals can be read from a list of strings. The fixture's
// scene is built over its own recorder, slot, tables and floats, while state carries values from
// one call to the next as between frames. Most scene tests change a few fields, call
// draw_view_scene and look at the notes, the state and the slot. The camera tests leave the scene
// out and call the camera, matrix and lean functions directly.
constexpr std::uint32_t handle(std::uint32_t n) {
    return 0xCB000000u | n;
}

struct ViewSceneTest : ::testing::Test {
    test::SceneTables info;
    std::unique_ptr<PlainSlot> slot = std::make_unique<PlainSlot>();
    std::unique_ptr<draw_calls::DrawRecorder> recorder = std::make_unique<draw_calls::DrawRecorder>();
    std::unique_ptr<memory::PointRecordTables> points = std::make_unique<memory::PointRecordTables>();
    std::unique_ptr<FogTable> fog = std::make_unique<FogTable>();
    SceneFloats floats = frame_draw::initial_scene_floats();
    scene::ViewCuts cuts;
    std::array<std::uint32_t, 3> cars{0, 1, 2};
    std::vector<std::string> steps;
    ViewSceneState state;
    // Members are initialised in the order of their declaration, so this one must stay below the
    // recorder, slot, tables, floats, fog and cuts it is built from. Moved above them, it would
    // use pointers that are not yet set.
    ViewScene scene{*recorder, *slot, info.sines(), floats, *fog, cuts};

    // Runs before each test, and again for each row of the refusal table, so it must assign every
    // field those rows change. It leaves state, steps and blank_view as they are.
    void SetUp() override {
        for (std::uint32_t n = 0; n < 8; ++n) {
            scene.cars.handles[n] = handle(n);
            scene.headlights.handles[n] = handle(n);
            scene.cars_in_view.places[n] = handle(n);
        }
        // The car words, the headlights and the cars in view each keep their own count and
        // handles. They are set together here, and a change to one of them in a test does not
        // reach the others.
        scene.cars.race_cars = scene.headlights.race_cars = scene.cars_in_view.race_cars = 3;
        scene.cars.cars = cars;
        scene.cars.player_cars = scene.headlights.player_cars = scene.viewed.player_cars = {1, 0};
        scene.headlights.player_count = 1;
        for (std::uint32_t n = 0; n < 3; ++n) {
            scene.cars.snapshots[n] = frame_draw::CarSnapshotView{1, 1, 1, false};
            scene.light.cars[n] = frame_draw::LightCar{};
            scene.cars_in_view.snapshots[n] = frame_draw::CarInViewSnapshot{1, 0, {}, 0};
        }
        // The ready byte lives in the tables, not in the scene. Without it the step ends with
        // no_point_records.
        for (auto& table : *points) table.set_u8(memory::point_table_ready_at, 1);
        scene.point_tables = {&(*points)[0], &(*points)[1], &(*points)[2], &(*points)[3]};
        scene.fog_view.entry_count = 16;
        scene.fog_preferences.fog_near = 100;
        scene.fog_preferences.fog_far = 1000;
        scene.width = 800;
        scene.height = 600;
        // Half of 800 by 600, which is also where the sun test expects a sun straight ahead.
        scene.centre = {400.0f, 300.0f};
        scene.camera_view = 4;
        scene.view_slot = 0;
        scene.camera.race.lens = 300.0f;
        scene.camera.race.position = {1000, 2000, 3000};
        scene.sky_scale = 1;
        scene.draw_blank = [this](ViewSceneState&) { return note("blank"); };
        // The lens is cut to a whole number for the note, so 300.0f reads as "project lens 300",
        // with " split" added when the flag is set.
        scene.project = [this](float lens, bool split) {
            return note("project lens " + std::to_string(static_cast<int>(lens)) + (split ? " split" : ""));
        };
        // The 7 is an arbitrary place that the step has to hand on to state.mirror_place.
        scene.view_place = [this]() -> Result<std::int32_t> {
            steps.push_back("place");
            return 7;
        };
        // The sky's note includes the drawing mode and object number because they hold only while
        // the sky is drawn. The mode is back at 0 by the time the call returns.
        scene.draw_sky = [this](ViewSceneState& s) {
            return note("sky mode " + std::to_string(s.drawing_mode) + " object " + std::to_string(s.object_number));
        };
        scene.view_results = [this](ViewSceneState&) { return note("results"); };
    }
    // Gives back success each time, so a run that fails has failed in the step itself and not in a
    // replaced function.
    Status note(std::string step) {
        steps.push_back(std::move(step));
        return ok();
    }
    std::uint32_t car_word(std::uint32_t car) { return slot->read<PlainCell::CarDraw>()->u32(4 * car); }
};

TEST_F(ViewSceneTest, RefusalsEndTheViewBeforeAnythingIsDrawn) {
    struct Case {
        const char* name;
        std::function<void(ViewScene&, memory::PointRecordTables&)> change;
        std::string_view error;
    };
    const Case cases[] = {
        {"nine cars", [](ViewScene& s, auto&) { s.cars.race_cars = 9; }, frame_draw::more_than_eight},
        {"view slot 4", [](ViewScene& s, auto&) { s.view_slot = 4; }, frame_draw::view_past_four},
        {"a null car block", [](ViewScene& s, auto&) { s.cars.handles[5] = 0; }, frame_draw::null_car_block},
        {"no point records", [](ViewScene&, auto& p) { p[0].set_u8(memory::point_table_ready_at, 0); },
         frame_draw::no_point_records},
        {"no fog entries", [](ViewScene& s, auto&) { s.fog_view.entry_count = 0; }, fog_length_refused},
    };
    for (const Case& c : cases) {
        // Undoes the change of the row before. Without it the nine cars of the first row would
        // still be there in the second and hide its own error.
        SetUp();
        steps.clear();
        c.change(scene, *points);
        // The row before left the identity here, so the matrix is spoiled first. Finding the
        // identity afterwards proves that this call wrote it.
        state.view_transform.m.fill(9.0f);
        const Status status = draw_view_scene(scene, state);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.error().text, c.error) << c.name;
        EXPECT_TRUE(steps.empty()) << c.name;
        EXPECT_TRUE(recorder->drawing.draws.empty()) << c.name;
        EXPECT_EQ(state.view_transform, frame_draw::identity_matrix()) << c.name << ": the view matrix is kept on an error too";
    }
}

TEST_F(ViewSceneTest, ABlankViewDrawsItsQuadAndNothingElse) {
    scene.blank_view = true;
    // Nine cars end an ordinary view with more_than_eight, so success here shows that the blank
    // view is chosen before the cars are checked.
    scene.cars.race_cars = 9;  // the cars are not looked at
    ASSERT_TRUE(draw_view_scene(scene, state).ok());
    EXPECT_EQ(steps, std::vector<std::string>{"blank"});
    EXPECT_EQ(state.mirror_place, -1);
    EXPECT_TRUE(state.blank);
}

TEST_F(ViewSceneTest, TheStepsRunInOrderAndLeaveTheirRecords) {
    // Three players make the projection's split flag true, which the first expected note shows.
    scene.player_count = 3;
    scene.shine_from = 77;
    scene.ambient = 0x102030;
    // Only the low 24 bits reach the state: 0x1ABCDEF loses bit 24 and becomes 0xABCDEF.
    scene.view_flags = 0x1ABCDEF;
    ASSERT_TRUE(draw_view_scene(scene, state).ok());
    EXPECT_EQ(steps, (std::vector<std::string>{"project lens 300 split", "place", "sky mode 4 object 1", "results"}));
    EXPECT_EQ(state.mirror_place, 7);
    EXPECT_EQ(state.drawing_mode, 0) << "set back after the sky";
    EXPECT_FALSE(state.sky_flag);
    EXPECT_EQ(state.ambient, 0x102030u);
    EXPECT_EQ(state.view_flags, 0xABCDEFu);
    EXPECT_EQ(slot->read<PlainCell::ByteTable>()->u32(frame_draw::slot_word), 77u);
    EXPECT_EQ(car_word(0), 0x121u) << "another car seen from outside";
    const std::array<float, 3> at{1000, 2000, 3000};
    // Transforming the camera's own position must give zero on each axis. The small tolerance is
    // for the rounding of the matrix's floats.
    double seen[3];
    x87::transform_vector(seen, state.view_transform, true, at[0], at[1], at[2]);
    for (double v : seen) EXPECT_NEAR(v, 0.0, 1e-3) << "the view matrix takes the camera to the origin";

    // The other two projection modes run on the same scene and state. They leave out the sky but
    // still fetch the mirror place and draw the results.
    for (const std::uint32_t mode : {1u, 2u}) {
        steps.clear();
        scene.projection_mode = mode;
        ASSERT_TRUE(draw_view_scene(scene, state).ok());
        EXPECT_EQ(steps, (std::vector<std::string>{"project lens 300 split", "place", "results"})) << "no sky in mode " << mode;
    }
}

TEST_F(ViewSceneTest, AMirrorPlaceLooksBackFromAboveTheCar) {
    scene.camera.mirror = true;
    // With the car's own matrix at the identity, the only turn left in the result is the mirror's.
    scene.camera.car_camera = frame_draw::identity_matrix();
    scene.camera.car_point = {10, 20, 30};
    ASSERT_TRUE(draw_view_scene(scene, state).ok());
    // The mirror uses its own lens of 256 in place of the race camera's 300.
    EXPECT_EQ(steps.front(), "project lens 256");
    EXPECT_EQ(state.camera.lens, 256.0f);
    // The camera sits 0x8000, or 32,768, above the car's point: y goes from 20 to 32,788 while x
    // and z stay.
    EXPECT_EQ(state.camera.position, (std::array<std::int32_t, 3>{10, 20 + 0x8000, 30}));
    // View slot 0 belongs to player car 1. The test sets only camera.mirror, so the car words have
    // to learn of the mirror from the camera.
    EXPECT_EQ(car_word(1), 0u) << "the viewed player's car is not drawn in its mirror";
    EXPECT_NE(car_word(0), 0u);
    EXPECT_FLOAT_EQ(state.matrices.rotation.at(0, 0), -1.0f) << "a half turn about y";
    EXPECT_FLOAT_EQ(state.matrices.rotation.at(2, 2), -1.0f);
}

TEST_F(ViewSceneTest, OnTheWorkersAViewResetsOnlyItsOwnPointRecords) {
    for (const bool on_workers : {true, false}) {
        // Marks the first record of each table, so that one left alone still reads 7 and a reset
        // one reads -1.
        for (auto& table : *points) table.set_i32(0, 7);
        scene.view_slot = 1;
        scene.recorder_slot = 1;
        views_on_workers = on_workers;
        const Status status = draw_view_scene(scene, state);
        // The flag is global, so it is put back before the ASSERT below. A failing ASSERT leaves
        // the test at once and would otherwise leave the flag set for later tests.
        views_on_workers = false;
        ASSERT_TRUE(status.ok()) << status.error().text;
        // Table 1 is the view's own and is reset in both runs. The three others keep their 7 on
        // the workers, where they belong to other views.
        for (std::uint32_t t = 0; t < 4; ++t)
            EXPECT_EQ((*points)[t].i32(0), on_workers && t != 1 ? 7 : -1) << "table " << t << " on workers " << on_workers;
    }
}

TEST_F(ViewSceneTest, TheSunAndTheViewsLightByTheCourseFogAndTheProjectionMode) {
    struct Case {
        const char* name;
        std::int32_t fog_near, fog_far;
        std::uint8_t sun_turn;
        std::uint32_t projection_mode;
        bool on_screen;
        std::int32_t brightness;
    };
    // The table's sun base is a quarter turn: sun turn 0 puts the sun straight ahead of a camera
    // looking along z, sun turn 64 beside it (no sun).
    const Case cases[] = {
        {"ahead", 100, 1000, 0, 0, true, 255},
        {"no fog: no sun", 0, 0, 0, 0, false, 0},
        {"fog fields adding up to 0", 5, -5, 0, 0, false, 0},
        {"beside the camera", 100, 1000, 64, 0, false, 0},
        {"projection mode 1 keeps last frame's", 0, 0, 0, 1, true, 99},
    };
    for (const Case& c : cases) {
        // The sun starts on the screen with brightness 99. A row without a sun must therefore
        // clear it, and the row in projection mode 1 must leave it alone.
        state.sun = {{1, 2}, {1.0f, 2.0f}, 99, true};
        scene.fog_preferences.fog_near = c.fog_near;
        scene.fog_preferences.fog_far = c.fog_far;
        scene.sun_turn = c.sun_turn;
        scene.projection_mode = c.projection_mode;
        const Status status = draw_view_scene(scene, state);
        ASSERT_TRUE(status.ok()) << c.name;
        EXPECT_EQ(state.sun.on_screen, c.on_screen) << c.name;
        EXPECT_EQ(state.sun.brightness, c.brightness) << c.name;
        // Only this row has a freshly worked out place to check, the centre of the view. The mode
        // 1 row still holds the one filled in above.
        if (std::string_view(c.name) == "ahead") {
            EXPECT_EQ(state.sun.screen, (std::array<std::int32_t, 2>{400, 300}));
        }
        // The view's light, the lens flare's, is the sun on the screen; a sun off it gives none.
        const frame_draw::ViewLight light = frame_draw::view_light(state.sun);
        EXPECT_EQ(light.strength, c.on_screen ? static_cast<std::uint32_t>(c.brightness) : 0u) << c.name;
        if (c.on_screen) {
            EXPECT_EQ(light.place, state.sun.screen_f) << c.name;
        }
    }
}

TEST(ViewCamera, TheCameraBlockPlacesTheCameraBehindItsPoint) {
    test::SceneTables info;
    frame_draw::CameraSources sources;
    // With course_drawing off, the expected place comes from the block below and not from the race
    // camera's position.
    sources.course_drawing = false;
    sources.race.lens = 200.0f;
    // The block holds a point, a distance and two angles. At angle zero the camera stands the
    // distance back along z: 300 - 1000 = -700.
    sources.block = {{100, 200, 300}, 1000, 0, 0};
    frame_draw::ViewCamera camera = frame_draw::view_camera(sources, info.sines());
    EXPECT_EQ(camera.position, (std::array<std::int32_t, 3>{100, 200, 300 - 1000}));
    EXPECT_EQ(camera.position_f[2], -700.0f);

    // The whole distance now goes into y, and z returns to the point's 300. Taking the absolute
    // value leaves open on which side the camera stands.
    sources.block.pitch = frame_draw::straight_down;
    camera = frame_draw::view_camera(sources, info.sines());
    EXPECT_EQ(camera.position[0], 100);
    EXPECT_EQ(std::abs(camera.position[1] - 200), 1000) << "a quarter turn of pitch puts the camera above or below";
    EXPECT_EQ(camera.position[2], 300);

    // Flat depth keeps the camera at the point itself. The distance is not lost but handed on as
    // race_height_raise, and the pitch remains.
    sources.flat_depth = true;
    camera = frame_draw::view_camera(sources, info.sines());
    EXPECT_EQ(camera.position, (std::array<std::int32_t, 3>{100, 200, 300}));
    EXPECT_EQ(camera.first.pitch, frame_draw::straight_down);
    EXPECT_EQ(camera.race_height_raise, 1000);
}

TEST(ViewCamera, EveryCameraViewTakesItsCameraToTheOrigin) {
    const SceneFloats t = frame_draw::initial_scene_floats();
    for (const std::uint32_t camera_view : {0u, 1u, 4u, 6u}) {
        frame_draw::ViewCamera camera;
        camera.position = {5000, -200, 123456};
        // The camera is made by hand here, so its float position must be filled to agree with the
        // whole-number one.
        for (std::size_t k = 0; k < 3; ++k) camera.position_f[k] = static_cast<float>(camera.position[k]);
        // Angles other than zero make the rotation mix the axes, so the result does not rest on
        // the translation alone.
        camera.first = {0x20000000, 0x10000000, 0x08000000};
        camera.second = {0x01000000, 0, 0};
        x87::Matrix4 car = frame_draw::identity_matrix();
        // Made anew for each camera view, so that each starts from a stored lean of 0.
        CameraLean lean{50.0f, 1 << 20, 0.0f};
        const frame_draw::ViewMatrices m = frame_draw::build_view_matrices(camera, camera_view, car, lean, t);
        double seen[3];
        x87::transform_vector(seen, m.view, true, 5000.0, -200.0, 123456.0);
        // The tolerance is wider than in the scene test because z is 123,456, where neighbouring
        // floats are already 1/128 apart.
        for (double v : seen) EXPECT_NEAR(v, 0.0, 0.05) << "camera view " << camera_view;
        // A scaled matrix would also take the camera to the origin, so each row of the rotation is
        // checked to have length 1.
        for (int r = 0; r < 3; ++r) {
            double length = 0;
            for (int c = 0; c < 3; ++c) length += double{m.rotation.at(r, c)} * m.rotation.at(r, c);
            EXPECT_NEAR(length, 1.0, 1e-5) << "camera view " << camera_view << " row " << r;
        }
    }
}

TEST(ViewCamera, TheLeanMovesTowardItsTargetFrameByFrame) {
    SceneFloats t = frame_draw::initial_scene_floats();
    CameraLean lean{50.0f, 1 << 24, 0.0f};
    // (1 << 24) / 65536 / 65536 is 1/256, which is then divided by the table's angle entry. The
    // 0.5 is the share that a speed of 50 gives.
    const float target = static_cast<float>((1 << 24) / 65536.0 / 65536.0 / t[frame_draw::floats::angle_b] * 0.5);
    frame_draw::lean_angle(lean, t);
    EXPECT_FLOAT_EQ(lean.stored, target * 0.25f);
    frame_draw::lean_angle(lean, t);
    // Each call covers a quarter of the way still left: 0.25 first, then 0.25 + 0.75 * 0.25 =
    // 0.4375.
    EXPECT_FLOAT_EQ(lean.stored, target * 0.4375f);

    CameraLean fast{1e9f, 1 << 24, 0.0f};
    frame_draw::lean_angle(fast, t);
    // The target already contains the share 0.5, so doubling it gives the full share of 1, and
    // 0.25 is again the first step's quarter.
    EXPECT_FLOAT_EQ(fast.stored, target * 2.0f * 0.25f) << "the speed share is held to T[12]";

    // Comparisons with a NaN are false, so a limit made by comparing cannot be counted on to catch
    // it, hence a case of its own.
    CameraLean lost{std::nanf(""), 1 << 24, 0.0f};
    EXPECT_EQ(frame_draw::lean_angle(lost, t), 0) << "a NaN lean turns nothing";
}

}  // namespace
}  // namespace zelk::race
