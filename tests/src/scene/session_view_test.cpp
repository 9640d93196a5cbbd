// A race view drawn from the session: a small course in front of the viewed car's camera comes
// out as painted pixels where its face lies, through the camera, the listing of the course
// faces, the list runs and the polygon path; turned away, or with no course loaded, nothing is
// painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "debug/first_view.hpp"
#include "debug/imgui_sdl.hpp"
#include "draw_calls/fans/note_clear.hpp"
#include "physics/course/camera_records.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "hud/views/view_scene_hook.hpp"
#include "draw_calls/fans/note_clear.hpp"
#include "race/frame_draw/session_view.hpp"
#include "scene/workers/worker_share.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race::frame_draw {
namespace {

namespace cc = physics::camera_car;

struct SessionViewTest : ::testing::Test {
    test::DrawScene screen{100, 100};
    std::unique_ptr<Session> session = session::build_session();
    test::CourseTablesBuilder course;
    std::unique_ptr<SessionViews> views = std::make_unique<SessionViews>();
    std::unique_ptr<PlainSlot> slot = std::make_unique<PlainSlot>();
    std::unique_ptr<FogTable> fog = std::make_unique<FogTable>();
    scene::ViewPlace place;  // none yet: the screen's centre and the lens
    RaceViewWords race;

