// Course faces: which are cut before drawing, their sides, colours, layers and coordinates, the
// polygon type from the second layer's surface kind, and the lamp-lit triangle's four parts.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "scene/course_faces/course_faces.hpp"
#include "zelk/test/course_view.hpp"

namespace zelk::course_faces {
namespace {

// Builds course faces as table records, draws them and reads back the recorded fans, vertices and
// error texts. In most tests a call of face() returns a face number, draw() takes that number, and
// draws() and vertices() show what came out. The recorder keeps adding to what it holds, so a test
// that counts a second time clears it first or allows for the earlier fans. Settings on the
// context, the cuts and the texture info stay in force until the test changes them, so the order
// of the steps inside a test matters. Two tests call the turning and coordinate steps directly on
// a FaceWork.
struct FacesTest : ::testing::Test, test::CourseView {};

// At depth 20,000 a point (x, y) is on the screen at (50 + x / 4, 50 - y / 4).
constexpr std::array<std::array<std::int32_t, 2>, 4> square{{{-100, 100}, {100, 100}, {100, -100}, {-100, -100}}};

TEST_F(FacesTest, AQuadFacingTheCameraInsideTheViewIsOneFan) {
    const std::uint32_t n = face(square);
    ASSERT_TRUE(draw(n).ok());
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].vertex_count, 4u);
    // By the formula above, c2 gives x = 50 + 100 / 4 = 75 and y = 50 + 100 / 4 = 75. Entry 1 is
    // c0, with x = 50 - 100 / 4 = 25, so the fan does not start at the first corner of the record.
    EXPECT_EQ(vertices()[0].x, 75.0f) << "entry 0 takes corner c2 (100, -100)";
    EXPECT_EQ(vertices()[0].y, 75.0f);
    EXPECT_EQ(vertices()[1].x, 25.0f) << "then c0";
    EXPECT_EQ(s.work.layer_flags, (std::array<std::uint8_t, 2>{0, 0})) << "the face's flags go back to 0";
}

TEST_F(FacesTest, FacesCutBeforeAnyWork) {
    struct Case {
        const char* name;
        std::uint8_t base;
        std::array<std::array<std::int32_t, 2>, 4> corners;
        std::int32_t depth;
        bool corners_cut_off;
        std::size_t fans;
    };
    constexpr std::array<std::array<std::int32_t, 2>, 4> wide{{{-2000000, 10}, {2000000, 10}, {2000000, -10}, {-2000000, -10}}};
    // At depth 20,000 these corners land at x = 275 and 287.5, so the face is in front of the
    // camera and still has nothing to show.
    constexpr std::array<std::array<std::int32_t, 2>, 4> right{{{900, 10}, {950, 10}, {950, -10}, {900, -10}}};
    const Case cases[] = {
        {"kind byte 16", 16, square, 20000, false, 0},
        {"kind byte 254", 254, square, 20000, false, 0},
        {"behind the camera", 0, square, -20000, false, 0},
        {"outside the cone by |x|", 0, wide, 1000000, false, 0},
        {"outside the cone, the cut switched off: two clipped triangles", 0, wide, 1000000, true, 2},
        {"all right of the view", 0, right, 20000, false, 0},
    };
    for (const Case& c : cases) {
        s.scene.recorder().drawing.draws.clear();
        const std::uint32_t n = face(c.corners, c.base, 1, 0, c.depth);
        // Set for each case, so the one case that switches the cut off does not carry over to the
        // next.
        cuts.corners = c.corners_cut_off;
        ASSERT_TRUE(draw(n).ok()) << c.name;
        EXPECT_EQ(draws().size(), c.fans) << c.name;
    }
}

