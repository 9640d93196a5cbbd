// A car's shadow outline laid on the course: the faces and triangles that take it, the near test,
// the cut at the triangles' edges (a corner on an edge is outside) and the lift onto the ground.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "scene/shadows/car_shadow.hpp"
#include "scene/shadows/draw_car_shadow.hpp"
#include "scene/shadows/shadow_on_course.hpp"
#include "zelk/test/course_view.hpp"

namespace zelk::car_shadow {
namespace {

constexpr std::uint32_t base = 1000;
constexpr std::int32_t ground = -6543, lift = 6553;  // lifted to y 10, on screen

// One course face of corners (-100, 10000), (-100, 10200), (100, 10000), (100, 10200) on the
// ground, in record 0; the scene points run on to 1,200 for the hull and the corners cut.
struct ShadowCourse : ::testing::Test {
    test::CourseView view;
    std::uint32_t face = 0;
    void SetUp() override {
        const std::array<std::uint32_t, 4> corners{view.course.add_point(-100, 0, 10000), view.course.add_point(-100, 0, 10200),
                                                   view.course.add_point(100, 0, 10000), view.course.add_point(100, 0, 10200)};
        face = view.course.add_face(corners);
        view.course.add_cell(0, face, face);
        while (view.course.add_point(0, 0, 0) < 1200) {
        }
        view.course.load(*view.session);
        view.point_scene.course_points = 1200;
    }
    // The hull of (x, z) corners as vertex entries 0.. and scene points base + 16 + i.
    void hull(const std::vector<std::array<std::int32_t, 2>>& corners) {
        for (std::uint32_t i = 0; i < corners.size(); ++i) {
            ASSERT_TRUE(write(base + hull_point_offset + i, {corners[i][0], 0, corners[i][1]}).ok());
            const std::size_t e = scene::entry_at(i);
            view.s.points->set_u32(e + scene::layout::point_number, base + hull_point_offset + i);
            view.s.points->set_u32(e + scene::layout::lit_colour, 0xFFFFFF);
        }
        count = static_cast<std::uint32_t>(corners.size());
    }
    Status write(std::uint32_t n, const ScenePoint& p) {
        std::array<std::uint8_t, 12> bytes{};
        std::memcpy(bytes.data(), p.data(), 12);
        ZELK_TRY(shared_table::write_bytes(view.session->course.scene_points, std::size_t{n} * 12, bytes));
        return ok();
    }
    ScenePoint read(std::uint32_t n) {
        auto bytes = *shared_table::read_bytes(view.session->course.scene_points, std::size_t{n} * 12, 12);
        ScenePoint p{};
        std::memcpy(p.data(), bytes->data(), 12);
        return p;
    }
    ShadowLay lay() {
        ShadowLay l{*view.path, view.session->course};
        l.hull_count = count;
        l.base = base;
        l.height_offset = lift;
        l.car_x = 0;
        l.car_z = 10050;
        l.point = [this](std::uint32_t n) -> Result<ScenePoint> { return read(n); };
        l.write_point = [this](std::uint32_t n, const ScenePoint& p) { return write(n, p); };
        l.ground_height = [](std::int32_t, std::int32_t) -> Result<std::int32_t> { return ground; };
        return l;
    }
    std::uint32_t count = 0;
};

TEST_F(ShadowCourse, AnOutlineInsideOneTriangleIsDrawnWholeOnTheGround) {
    hull({{-20, 10030}, {20, 10030}, {20, 10060}, {-20, 10060}});
    ShadowLay l = lay();
    ASSERT_TRUE(lay_on_record(l, 0).ok());
    ASSERT_EQ(view.draws().size(), 1u) << "the second triangle cuts it all away";
    EXPECT_EQ(view.draws()[0].vertex_count, 4u);
    EXPECT_EQ(view.path->draw.settings.type, 5u);
    EXPECT_EQ(view.path->draw.work.layer_texture[1], static_cast<std::int32_t>(shadow_texture));
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(read(base + hull_point_offset + i)[1], ground + lift) << i;
    EXPECT_EQ(l.current_face, face);
}

// A course face of one layer drawn before leaves its layers in the work: the shadow is still its
// own second layer alone, multiplied over what is drawn (zero times the source, the source's
// colour times what is there), never the first layer's blend.
TEST_F(ShadowCourse, TheShadowIsMultipliedOverWhatIsDrawnWhateverLayersTheFaceBeforeLeft) {
    hull({{-20, 10030}, {20, 10030}, {20, 10060}, {-20, 10060}});
    view.path->draw.work.layer0_needed = 1;
    view.path->draw.work.layer1_present = 0;
    ShadowLay l = lay();
    ASSERT_TRUE(lay_on_record(l, 0).ok());
    ASSERT_EQ(view.draws().size(), 1u);
    ASSERT_TRUE(view.draws()[0].snapshot);
    const auto& states = view.draws()[0].snapshot->values;
    EXPECT_EQ(states[19], 1) << "source blend: zero";
    EXPECT_EQ(states[20], 4) << "destination blend: the source's colour";
}

TEST_F(ShadowCourse, ACornerOnAnEdgeIsOutsideIt) {
    hull({{0, 10000}, {20, 10030}, {-20, 10030}});
    ShadowLay l = lay();
    ASSERT_TRUE(lay_on_record(l, 0).ok());
    ASSERT_EQ(view.draws().size(), 1u);
    // The corner on the edge z = 10000 is replaced by the two crossings made at it (entries 32
    // and 33, both where it was): four corners drawn, two of them at its place on the screen.
    ASSERT_EQ(view.draws()[0].vertex_count, 4u);
    std::size_t at_corner = 0;
    for (std::uint32_t v = 0; v < 4; ++v) {
        const auto& vertex = view.vertices()[view.draws()[0].first_vertex + v];
        if (vertex.x == 50.0f && vertex.y == 45.0f) ++at_corner;
    }
    EXPECT_EQ(at_corner, 2u);
    EXPECT_EQ(read(base + hull_point_offset + 32)[2], 10000);
    EXPECT_EQ(read(base + hull_point_offset + 33)[2], 10000);
}

TEST_F(ShadowCourse, FacesThatTakeNoShadow) {
    hull({{-20, 10030}, {20, 10030}, {20, 10060}, {-20, 10060}});
    struct Case {
        const char* name;
        std::size_t byte;
        std::uint8_t value;
    };
    for (const Case& c : {Case{"colour flags bit 7", 2, 0x80}, Case{"a described face", 0, 255}, Case{"base 16", 0, 16}}) {
        view.course.face(face).set_u8(c.byte, c.value);
        view.course.load(*view.session);
        ShadowLay l = lay();
        ASSERT_TRUE(lay_on_record(l, 0).ok()) << c.name;
        EXPECT_TRUE(view.draws().empty()) << c.name;
        view.course.face(face).set_u8(c.byte, 0);
    }
    ShadowLay far = lay();
    far.car_x = 200 + near_reach;  // every corner more than 0x100000 off in x
    view.course.load(*view.session);
    ASSERT_TRUE(lay_on_record(far, 0).ok());
    EXPECT_TRUE(view.draws().empty());
}

TEST_F(ShadowCourse, TheNearTestWalksTheCornersInOrder) {
    struct Case {
        const char* name;
        std::int32_t car_x, car_z;
        bool near;
    };
    // Corners 0..2 of the face: (-100, 10000), (-100, 10200), (100, 10000).
    const std::vector<Case> cases = {
        {"under the car", 0, 10050, true},
        {"the first corner 0x100001 off in x", -100 + 0x100001, 10050, false},
        {"the first corner 0x100000 off in x, near in z", -100 + 0x100000, 10050, true},
        {"near in x, far in z", 0, 10200 + 0x100000, false},
        {"far in z of the first two, near the third", 0, 10000 - 0x100000 + 1, true},
    };
    const std::array<std::uint32_t, 3> corners{0, 1, 2};
    for (const Case& c : cases) {
        ShadowLay l = lay();
        l.car_x = c.car_x;
        l.car_z = c.car_z;
        EXPECT_EQ(corner_near_car(l, corners).value(), c.near) << c.name;
    }
}

TEST_F(ShadowCourse, Refusals) {
    hull({{-20, 10030}, {20, 10030}, {20, 10060}});
    ShadowLay l = lay();
    l.hull_count = 65;
    EXPECT_EQ(lay_on_record(l, 0).error().text, list_past_40);
    l.hull_count = 3;
    EXPECT_EQ(lay_on_record(l, 5).error().text, outside_faces) << "a record past the table";
    EXPECT_EQ(first_clip_entry(40), 40u) << "the cut's corners start after a long hull";
}

}  // namespace
}  // namespace zelk::car_shadow