    void SetUp() override {
        fresh_screen();
        {
            auto store = blocks_store::borrow_blocks_store_mut(*session);
            for (std::uint32_t n = 0; n < 8; ++n)
                store->set_u32(blocks_store::word_at(blocks_store::car_places_word + n), 0xCB000000u | n);
        }
        frame_view::take_car_snapshots(*session);
        camera({0, 0, 0}, 0);
    }
    // A new untouched screen and plain states, over a cleared depth buffer: the software depth
    // buffer lives as long as the process, and what an earlier drawing left there must not hide
    // this test's faces.
    void fresh_screen() {
        screen.screen(100, 100);
        test::plain_states(screen.recorder());
        draw_calls::fans::note_clear(screen.recorder(), 0, 0, 100, 100);
        screen.draw();
    }
    // The viewed car's camera at p with the heading, looking along z at heading 0, lens 5,000.
    void camera(std::array<std::int32_t, 3> p, std::int32_t heading) {
        auto car = slot->write<PlainCell::Car>();
        for (std::size_t k = 0; k < 3; ++k) car->set_i32(cc::camera_position + 4 * k, p[k]);
        car->set_i32(cc::heading, heading);
        car->set_f32(cc::zoom, 5000.0f);
        car->set_u32(cc::camera_view, 4);
    }
    // A quad facing the camera at depth 20,000, 384 wide: 96 pixels on the screen. A course quad's
    // corners run top left, top right, bottom left, bottom right as its normal side sees them.
    void quad_ahead() { quad_ahead(course, *session); }
    static void quad_ahead(test::CourseTablesBuilder& course, Session& session, std::int32_t depth = 20000,
                           std::int32_t height = 0, float facing = -1.0f, std::int32_t half = 192) {
        std::array<std::uint32_t, 4> corners{};
        const std::array<std::array<std::int32_t, 2>, 4> at{{{-half, half}, {half, half}, {-half, -half}, {half, -half}}};
        for (std::size_t c = 0; c < 4; ++c) {
            const auto& p = at[facing < 0 ? c : c ^ 1];  // seen from +z, left and right change places
            corners[c] = course.add_point(p[0], p[1] + height, depth);
        }
        const std::uint32_t n = course.add_face(corners);
        test::CourseFace& f = course.face(n);
        f.set_u8(1, 1);
        for (std::size_t nz : {56, 60}) f.set_u32(nz, std::bit_cast<std::uint32_t>(facing));
        for (std::size_t c = 0; c < 4; ++c) f.set_u8(20 + c, 200);
        course.add_cell(0, n, n);
        course.load(session);
    }
    // A 10 x 10 grid of quads tiling the same square: 100 faces, enough for two runs.
    void grid_ahead() {
        for (std::int32_t row = 0; row < 10; ++row)
            for (std::int32_t column = 0; column < 10; ++column) {
                const std::int32_t x = -192 + 38 * column, y = 192 - 38 * row;
                std::array<std::uint32_t, 4> corners{course.add_point(x, y, 20000), course.add_point(x + 38, y, 20000),
                                                     course.add_point(x, y - 38, 20000), course.add_point(x + 38, y - 38, 20000)};
                const std::uint32_t n = course.add_face(corners);
                test::CourseFace& f = course.face(n);
                f.set_u8(1, 1);
                for (std::size_t nz : {56, 60}) f.set_u32(nz, std::bit_cast<std::uint32_t>(-1.0f));
                for (std::size_t c = 0; c < 4; ++c) f.set_u8(20 + c, static_cast<std::uint8_t>(2 * n + c));
            }
        course.add_cell(0, 0, 99);
        course.load(*session);
    }
    // A race frame of one 100 x 100 view on car 0, whose camera looks at the quad ahead.
    void course_ahead_of_car_0(test::RaceFrame& frame) {
        frame.frame.screen = {100, 100, 0};
        for (std::size_t k = 0; k < 3; ++k) frame.set_car<std::int32_t>(0, cc::camera_position + 4 * k, 0);
        frame.set_car<float>(0, cc::zoom, 5000.0f);
        frame.set_car<std::uint32_t>(0, cc::camera_view, 4);
        quad_ahead(course, *frame.session);
        use_view_scene(frame.context, *views, race);
    }
    Status draw(const scene::workers::WorkerShare* share = nullptr, bool mirror = false) {
        SessionView view{0, screen.recorder(), *slot, place, *fog, 100, 100, mirror};
        view.share = share;
        auto report = draw_session_view(*session, *views, race, view);
        if (!report) return report.error();
        screen.draw();
        return ok();
    }
};

TEST_F(SessionViewTest, TheCourseAheadIsPaintedWhereItLies) {
    quad_ahead();
    const Status drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    for (const auto& [x, y] : {std::pair{50u, 50u}, {3u, 3u}, {96u, 3u}, {3u, 96u}, {96u, 96u}, {3u, 50u}})
        EXPECT_NE(screen.pixel(x, y), test::untouched_pixel) << x << ", " << y << "\n" << screen.coverage();
    EXPECT_EQ(screen.pixel(1, 1), test::untouched_pixel) << "the face ends 2 pixels in\n" << screen.coverage();
    EXPECT_EQ(views->states[0].view_transform.at(3, 2), 0.0f);
}

// While the developer window is shown, the first view leaves the count of its depth-sorted
// entries for the watch row "objs".
TEST_F(SessionViewTest, TheFirstViewNotesItsDepthSortedEntriesWhileTheWindowIsShown) {
    quad_ahead();
    debug::set_developer_window_shown(true);
    debug::first_view_sorted_entries().store(12345);
    const Status drawn = draw();
    debug::set_developer_window_shown(false);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(debug::first_view_sorted_entries().load(), slot->depth_count());
}

// The fans' depths run 0 to 1 over the place's reach: a quad 40 m ahead lies past an unscaled
// place's one 32 m cell and is not drawn; a place scaled to four cells draws it where it lies.
TEST_F(SessionViewTest, TheViewReachesAsDeepAsItsPlaceIsScaled) {
    constexpr std::int32_t depth = 40 * 65536;
    quad_ahead(course, *session, depth, 0, -1.0f, 192 * depth / 20000);
    const struct {
        float reach;  // cells of 32 m; 0: the place is not scaled
        bool painted;
    } cases[] = {{0.0f, false}, {1.0f, false}, {4.0f, true}};
    for (const auto& c : cases) {
        screen.screen(100, 100);
        test::plain_states(screen.recorder());
        draw_calls::fans::note_clear(screen.recorder(), 0, 0, 100, 100);  // nearer depths of earlier draws go
        place.o = c.reach * 2097152.0f;
        place.inverse_o = c.reach > 0.0f ? 1.0f / place.o : 0.0f;
        const Status drawn = draw();
        ASSERT_TRUE(drawn.ok()) << drawn.error().text;
        EXPECT_EQ(screen.pixel(50, 50) != test::untouched_pixel, c.painted) << c.reach << " cells\n" << screen.coverage();
    }
}

TEST_F(SessionViewTest, NothingIsPaintedWhenTheCameraLooksAwayOrNoCourseIsLoaded) {
    camera({0, 0, 0}, static_cast<std::int32_t>(0x80000000u));
    quad_ahead();
    Status drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(screen.coverage().find('x'), std::string::npos) << "a half turn puts the face behind\n" << screen.coverage();

    session = session::build_session();
    SetUp();
    drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(screen.pixel(50, 50), test::untouched_pixel);
}

TEST_F(SessionViewTest, TheListCutIntoRunsPaintsWhatOnePassPaints) {
    grid_ahead();
    ASSERT_TRUE(draw().ok());
    const std::vector<std::uint32_t> plain = screen.all_pixels();
    ASSERT_NE(screen.pixel(50, 50), test::untouched_pixel) << screen.coverage();
    for (const bool on_pool : {false, true}) {
        screen.screen(100, 100);
        test::plain_states(screen.recorder());
        scene::workers::ShareInput input;
        if (on_pool) input.pool_threads = 3;
        input.parallelism = 4;
        input.draw_serial = !on_pool;
        input.store = &views->runs;
        const auto share = scene::workers::worker_share(input);
        ASSERT_TRUE(share.has_value());
        ASSERT_EQ(scene::workers::run_count(100, &*share, false, {}), 2u);
        const Status drawn = draw(&*share);
        ASSERT_TRUE(drawn.ok()) << drawn.error().text;
        const std::vector<std::uint32_t> now = screen.all_pixels();
        std::size_t differ = 0;
        for (std::size_t i = 0; i < now.size(); ++i) differ += now[i] != plain[i];
        EXPECT_EQ(differ, 0u) << (on_pool ? "on the pool\n" : "one run after another\n") << screen.coverage();
    }
}

TEST_F(SessionViewTest, TheMirrorLooksBackFromAboveTheCarWithItsOwnRecords) {
    {
        auto car = slot->write<PlainCell::Car>();
        for (std::size_t k = 0; k < 4; ++k) car->set_f32(cc::orientation + 20 * k, 1.0f);  // facing along z
        car->set_i32(cc::position + 8, 500);
    }
    // Behind the car at the mirror's height, facing it: 12 pixels wide through the lens of 256.
    quad_ahead(course, *session, 500 - 8000, 0x8000, 1.0f);
    *fog = FogTable{};
    const Status drawn = draw(nullptr, true);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_GT(fog->length, 0u) << "the mirror slot's fog table is built before its scene";
    for (const auto& [x, y] : {std::pair{50u, 50u}, {45u, 45u}, {55u, 55u}})
        EXPECT_NE(screen.pixel(x, y), test::untouched_pixel) << x << ", " << y << "\n" << screen.coverage();
    EXPECT_EQ(screen.pixel(40, 50), test::untouched_pixel) << screen.coverage();
    const ViewSceneState& mirror = views->states[2];
    EXPECT_EQ(mirror.camera.lens, 256.0f) << "the mirror draws with slot 2's records";
    EXPECT_EQ(mirror.camera.position, (std::array<std::int32_t, 3>{0, 0x8000, 500})) << "above the car's own place";
    double seen[3];
    x87::transform_vector(seen, mirror.matrices.view, true, 0.0, 0x8000, 500.0 - 8000.0);
    EXPECT_NEAR(seen[2], 8000.0, 1e-3) << "what lies behind the car is ahead of the mirror";
    EXPECT_EQ(views->states[0].camera.lens, 0.0f) << "the view's own records are untouched";
}

// A course face with a second layer blended over its base (a second texture of surface kind 0):
// the fans draw both layers, but not the second where the corners' alphas leave it transparent
// at every corner. Its texture is named by number, which has no kind record to say whether it is
// see-through, so opaque corners keep the base layer under it.
TEST_F(SessionViewTest, ASecondLayerTransparentAtEveryCornerIsNotDrawn) {
    quad_ahead();
    test::CourseFace& face = course.face(0);
    face.set_u8(33, 2);
    const auto fans_noted = [&](std::uint8_t alpha) {
        for (std::size_t c = 0; c < 4; ++c) face.set_u8(34 + c, alpha);
        course.load(*session);
        fresh_screen();
        SessionView view{0, screen.recorder(), *slot, place, *fog, 100, 100, false};
        const auto& draws = screen.recorder().drawing.draws;
        const auto before = draws.size();
        const auto report = draw_session_view(*session, *views, race, view);
        EXPECT_TRUE(report.ok()) << report.error().text;
        const auto fans = static_cast<std::size_t>(std::count_if(draws.begin() + static_cast<std::ptrdiff_t>(before), draws.end(), [](const draw_calls::DrawRecord& d) {
            return d.kind != draw_calls::DrawKind::Clear;
        }));
        screen.draw();
        return fans;
    };
    const std::size_t both = fans_noted(9);
    ASSERT_GT(both, 0u);
    EXPECT_EQ(fans_noted(0) * 2, both) << "the base layer alone";
    EXPECT_EQ(fans_noted(255), both);
    EXPECT_NE(screen.pixel(50, 50), test::untouched_pixel) << screen.coverage();
}

TEST_F(SessionViewTest, TheRaceRefusalsComeBackFromTheSessionToo) {
    quad_ahead();
    race.race_cars = 9;
    EXPECT_EQ(draw().error().text, more_than_eight);
}

TEST_F(SessionViewTest, ARaceFrameDrawsTheCourseAheadOfTheViewedCar) {
    test::RaceFrame frame(1, 8, screen.recorders.get());  // every car place holds its block, as in a race
    course_ahead_of_car_0(frame);
    const Status drawn = draw_race_frame(*frame.session, frame.context);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    screen.draw();
    EXPECT_NE(screen.pixel(50, 50), test::untouched_pixel) << screen.coverage();
}

// A view placed in the right half of the screen paints the course ahead about that half's centre
// and nothing outside its rectangle.
TEST_F(SessionViewTest, AViewIsProjectedThroughItsOwnRectangle) {
    quad_ahead();
    place.origin_x = 50;
    place.width = 50, place.height = 100;
    place.centre_x = 25, place.centre_y = 50;
    const Status drawn = draw();
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_NE(screen.pixel(75, 50), test::untouched_pixel) << screen.coverage();
    EXPECT_NE(screen.pixel(52, 50), test::untouched_pixel) << screen.coverage();
    for (const auto& [x, y] : {std::pair{49u, 50u}, {25u, 50u}, {3u, 3u}})
        EXPECT_EQ(screen.pixel(x, y), test::untouched_pixel) << x << ", " << y << "\n" << screen.coverage();
}

// A view whose plain slot has the blank-view flag set notes one quad of the blank colour over the
// screen and nothing of the course ahead; it reports no matrices.
TEST_F(SessionViewTest, ABlankViewNotesOneQuadOfTheBlankColour) {
    quad_ahead();
    slot->write<PlainCell::PolygonState>()->set_u8(blank_view_byte - payload_at(PlainCell::PolygonState), 1);
    SessionView view{0, screen.recorder(), *slot, place, *fog, 100, 100, false};
    const auto report = draw_session_view(*session, *views, race, view);
    ASSERT_TRUE(report.ok()) << report.error().text;
    const draw_calls::NotedDrawing& noted = screen.recorder().drawing;
    ASSERT_EQ(noted.draws.size(), 1u);
    for (const auto& v : noted.vertices) EXPECT_EQ(v.diffuse & 0xFFFFFFu, blank_colour);
    EXPECT_FALSE(report->matrices_valid);
    EXPECT_EQ(report->place, -1);
    EXPECT_EQ(views->states[0].mirror_place, -1);
}

// After a race frame the session keeps what its view reported: the view's matrices in reverse
// order in the frame's matrix cell (its view matrix last), and the view's place word in the
// viewed car's block.
TEST_F(SessionViewTest, ARaceFrameKeepsTheViewsMatricesAndPlace) {
    test::RaceFrame frame(1, 8, screen.recorders.get());
    course_ahead_of_car_0(frame);
    views->states[0].mirror_place = 5;
    frame.set_car<std::int32_t>(0, 3320, 77);
    const Status drawn = draw_race_frame(*frame.session, frame.context);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(frame.car_word<std::int32_t>(0, 3320), 5);
    const x87::Matrix4& view = views->states[0].matrices.view;
    auto cell = frame.session->frame.view_matrices.read();
    bool any = false;
    for (std::size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(cell->f32(3 * view_matrices::matrix_size + 4 * k), view.m[k]) << k;
        any = any || cell->u32(3 * view_matrices::matrix_size + 4 * k) != 0;
    }
    EXPECT_TRUE(any) << "the view matrix is not all zero";
}

// A race frame of two players paints each view's course in its own half of the screen, beside
// or one above the other as the two-view layout word says, and nothing between the two (off the
// separator the overlays lay between the views).
TEST_F(SessionViewTest, ATwoPlayerFrameDrawsEachViewInItsHalf) {
    struct Case {
        const char* name;
        std::uint32_t two_view;
        std::array<std::pair<std::uint32_t, std::uint32_t>, 2> centres;
        std::pair<std::uint32_t, std::uint32_t> between;
    };
    const Case cases[] = {
        {"beside", 1, {{{25, 50}, {75, 50}}}, {40, 50}},
        {"above", 2, {{{50, 25}, {50, 75}}}, {50, 40}},
    };
    for (const Case& c : cases) {
        fresh_screen();
        test::RaceFrame frame(2, 8, screen.recorders.get());
        frame.frame.screen = {100, 100, 0};
        for (std::uint32_t car = 0; car < 2; ++car) {
            for (std::size_t k = 0; k < 3; ++k) frame.set_car<std::int32_t>(car, cc::camera_position + 4 * k, 0);
            frame.set_car<float>(car, cc::zoom, 5000.0f);
            frame.set_car<std::uint32_t>(car, cc::camera_view, 4);
        }
        frame.owner->slots[1].player_choice = 1;
        owner_shared::split_mode.set(*frame.session, c.two_view);
        test::CourseTablesBuilder small;
        quad_ahead(small, *frame.session, 20000, 0, -1.0f, 24);  // 12 pixels across on the whole screen
        views = std::make_unique<SessionViews>();
        race.race_cars = 2;
        race.player_count = 2;
        race.player_cars = {0, 1};
        use_view_scene(frame.context, *views, race);
        const Status drawn = draw_race_frame(*frame.session, frame.context);
        ASSERT_TRUE(drawn.ok()) << c.name << ": " << drawn.error().text;
        screen.draw();
        for (const auto& [x, y] : c.centres)
            EXPECT_NE(screen.pixel(x, y), test::untouched_pixel) << c.name << " " << x << ", " << y << "\n" << screen.coverage();
        EXPECT_EQ(screen.pixel(c.between.first, c.between.second), test::untouched_pixel) << c.name << "\n" << screen.coverage();
    }
}

// After the view is drawn the frame's after-drawing step copies what the screen holds into the
// mirror's picture S, sampled to its size, only with the mirror switch at 1 and mirror textures.
TEST_F(SessionViewTest, TheSingleViewsPictureGoesIntoTheMirrorsTextures) {
    test::RaceFrame frame(1, 8, screen.recorders.get());
    course_ahead_of_car_0(frame);
    const std::uint32_t s = screen.system_texture(10, 10), v = screen.system_texture(10, 10, 4);
    frame.context.textures.store = screen.frame.get();
    frame.context.textures.mirror_texture = static_cast<std::int32_t>(v);
    const auto texel = [&](std::uint32_t x, std::uint32_t y) { return screen.system_picture(s)->words[y * 10 + x]; };
    struct Case {
        std::uint8_t mirror_switch;
        bool picture;
        bool copied;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{1, true, true}}) {
        race::owner_frame::view_marks.set(*frame.session, c.mirror_switch);
        frame.context.textures.mirror_picture = c.picture ? static_cast<std::int32_t>(s) : -1;
        fresh_screen();
        const Status drawn = draw_race_frame(*frame.session, frame.context);
        ASSERT_TRUE(drawn.ok()) << drawn.error().text;
        screen.draw();  // the frame is shown
        ASSERT_NE(screen.pixel(50, 50), test::untouched_pixel) << screen.coverage();
        if (!c.copied) {
            EXPECT_EQ(texel(5, 5), 0u) << int{c.mirror_switch} << " " << c.picture;
            continue;
        }
        EXPECT_EQ(texel(5, 5), screen.pixel(50, 50) | 0xFF000000u) << "the face in the middle";
        EXPECT_EQ(texel(0, 0), screen.pixel(0, 0) | 0xFF000000u) << "the untouched corner";
    }
}

}  // namespace
}  // namespace zelk::race::frame_draw