TEST_F(FacesTest, SidesDecideFrontAndBack) {
    // Facing away (normal (0, 0, 1)): a one-sided face draws nothing, a two-sided one its back.
    const std::uint32_t away = face(square);
    // Depth grows away from the camera, so a normal with z = +1 points away from the viewer. The
    // value goes to both offsets, 56 and 60.
    for (std::size_t nz : {56, 60}) course.face(away).set_u32(nz, std::bit_cast<std::uint32_t>(1.0f));
    ASSERT_TRUE(draw(away).ok());
    EXPECT_TRUE(draws().empty());
    // Byte 0 carries two things: bit 8 makes the face two-sided, and the low bits hold the base
    // orientation.
    course.face(away).set_u8(0, 8 | 4);  // two-sided, base orientation 4
    ASSERT_TRUE(draw(away).ok());
    ASSERT_EQ(draws().size(), 1u);
    // 52 x 255 = 13260, and shifted right by 8 that is 51: the tint scales by 255/256, so even a
    // full tint lowers the byte by one.
    EXPECT_EQ(vertices()[0].diffuse & 0xFF, (52u * 255) >> 8) << "the back colours: entry 0 is corner 2, the back's byte 42, tinted";
    // Both textures 0 with the side test on: nothing; off: drawn untextured, front and back.
    s.scene.recorder().drawing.draws.clear();
    // Kind byte 8 makes this face two-sided as well, so it is the missing textures that keep it
    // from being drawn, not its direction.
    const std::uint32_t bare = face(square, 8, 0, 0);
    ASSERT_TRUE(draw(bare).ok());
    EXPECT_TRUE(draws().empty());
    context->side_test = false;
    ASSERT_TRUE(draw(bare).ok());
    EXPECT_EQ(draws().size(), 4u) << "front and back, each as two triangles";
}

TEST_F(FacesTest, TurningAFaceOver) {
    FaceWork work;
    work.corners = {10, 11, 12, 13};
    for (std::uint8_t o = 0; o < 8; ++o) {
        work.orientation = {o, 5};
        turn_face_over(work);
        // The table is its own inverse: 0 and 1, 2 and 3, 4 and 6, 5 and 7 change places. Turning
        // a face twice therefore restores it.
        static constexpr std::array<std::uint8_t, 8> mirrored{1, 0, 3, 2, 6, 7, 4, 5};
        EXPECT_EQ(work.orientation[0], mirrored[o]);
        EXPECT_EQ(work.orientation[1], 5) << "the second layer keeps its orientation";
        // The second turn puts the corners back to 10, 11, 12, 13, so the single turn after the
        // loop starts from a known order.
        turn_face_over(work);
    }
    turn_face_over(work);
    EXPECT_EQ(work.corners, (std::array<std::uint32_t, 4>{11, 10, 13, 12}));
    work.corners = {10, 11, 12, no_corner};
    turn_face_over(work);
    // A triangle swaps its first two corners only. Swapping the last pair as for a quad would move
    // no_corner into third place.
    EXPECT_EQ(work.corners, (std::array<std::uint32_t, 4>{11, 10, 12, no_corner}));
}

TEST_F(FacesTest, TheSecondLayersSurfaceKindGivesThePolygonType) {
    // Kinds 0, 1, 2 and 3 map to types 3, 5, 4 and 0, so the type cannot be worked out from the
    // kind by adding an offset.
    for (std::uint8_t kind = 0; kind < 4; ++kind) EXPECT_EQ(*surface_type(kind), (std::array{3u, 5u, 4u, 0u})[kind]);
    // Byte 44 of the info of texture 7, the face's second texture, holds the surface kind. 4 is
    // the first value refused.
    info.set_info_byte(7, 44, 4);
    const std::uint32_t n = face(square, 0, 1, 7);
    EXPECT_EQ(draw(n).error().text, kind_past_four);
    EXPECT_TRUE(draws().empty()) << "refused before anything is drawn";
    info.set_info_byte(7, 44, 1);
    ASSERT_TRUE(draw(n).ok());
    EXPECT_EQ(s.work.kept_type, 5u) << "surface kind 1 draws as type 5";
    ASSERT_EQ(draws().size(), 2u) << "the base layer, then the second multiplied over it";
}