namespace zelk::shared_table {
namespace {

// Records by their cell words; which ones the laying visits around (x, z) = cell (5, 9).
TEST(CourseRecordsTryEach, TheLastRecordThenTheCellsAroundTheCar) {
    const auto key = [](std::uint32_t cx, std::uint32_t cz) { return cx | cz << 11; };
    const std::vector<std::uint32_t> words{key(5, 9), key(4, 10), key(7, 9), 0xFFFFFFFFu, key(6, 8), key(5, 11),
                                           key(2047, 9)};
    std::vector<std::uint8_t> bytes(words.size() * 32);
    for (std::size_t r = 0; r < words.size(); ++r) std::memcpy(bytes.data() + 32 * r, &words[r], 4);
    SharedTable records{"no course records", 0x1000000};
    ASSERT_TRUE(replace_all(records, bytes).ok());
    const std::int32_t x = 5 << 21, z = (9 << 21) + 0x0FFFFF;  // just short of rounding into cell 10
    std::vector<std::uint32_t> visited;
    const auto each = [&](std::uint32_t r) {
        visited.push_back(r);
        return ok();
    };
    ASSERT_TRUE(course_records_try_each(records, 7, x, z, each).ok());
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{6, 0, 1, 4}));
    visited.clear();
    ASSERT_TRUE(course_records_try_each(records, 7, 0, 9 << 21, each).ok());
    EXPECT_EQ(visited, (std::vector<std::uint32_t>{6, 6})) << "x cells wrap at 2,048";
    const auto failing = [](std::uint32_t) -> Status { return Error::bad_input("a read outside the scene points"); };
    EXPECT_EQ(course_records_try_each(records, 7, x, z, failing).error().text, "a read outside the scene points");
    EXPECT_EQ(course_records_try_each(records, 9, x, z, [](std::uint32_t) { return ok(); }).error().text,
              "a read outside the course faces or records");
}

}  // namespace
}  // namespace zelk::shared_table

