// Objects drawn face by face: a synthetic object through stages 0 to 6 into a recording
// emission (hiding rules, back faces, sort order, colours, fades), the faces' sort, the object
// polygon's whole or fanned emission, vertex light and fog, and the refusals of each stage.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "zelk/test/object_scene.hpp"

namespace zelk::scene {
namespace {

namespace at = layout;
using test::SceneFace;

// A square of side 20 at depth offset z, corners in seen (clockwise on screen) order.
std::vector<std::array<std::int32_t, 3>> square(std::int32_t z) {
    // Reading the same four corners backwards turns the square away from the eye, which is how
    // face D below is made a back face.
    return {{-10, -10, z}, {-10, 10, z}, {10, 10, z}, {10, -10, z}};
}

// Object 3, of kind 12, made of three squares one behind another. Faces name points from 1, so the
// square at z = 0 holds points 1 to 4, the one at 1,000 points 5 to 8 and the one at 4,000 points
// 9 to 12. A, D and E share the nearest square and differ only in winding, grey and switch, so one
// polygon with its references is expected from the three.
struct ObjectDrawTest : ::testing::Test {
    test::ObjectSceneBuilder b;
    void SetUp() override {
        b.kinds[3] = 12;
        std::vector<std::array<std::int32_t, 3>> points;
        for (std::int32_t z : {0, 1000, 4000})
            for (const auto& p : square(z)) points.push_back(p);
        b.object(3, points,
                 {
                     {.points = {1, 2, 3, 4}, .grey = 0x40},             // A: depth 5,000
                     {.points = {5, 6, 7, 8}},                           // B: depth 6,000
                     {.points = {9, 10, 11, 12}, .flags = 1},            // C: farthest, drawn last
                     {.points = {4, 3, 2, 1}},                           // D: turned away
                     {.points = {1, 2, 3, 4}, .switch_number = 5, .switch_value = 3},  // E: switched off
                 });
    }
    // The references of four points in a row, given the number of the first counted from 1: point
    // 1 is reference 4098, so refs(5) is 4102 to 4105.
    static std::vector<std::uint32_t> refs(std::uint32_t first) {
        return {4097 + first, 4098 + first, 4099 + first, 4100 + first};
    }
};

// C lies deepest and would come first by depth alone. Its flag overrides that, so the expected
// order is B, A, C; if the flag were ignored, C would lead.
TEST_F(ObjectDrawTest, AnObjectThroughEveryStageDrawsItsSeenFacesLargestKeyFirstAndFlaggedFacesLast) {
    auto draw = b.draw();
    ASSERT_TRUE(b.draw_all(draw).ok());
    ASSERT_EQ(b.drawn.size(), 3u) << "the turned-away and the switched-off faces are left out";
    EXPECT_EQ(b.drawn[0].references, refs(5)) << "B's key is the largest";
    EXPECT_EQ(b.drawn[1].references, refs(1));
    EXPECT_EQ(b.drawn[2].references, refs(9)) << "flag bit 0 keeps C's key below every other";
    EXPECT_EQ(b.drawn[1].colour, 0x404040u) << "grey 0x40";
    EXPECT_EQ(b.drawn[0].colour, white);
    EXPECT_EQ(b.clip.work.colour, white) << "set back after each face";
    for (const auto& polygon : b.drawn) {
        EXPECT_EQ(polygon.draw_pass, 4u);
        EXPECT_EQ(polygon.layers, (std::array<std::uint8_t, 2>{1, 0}));
        EXPECT_EQ(polygon.colours, std::vector<std::uint32_t>(4, white)) << "light kind 0 is white";
    }
    // The pass number is 4 only while faces are being emitted. It must be 0 again afterwards, so
    // that it does not leak into whatever is drawn next.
    EXPECT_EQ(b.fields->draw_pass, 0u);

    // Switching face E on draws it too.
    b.face_switches[5] = 3;
    // The recorder appends, so without this the count below would include the three polygons of
    // the first drawing. D stays out in the second one too: four faces of five.
    b.drawn.clear();
    ASSERT_TRUE(b.draw_all(draw).ok());
    EXPECT_EQ(b.drawn.size(), 4u);
}

TEST_F(ObjectDrawTest, SwitchAndFadeRulesOfTheListing) {
    struct Case {
        std::uint8_t switch_number, switch_value;
        std::uint32_t word;
        bool drawn;
    };
    // In each row the face is drawn exactly when the switch's word equals the face's switch value.
    // Switch 5 with value 3 is drawn for the word 3 and not for 2; switch 70 with a word of 0 is
    // drawn for value 0 and not for value 1.
    const Case cases[] = {
        {70, 0, 0, true}, {70, 1, 0, false}, {5, 3, 3, true}, {5, 3, 2, false}, {28, 1, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh builder for each row, so that neither a switch word nor a recorded polygon is
        // carried over from the row before.
        test::ObjectSceneBuilder one;
        one.object(7, square(0), {{.points = {1, 2, 3, 4}, .switch_number = c.switch_number, .switch_value = c.switch_value}});
        // The remainder keeps the write among the low entries: switch 70 writes entry 6. Both rows
        // for 70 store 0 there, which is what their results are reckoned from.
        one.face_switches[c.switch_number % 64] = c.word;
        auto draw = one.draw();
        ASSERT_TRUE(one.draw_all(draw).ok());
        EXPECT_EQ(one.drawn.size(), c.drawn ? 1u : 0u) << int(c.switch_number) << " " << int(c.switch_value);
    }
}

TEST(FaceSort, EqualKeysTakeTheOrderOfTheSortAndBadRangesAreRefused) {
    // Strips the entries down to their sort keys, so the expectations below speak of the order of
    // keys and not of which face holds a place among equals.
    const auto keys = [](const std::vector<FaceEntry>& list) {
        std::vector<std::uint32_t> out;
        for (const auto& e : list) out.push_back(e.sort_key);
        return out;
    };
    std::vector<FaceEntry> list{{0, 5}, {1, 5}, {2, 7}};
    // Both bounds are indexes and the last one is included: 0 to 2 covers all three entries, while
    // 0 to 3 further down is refused because index 3 is one past the end.
    ASSERT_TRUE(sort_faces(list, 0, 2).ok());
    EXPECT_EQ(keys(list), (std::vector<std::uint32_t>{7, 5, 5}));

    std::vector<FaceEntry> many;
    // Keys are compared whole, high bits included. 0x40000001 therefore sorts before 9, although
    // its low digits are smaller.
    for (std::uint32_t k : {3u, 0x40000009u, 9u, 1u, 0x40000001u, 9u, 4u}) many.push_back({0, k});
    ASSERT_TRUE(sort_object_faces(many).ok());
    EXPECT_EQ(keys(many), (std::vector<std::uint32_t>{0x40000009u, 0x40000001u, 9, 9, 4, 3, 1}));

    EXPECT_EQ(sort_faces(list, 0, 3).error().text, "the faces' sort went past the list");
    // One entry over the limit of 4,096. The size alone is the reason for the refusal, since the
    // entries are all zero.
    std::vector<FaceEntry> too_many(4097);
    EXPECT_EQ(sort_object_faces(too_many).error().text, "more faces listed than the list holds");
    // A list of one has nothing to order and must still succeed, because an object may show a
    // single face.
    std::vector<FaceEntry> one{{0, 1}};
    EXPECT_TRUE(sort_object_faces(one).ok());
}

TEST(AddColours, EachChannelStopsAt255) {
    // Channel by channel from the top: 10 + 10 = 20, F0 + 20 = 110 held to FF, 80 + 80 = 100 held
    // to FF, 01 + 02 = 03. A plain 32-bit addition would carry each overflow into the channel
    // above it. The top byte is added like the other three.
    EXPECT_EQ(add_colours(0x10F08001, 0x10208002), 0x20FFFF03u);
    EXPECT_EQ(add_colours(0, white), white);
}

// Two kinds may share a model, as 401 and 402 share model 0. Since 0 is a real model, a kind
// without one answers with an empty optional and not with a number. Kind 461 lies between 451 and
// 466, which both have models, so the kinds do not form one unbroken range.
TEST(CarModels, KindsNameTheirModelsInPairs) {
    EXPECT_EQ(car_model_of_kind(401), 0u);
    EXPECT_EQ(car_model_of_kind(402), 0u);
    EXPECT_EQ(car_model_of_kind(451), 6u);
    EXPECT_EQ(car_model_of_kind(414), 24u);
    EXPECT_EQ(car_model_of_kind(466), 32u);
    EXPECT_EQ(car_model_of_kind(571), 33u);
    EXPECT_FALSE(car_model_of_kind(461).has_value());
    EXPECT_FALSE(car_model_of_kind(400).has_value());
}

// The stages are called one at a time here, so that the test can set the fade and mark the slots
// after the points are turned and before the face is drawn. A face of 20 vertices is needed to
// reach past slot 15.
TEST_F(ObjectDrawTest, AFadedFaceChangesOnlyItsFirstSixteenSlots) {
    test::ObjectSceneBuilder one;
    std::vector<std::array<std::int32_t, 3>> ring;
    std::vector<std::int32_t> numbers;
    for (std::int32_t k = 0; k < 20; ++k) {
        // The minus sign gives the winding of a seen face; with the other sign the ring would be
        // turned away and left out.
        const double angle = -2.0 * std::numbers::pi * k / 20.0;  // clockwise on screen
        ring.push_back({static_cast<std::int32_t>(std::lround(30 * std::cos(angle))),
                        static_cast<std::int32_t>(std::lround(30 * std::sin(angle))), 0});
        numbers.push_back(k + 1);
    }
    one.object(9, ring, {{.points = numbers, .texture = 6, .flags = 4}});
    one.fields->texture_base = 100;
    auto draw = one.draw();
    ASSERT_TRUE(rotate_object_points(draw).ok());
    // The face range and the fade are set by hand, because the stages that precede stage 4 in a
    // full drawing are not run here.
    one.fields->first_face = one.objects->first_face[9];
    one.fields->face_count = 1;
    one.fields->fading = 1;
    one.fields->fade_alpha = 100;
    // Marks all 20 slots with 7 beforehand, so that a slot the fade leaves alone can be told from
    // one it writes: slots 0 to 15 must then read 100 and slots 16 to 19 must still read 7.
    for (std::uint32_t k = 0; k < 20; ++k) one.clip.points->set_u8(entry_at(k) + at::second_alpha, 7);
    std::vector<FaceEntry> list;
    // The stages must run in this order with the same list, since it is the list that carries the
    // face from one stage to the next.
    for (std::uint32_t stage : {4u, 5u, 6u}) ASSERT_TRUE(draw_object_face(draw, list, stage).ok()) << stage;

    ASSERT_EQ(one.drawn.size(), 1u);
    const auto& polygon = one.drawn[0];
    ASSERT_EQ(polygon.second_alphas.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) EXPECT_EQ(polygon.second_alphas[k], k < 16 ? 100 : 7) << k;
    // A faded face differs from an opaque one in its pass, 3 where the opaque faces above have 4,
    // and in its layers, which are the other way round.
    EXPECT_EQ(polygon.draw_pass, 3u);
    EXPECT_EQ(polygon.layers, (std::array<std::uint8_t, 2>{0, 1}));
    // The texture is the base plus the face's own number, 100 + 6 = 106, with the top bit set.
    // Both layers of a faded face use it.
    EXPECT_EQ(polygon.face_texture, 0x80000000u | 106);
    EXPECT_EQ(polygon.second_texture, polygon.face_texture);
}

// A face's texture coordinates are the file's words in fixed point (24 fraction bits, 1 the whole
// texture): they reach the emission as floats, a cell of the texture where they name one; a faded
// face's second layer takes the same.
TEST_F(ObjectDrawTest, AFacesTextureCoordinatesAreItsFixedPointWordsAsFloats) {
    // Each word used here is zero or a power of two, so its float is exact and can be compared for
    // equality: 1 << 23 is 0.5, 1 << 22 is 0.25 and 1 << 21 is 0.125.
    constexpr std::int32_t whole = 1 << 24;
    const std::vector<std::array<std::int32_t, 2>> words{{0, 0}, {whole / 2, 0}, {whole, whole / 4}, {whole / 8, whole}};
    const std::vector<std::array<float, 2>> floats{{0, 0}, {0.5f, 0}, {1, 0.25f}, {0.125f, 1}};
    for (const bool faded : {false, true}) {
        SCOPED_TRACE(faded ? "faded" : "opaque");
        test::ObjectSceneBuilder one;
        one.object(9, square(0), {{.points = {1, 2, 3, 4}, .texture = 6, .flags = std::uint8_t(faded ? 4 : 0), .uvs = words}});
        auto draw = one.draw();
        ASSERT_TRUE(rotate_object_points(draw).ok());
        one.fields->first_face = one.objects->first_face[9];
        one.fields->face_count = 1;
        // A fade needs both the face's flag 4 and this field. The opaque pass of the loop clears
        // both of them.
        one.fields->fading = faded ? 1 : 0;
        one.fields->fade_alpha = 100;
        std::vector<FaceEntry> list;
        for (std::uint32_t stage : {4u, 5u, 6u}) ASSERT_TRUE(draw_object_face(draw, list, stage).ok()) << stage;
        ASSERT_EQ(one.drawn.size(), 1u);
        EXPECT_EQ(one.drawn[0].uv0, floats);
        if (faded) {
            for (std::size_t k = 0; k < floats.size(); ++k) EXPECT_EQ(one.drawn[0].uv1_u[k], floats[k][0]) << k;
        }
    }
}

TEST_F(ObjectDrawTest, StagesRefuseBadFaceCountsAndMissingFaces) {
    auto draw = b.draw();
    std::vector<FaceEntry> list;
    ASSERT_TRUE(start_object(draw).ok());
    // The two counts just outside the accepted range of 1 to 4,096.
    for (std::uint32_t count : {0u, 4097u}) {
        b.fields->face_count = count;
        EXPECT_EQ(list_object_face(draw, list).error().text, "an object of no faces, or of more than the list holds");
    }
    b.fields->face_count = 2;
    // Two different refusals: 0xC000 (49,152) is no place in the face table at all, whereas 100 is
    // a place in it that holds no face of this object.
    b.fields->first_face = 0xC000;
    EXPECT_EQ(list_object_face(draw, list).error().text, "a face's number past the table");
    b.fields->first_face = 100;
    EXPECT_EQ(list_object_face(draw, list).error().text, "a face that is not there");

    // A face of 65 vertices is refused when it is drawn.
    test::ObjectSceneBuilder big;
    // One vertex more than the 64 a polygon may have. The entry is handed straight to the drawing,
    // so the refusal comes from there and not from the listing.
    std::vector<std::int32_t> numbers(65, 0);
    big.object(1, square(0), {{.points = numbers}});
    auto big_draw = big.draw();
    big.fields->first_face = 0;
    EXPECT_EQ(draw_listed_faces(big_draw, {FaceEntry{0, 0, 0, opaque_light}}).error().text,
              "a face of no vertices or more than 64, or no records");
}

// The polygon path of one object face: slots 0..n-1 already named by object points whose records
// hold the screen places.
struct ObjectPolygonTest : ::testing::Test {
    test::ObjectSceneBuilder b;
    // Gives slot k the object point number -(k + 1): negative numbers name object points, while 0
    // and up name course points. The count of 100 keeps all those numbers in range, and the right
    // limit of 90 is what the corners' x values are chosen against.
    void polygon(const std::vector<std::array<float, 2>>& corners) {
        for (std::uint32_t k = 0; k < corners.size(); ++k) {
            b.clip.record(4097 + k, corners[k][0], corners[k][1]);
            b.clip.points->set_i32(entry_at(k) + at::point_number, -static_cast<std::int32_t>(k + 1));
        }
        b.scene_tables->object_point_count = 100;
        b.clip.work.vertex_count = static_cast<std::int32_t>(corners.size());
        b.scene_tables->screen_x_limit = 90.0f;
    }
};

TEST_F(ObjectPolygonTest, OnlyPolygonsPastTheLimitsOfMoreThanThreeVerticesAreFanned) {
    auto draw = b.draw();
    polygon({{10, 10}, {95, 10}, {50, 60}});
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    ASSERT_EQ(b.drawn.size(), 1u) << "a triangle is always whole";
    EXPECT_EQ(b.drawn[0].references, (std::vector<std::uint32_t>{4098, 4099, 4100}));

    b.drawn.clear();
    // The corner at x = 95 is past the limit of 90, so the four corners become the triangles 0, 1,
    // 2 and 0, 2, 3, both starting at the first corner.
    polygon({{10, 10}, {95, 10}, {80, 60}, {10, 60}});
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    ASSERT_EQ(b.drawn.size(), 2u);
    EXPECT_EQ(b.drawn[0].references, (std::vector<std::uint32_t>{4098, 4099, 4100}));
    EXPECT_EQ(b.drawn[1].references, (std::vector<std::uint32_t>{4098, 4100, 4101}));

    b.drawn.clear();
    polygon({{10, 10}, {80, 10}, {80, 60}, {10, 60}});
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    ASSERT_EQ(b.drawn.size(), 1u) << "inside the limits it is drawn whole";
    EXPECT_EQ(b.drawn[0].references.size(), 4u);

    b.drawn.clear();
    std::vector<std::array<float, 2>> ring;
    // The largest polygon accepted. Its rightmost corner is at x = 50 + 45 = 95, past the limit,
    // so it is fanned into 64 - 2 = 62 triangles that share corner 0.
    for (int k = 0; k < 64; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / 64.0;
        ring.push_back({static_cast<float>(50 + 45 * std::cos(angle)), static_cast<float>(50 + 45 * std::sin(angle))});
    }
    polygon(ring);
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    EXPECT_EQ(b.drawn.size(), 62u);
    for (const auto& t : b.drawn) EXPECT_EQ(t.references[0], 4098u);
}

TEST_F(ObjectPolygonTest, APolygonReachingBehindTheNearDepthIsCutThereBeforeTheScreenEdges) {
    auto draw = b.draw();
    // Two corners ahead, one behind the view as stage 3 leaves it: no screen place (0, 0).
    const auto behind = [&](std::uint32_t k, float depth) {
        scene::write_record(*b.clip.points, record_at(4096 + k), {static_cast<std::int32_t>(k), 0.0f, 10.0f, 10.0f, depth, 0.0f});
    };
    polygon({{20, 40}, {120, 40}, {0, 0}});  // the second past the right limit
    behind(2, -3000.0f);
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    ASSERT_EQ(b.drawn.size(), 1u);
    const auto& refs = b.drawn[0].references;
    EXPECT_EQ(std::count(refs.begin(), refs.end(), 4099u), 0) << "the corner behind is cut away";
    for (std::uint32_t reference : refs) {
        const PointRecord r = *reference_record(*b.clip.points, b.clip.work, reference);
        EXPECT_GE(r.depth, 4096.0f) << reference;
        // The middle of the screen and a reach of 50.01 allow x from 0 to 100, with a hundredth to
        // spare for rounding in the cut.
        EXPECT_NEAR(r.screen_x, 50.0f, 50.01f) << reference;
    }
    // A corner on the near depth counts as behind it; a polygon wholly behind draws nothing.
    b.drawn.clear();
    polygon({{20, 40}, {60, 40}, {0, 0}});
    behind(2, 4096.0f);
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    ASSERT_EQ(b.drawn.size(), 1u);
    // Cutting one corner off a triangle leaves four: the two that stay and one new corner on each
    // of the two edges that were crossed.
    EXPECT_EQ(b.drawn[0].references.size(), 4u);
    b.drawn.clear();
    polygon({{0, 0}, {0, 0}, {0, 0}});
    for (std::uint32_t k = 0; k < 3; ++k) behind(k, -100.0f * static_cast<float>(k + 1));
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::draw).ok());
    EXPECT_TRUE(b.drawn.empty());
}

TEST_F(ObjectPolygonTest, VertexCountsAndDepthModes) {
    auto draw = b.draw();
    for (std::int32_t count : {0, 65}) {
        b.clip.work.vertex_count = count;
        EXPECT_EQ(draw_object_polygon(draw, PolygonMode::draw).error().text, "a polygon of no vertices, or of more than 64");
    }
    // The vertex count is still 65 from the loop above. The depth modes draw no polygon, so they
    // do not look at it and only pass the switch on, in the order of the calls.
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::depth_writes_off).ok());
    ASSERT_TRUE(draw_object_polygon(draw, PolygonMode::depth_writes_on).ok());
    EXPECT_EQ(b.depth_writes, (std::vector<bool>{false, true}));
}