TEST_F(FacesTest, TextureCoordinatesByIdAndMapping) {
    FaceWork work;
    work.textures = {3, 0};
    work.corners = {0, 1, 2, 3};
    // Stores the values 1 to 8 as four u, v pairs for texture 3, so a result shows which stored
    // corner it came from.
    for (std::uint32_t k = 0; k < 8; ++k) info.material->set_u16(64 * 3 + 2 * k, static_cast<std::uint16_t>(k + 1));
    struct Case {
        std::uint32_t id;
        unsigned shift;
    };
    // The four ids sit on both sides of the two limits: 400 to 799 shift by 9, the others by 8. A
    // stored 1 becomes 512 for id 400 and 256 for id 399.
    for (const Case& c : {Case{400, 9}, Case{799, 9}, Case{399, 8}, Case{800, 8}}) {
        info.set_info_word(3, 8, c.id);
        ASSERT_TRUE(texture_coordinates(*context, work, 0).ok());
        EXPECT_EQ(work.uv[0][0], 1 << c.shift) << c.id;
        EXPECT_EQ(work.uv[0][7], 8 << c.shift) << c.id;
        EXPECT_EQ(s.work.layer_texture[0], static_cast<std::int32_t>(c.id | 0x80000000u));
        EXPECT_EQ(s.work.layer_flags[0], 1) << "mapping byte 0 converts the coordinates";
    }
    work.orientation[0] = 3;  // corners take stored corners 3, 2, 1, 0
    ASSERT_TRUE(texture_coordinates(*context, work, 0).ok());
    // Stored corner 3 begins at value 7, and the id is still 800 from the loop, so the shift is 8
    // and the result 1792.
    EXPECT_EQ(work.uv[0][0], 7 << 8);

    // Mapping byte 1: the ground x and z shifted left by 3, every corner in corner 0's repeat.
    course.add_point(0x00300001, 0, 0x00100002);
    course.add_point(0x00300001 + 8, 0, 0x00100002 + 16);
    course.add_point(0, 0, 0);
    course.add_point(0, 0, 0);
    course.load(*session);
    info.set_info_byte(3, 45, 1);
    ASSERT_TRUE(texture_coordinates(*context, work, 0).ok());
    // 0x00300001 shifted left by 3 is 0x01800008, and the mask leaves 0x00800008. Orientation 3 is
    // still set, yet corner 0 gets its own point's place: the ground mapping does not use the
    // stored corners.
    EXPECT_EQ(work.uv[0][0], (0x00300001 << 3) & 0x00FFFFFE);
    // Corner 1 gives 0x01800048 less corner 0's high byte 0x01000000, so 0x00800048. Taking off
    // corner 0's repeat and not its own keeps the distance between corners right when a face
    // crosses a repeat.
    EXPECT_EQ(work.uv[0][2], static_cast<std::int32_t>(((0x00300001u + 8) << 3) - ((0x00300001u << 3) & 0xFF000000u)));
    EXPECT_EQ(s.work.layer_flags[0], 0);
}

TEST_F(FacesTest, ALampLitTriangleIsCutInFourAtItsEdgeMidpoints) {
    // The last two corners are the same place, which makes the face a triangle.
    const std::uint32_t n = face({{{0, 200}, {200, -200}, {-200, -200}, {-200, -200}}});
    context->lamps.on = true;
    context->lamps.race_cars = 1;
    context->lamps.handles[0] = 0xCB000000u;
    context->lamps.light_place = [](const std::array<std::int32_t, 3>& p) -> Result<std::uint32_t> {
        return p[0] == 0 && p[1] == 200 ? 0x00400000u : 0u;  // lamp light on corner 0 only
    };
    ASSERT_TRUE(draw(n).ok());
    ASSERT_EQ(draws().size(), 4u);
    // Each of the four parts is a fan of three vertices, so part n starts at vertex 3n.
    const auto screen = [&](std::size_t fan, std::size_t v) {
        const auto& x = vertices()[3 * fan + v];
        return std::array<float, 2>{x.x, x.y};
    };
    // Corners 0, 1, 2 on the screen: (50, 0), (100, 100), (0, 100); midpoints 3 = (75, 50),
    // 4 = (50, 100), 5 = (25, 50).
    EXPECT_EQ(screen(0, 0), (std::array<float, 2>{50, 0}));
    EXPECT_EQ(screen(0, 1), (std::array<float, 2>{75, 50}));
    EXPECT_EQ(screen(0, 2), (std::array<float, 2>{25, 50}));
    EXPECT_EQ(screen(1, 0), (std::array<float, 2>{100, 100}));
    EXPECT_EQ(screen(1, 1), (std::array<float, 2>{50, 100}));
    // The last part is the middle triangle, made of the midpoints alone.
    EXPECT_EQ(screen(3, 0), (std::array<float, 2>{75, 50}));
    EXPECT_EQ(screen(3, 2), (std::array<float, 2>{25, 50}));

    context->lamps.count = 17;
    EXPECT_EQ(draw(n).error().text, too_many_lamps);
    // The count goes back to 1 so that the null handle is the only thing left to refuse.
    context->lamps.count = 1;
    context->lamps.handles[0] = 0;
    EXPECT_EQ(draw(n).error().text, null_car_block);
}