namespace zelk::car_shadow {
namespace {

// A car's corners straight down to its shadow on the course: the whole step from the corners on.
TEST_F(ShadowCourse, CarShadowFromItsCornersToTheCourse) {
    ShadowCar car;
    car.x = 0;
    car.z = 10050;
    for (int i = 0; i < 4; ++i) car.matrix.m[5 * i] = 1.0f;
    const float cx[] = {-20, 20, 20, -20}, cz[] = {-15, -15, 15, 15};
    ShadowLight light;
    light.elevation = 64;
    light.angle_floor = -4.0f;
    ShadowLay l = lay();
    ShadowDraw draw{l, 1, 200};

    car.corner_count = 2;
    ASSERT_TRUE(draw_car_shadow(draw, car, light).ok());
    EXPECT_TRUE(view.draws().empty()) << "two corners: nothing";

    car.corner_count = 4;
    for (std::uint32_t i = 0; i < 4; ++i) {
        car.corner_x[i] = cx[i];
        car.corner_z[i] = cz[i];
    }
    ASSERT_TRUE(draw_car_shadow(draw, car, light).ok());
    EXPECT_EQ(l.hull_count, 4u);
    ASSERT_FALSE(view.draws().empty());
    EXPECT_EQ(view.draws()[0].vertex_count, 4u);
    EXPECT_EQ(view.s.points->u8(scene::entry_at(0) + scene::layout::texture_flag), 100u) << "darkness >> 1";
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(read(base + hull_point_offset + i)[1], ground + lift) << i;

    car.corner_count = 65;
    EXPECT_EQ(draw_car_shadow(draw, car, light).error().text, corners_bad);
}

TEST(ShadowCarOf, ReadsTheCarBlock) {
    std::array<std::uint8_t, blocks::car_size> block{};
    const std::int32_t x = -7, z = 9;
    const float corner = 2.5f, last = -1.0f;
    std::memcpy(block.data() + 216, &x, 4);
    std::memcpy(block.data() + 224, &z, 4);
    std::memcpy(block.data() + 2100 + 4, &corner, 4);
    std::memcpy(block.data() + 2612 + 63 * 4, &last, 4);
    x87::Matrix4 m;
    m.m[3] = 4.0f;
    const ShadowCar car = shadow_car_of(block, 12, m);
    EXPECT_EQ((std::array<std::int32_t, 2>{car.x, car.z}), (std::array<std::int32_t, 2>{-7, 9}));
    EXPECT_EQ(car.corner_count, 12u);
    EXPECT_EQ(car.corner_x[1], 2.5f);
    EXPECT_EQ(car.corner_y[0], 0.0f);
    EXPECT_EQ(car.corner_z[63], -1.0f);
    EXPECT_EQ(car.matrix, m);
}

}  // namespace
}  // namespace zelk::car_shadow