TEST_F(ObjectPolygonTest, PointRecordsWithoutTheirRecordsKeepTheCodesOfTheCounts) {
    auto draw = b.draw();
    b.scene_tables->object_point_count = 1;
    b.scene_tables->course_point_count = 10;
    EXPECT_EQ(*point_record(draw, 0), 1u) << "record 1 holds course point 0";
    EXPECT_EQ(point_record(draw, -1).error().code, object_point_code);
    // With the records gone, the answer shows which check comes first. Under a course count of 10,
    // number 74 is still refused for its range, while 73 passes the range check and fails only for
    // want of records.
    b.scene_tables->points_flag = 0;
    EXPECT_EQ(point_record(draw, 0).error().text, "no records for the points");
    EXPECT_EQ(point_record(draw, 74).error().code, course_point_code);
    EXPECT_EQ(point_record(draw, 73).error().text, "no records for the points");
}

TEST_F(ObjectPolygonTest, VertexLightByKind) {
    auto draw = b.draw();
    auto& f = *b.fields;
    b.light_table[9] = 0x00303030;
    b.light_table[12] = 0x00010101;
    f.object_light = 0x00F01020;
    f.light_index = 9;
    b.scene_tables->light_switch = 1;
    std::int32_t intensity = 0;
    // The step reads the local variable by reference, so each later assignment to it changes the
    // shading without the step being set again.
    draw.steps.normal_intensity = [&](const ObjectDraw&) { return intensity; };

    f.light_word = 0;
    EXPECT_EQ(*vertex_light(draw, 0), white);
    f.light_word = 1;
    // The object's light plus entry 9 of the table, by channel: F0 + 30 is held to FF, 10 + 30 =
    // 40, 20 + 30 = 50.
    EXPECT_EQ(*vertex_light(draw, 0), 0x00FF4050u);
    b.scene_tables->light_switch = 0;
    EXPECT_EQ(*vertex_light(draw, 0), white) << "the view's lights are off";
    b.scene_tables->light_switch = 1;
    // The first index past the table's last entry, 255. It has to be put back to 9 before the next
    // cases, which start from that entry.
    f.light_index = 256;
    EXPECT_EQ(vertex_light(draw, 0).error().text, "a place outside the light table");

    // Normal shading keeps the index within its range: the normal of object point 0 straight
    // along the object's light, at strength 40, moves index 9 to 49, held to 12.
    f.light_word = 4;
    f.light_index = 9;
    f.light_index_low = 0;
    f.light_index_high = 12;
    f.light_vector = {0.0f, 0.0f, 1.0f};
    f.light_strength = 40;
    scene::write_record(draw.points, record_at(4096), {0, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_EQ(*vertex_light(draw, 0), 0x00010101u);
    EXPECT_EQ(f.vertex_normal, (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
    f.light_strength = 0;
    EXPECT_EQ(*vertex_light(draw, 0), 0x00303030u) << "unlit: the entry at the light index";

    // Dark and lit shading: none leaves base plus add; full dark is one step short.
    f.light_word = 3;
    // The add goes onto the base before any shading: 20 + 10 gives the low channel 30 at intensity
    // 0.
    f.light_add = 0x00000010;
    b.scene_tables->dark_lit = {{{0, 0, 0}, {255, 255, 255}}};
    intensity = 0;
    EXPECT_EQ(*vertex_light(draw, 0), 0x00F01030u);
    // Held to 255, a channel moves 255/256 of the way to the lit colour. For 0xF0 that is 240 +
    // (15 * 255 >> 8) = 240 + 14 = 254, and for 0x10 it is 16 + 238 = 254.
    intensity = 400;
    EXPECT_EQ(*vertex_light(draw, 0), 0x00FEFEFEu) << "held to 255: one step short of the lit colour";
    // The shift rounds towards minus infinity: 240 * -255 >> 8 is -240 and not -239, so the
    // channel reaches 0 exactly.
    intensity = -255;
    EXPECT_EQ(*vertex_light(draw, 0), 0u) << "the shift rounds the dark side down onto the dark colour";
}

TEST_F(ObjectPolygonTest, FogTablesAndTheShineCache) {
    auto draw = b.draw();
    // One fog entry covers 8,192 of depth, so this vertex falls on entry 3. Only entry 2 is given
    // a level, which tells the two apart: 255 - 55 = 200 shows that entry 2 was read. A length of
    // 0 means no fog, hence 255.
    b.clip.vertex(0, 50, 50, 3 * 8192.0f);
    b.fog_levels[2] = 55;
    b.scene_tables->fog_length = 0;
    EXPECT_EQ(*record_fog(draw, 1), 255u);
    b.scene_tables->fog_length = 8;
    EXPECT_EQ(*record_fog(draw, 1), 255u - 0) << "depth 24,576 reads entry 3";
    b.scene_tables->fog_length = 3;
    EXPECT_EQ(*record_fog(draw, 1), 200u) << "past the length, the last entry";
    b.scene_tables->fog_length = 4097;
    EXPECT_EQ(record_fog(draw, 1).error().text, "a fog table longer than its room");

    int computed = 0;
    // Counts its calls and returns the point number in its answer, so the test can see both
    // whether the cache was used and whose result it gave back.
    draw.steps.reflection = [&](ObjectDraw& d) -> Result<std::array<std::int32_t, 2>> {
        ++computed;
        return std::array<std::int32_t, 2>{d.fields.shine_point, 7};
    };
    auto& f = *b.fields;
    f.shine_cache_on = true;
    f.shine_light_word = 0x405;
    f.shine_point = -3;
    ASSERT_TRUE(vertex_shine(draw).ok());
    ASSERT_TRUE(vertex_shine(draw).ok());
    EXPECT_EQ(computed, 1);
    f.shine_point = -4;  // the same entry, other keys: replaced
    ASSERT_TRUE(vertex_shine(draw).ok());
    EXPECT_EQ(computed, 2);
    EXPECT_EQ(f.shine_uv, (std::array<std::int32_t, 2>{-4, 7}));
    // With the cache off even the same point and light word are worked out again, so the count
    // rises to 3.
    f.shine_cache_on = false;
    ASSERT_TRUE(vertex_shine(draw).ok());
    EXPECT_EQ(computed, 3);
}

TEST_F(ObjectPolygonTest, AShinyVertexTakesItsSphereMapFromItsNormalAndPlace) {
    auto draw = b.draw();
    auto& f = *b.fields;
    // The normal (object point 1) faces the eye; the vertices (object points 2 and 3) lie to the
    // right and to the left of the view's middle, so their reflections lean the same ways.
    scene::write_record(draw.points, record_at(4096 + 1), {1, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f});
    // Seen from the eye, the two vertices lie in the directions (10, 0, 10) and (-10, 0, 10). A
    // normal of (0, 0, -1) turns only z round and keeps x, so the sign of x alone separates the
    // two results, 1 on the right and 0 on the left.
    scene::write_record(draw.points, record_at(4096 + 2), {2, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f});
    scene::write_record(draw.points, record_at(4096 + 3), {3, 0.0f, -10.0f, 0.0f, 10.0f, 0.0f});
    scene::write_record(draw.points, record_at(4096 + 4), {4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    f.shine_light_word = 0x30001;  // only the low half names the normal
    f.shine_point = -2;
    EXPECT_EQ(*vertex_reflection(draw), (std::array<std::int32_t, 2>{1, 0}));
    f.shine_point = -3;
    EXPECT_EQ(*vertex_reflection(draw), (std::array<std::int32_t, 2>{0, 0}));
    f.shine_point = -4;  // at the eye: no direction to reflect
    EXPECT_EQ(vertex_reflection(draw).error().text, "a vector of no length");
    b.scene_tables->points_flag = 0;
    // Goes back to a point that worked above, so that the missing records are the only possible
    // reason for the refusal.
    f.shine_point = -2;
    EXPECT_EQ(vertex_reflection(draw).error().text, "no records for the points");
}

}  // namespace
}  // namespace zelk::scene