TEST_F(FacesTest, PrivateCornersDrawFromFreshCopiesInTheScratchPoints) {
    // Four spare points as the view's scratch points; the last one marks what a triangle leaves.
    context->scratch_base = course.add_point(0, 0, 1);
    for (std::int32_t i = 1; i < 4; ++i) course.add_point(7, 7, i);
    const std::uint32_t first = face(square);
    const std::uint32_t moved = face({{{-20, 100}, {180, 100}, {180, -100}, {-20, -100}}});
    const std::uint32_t triangle = face({{{0, 200}, {200, -200}, {-200, -200}, {-200, -200}}});
    // The value 2 in byte 3 asks for private corners.
    for (std::uint32_t n : {first, moved, triangle}) course.face(n).set_u8(3, 2);
    const std::uint32_t b = context->scratch_base;

    ASSERT_TRUE(draw(first).ok());
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(vertices()[0].x, 75.0f) << "entry 0 is corner c2, drawn from its copy";
    EXPECT_EQ(point(b + 2), (std::array<std::int32_t, 3>{100, -100, 20000}));
    // The same scratch numbers for the next face: their records must be projected again.
    s.scene.recorder().drawing.draws.clear();
    s.scene.recorder().drawing.vertices.clear();
    ASSERT_TRUE(draw(moved).ok());
    ASSERT_EQ(draws().size(), 1u);
    // c2 of the moved face has x = 180, so 50 + 45 = 95. A record left over from the first face
    // would give 75, because both faces use the same scratch numbers.
    EXPECT_EQ(vertices()[0].x, 95.0f) << "the moved face's c2, not the first face's copy";
    EXPECT_EQ(vertices()[1].x, 45.0f);

    ASSERT_TRUE(draw(triangle).ok());
    EXPECT_EQ(point(b + 2), (std::array<std::int32_t, 3>{-200, -200, 20000}));
    EXPECT_EQ(point(b + 3), (std::array<std::int32_t, 3>{7, 7, 3})) << "a triangle takes three scratch points";

    s.scene.recorder().drawing.draws.clear();
    context->write_point = nullptr;
    EXPECT_EQ(draw(first).error().text, no_scratch_points);
    EXPECT_TRUE(draws().empty());
}

TEST_F(FacesTest, FaceRunsDrawTheirEntriesAndStopAtTheFirstError) {
    const std::uint32_t a = face(square), b = face(square, 0, 1, 9);
    info.set_info_byte(9, 44, 7);
    // The run is called directly and not through draw(), so the tables are loaded here.
    course.load(*session);
    const std::array<std::uint32_t, 3> list{a | 0x80000000u, a, b};
    drawing_mode = 4;
    // The two numbers are a half-open range: 0 to 2 draws entries 0 and 1, both face a.
    ASSERT_TRUE(face_runs::draw_face_run(*context, list, 0, 2).ok());
    EXPECT_EQ(draws().size(), 2u) << "entries are masked with 0x7FFFFFFF";
    EXPECT_EQ(drawing_mode, 0);
    EXPECT_EQ(face_runs::draw_face_run(*context, list, 1, 3).error().text, kind_past_four);
    // The end 4 is past the three entries. That is a caller's mistake and panics, while bad face
    // data comes back as an error.
    EXPECT_THROW((void)face_runs::draw_face_run(*context, list, 2, 4), Panic);
    context->clock.reset();
    EXPECT_EQ(face_runs::draw_face_run(*context, list, 0, 1).error().text, snapshot_outside);
}

TEST(FaceRunsSwitch, AnUnsignedDecimalWithAnOptionalPlus) {
    struct Case {
        const char* value;
        std::optional<std::uint64_t> runs;
    };
    // The largest 64-bit value is accepted and the next one refused, so overflow does not wrap to
    // 0. A sign with no digits, a leading space and trailing letters are refused too.
    for (const Case& c : {Case{"+12", 12}, Case{"12", 12}, Case{"12a", {}}, Case{"-3", {}}, Case{"+", {}}, Case{"", {}},
                          Case{"18446744073709551615", 18446744073709551615u}, Case{"18446744073709551616", {}},
                          Case{" 12", {}}, Case{nullptr, {}}})
        EXPECT_EQ(face_runs::face_runs_of(c.value), c.runs) << (c.value ? c.value : "(unset)");
}

}  // namespace
}  // namespace zelk::course_faces
