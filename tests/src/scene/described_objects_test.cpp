// Objects through the one entry: the cars' object numbers and texture bases, objects without
// faces, the race objects' filters, and described objects placed from their description.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/drawing/described_objects.hpp"
#include "scene/placement/object_placement.hpp"
#include "zelk/test/object_scene.hpp"

namespace zelk::scene {
namespace {

// Corners of a flat 20 by 20 square at z 0, listed in order around its edge, so four consecutive
// point numbers make one quad.
std::vector<std::array<std::int32_t, 3>> square() {
    return {{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}};
}

struct DescribedTest : ::testing::Test {
    test::ObjectSceneBuilder b;
    // Gives an object one quad over its own four points. A point takes 12 bytes, so the bytes
    // already stored give the next number: 60 bytes mean the new face uses points 5 to 8. With
    // nothing stored yet the numbering starts at 1, not 0.
    void with_faces(std::uint32_t object) {
        const auto first = static_cast<std::int32_t>(b.point_bytes.empty() ? 1 : b.point_bytes.size() / 12);
        b.object(object, square(), {{.points = {first, first + 1, first + 2, first + 3}}});
    }
};

TEST(DescribedObjects, CarsOwnTwentyObjectNumbersEach) {
    // Numbers from 80 up are shared out in runs of twenty: 99 is the last of car 0 and 100 the
    // first of car 1. For 219, (219 - 80) / 20 = 6, and 239 ends the run of car 7.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{80, 0}, {99, 0}, {100, 1}, {219, 6}, {239, 7}};
    for (auto [n, car] : cases) EXPECT_EQ(car_of_object(n), car) << n;
}

// No object here is given faces, so these draws also show that the texture base is set before a
// faceless object returns.
TEST_F(DescribedTest, TextureBasesOfCarModel33AndOfKind570) {
    auto draw = b.draw();
    b.scene_tables->race_objects = 1;
    // Object 100 belongs to car 1, so entry 1 of the models decides its base.
    b.scene_tables->car_models[1] = 33;
    b.fields->object_number = 100;
    ASSERT_TRUE(draw_object(draw, {}).ok());
    EXPECT_EQ(b.fields->texture_base, 264u);
    b.scene_tables->car_models[1] = 4;
    ASSERT_TRUE(draw_object(draw, {}).ok());
    EXPECT_EQ(b.fields->texture_base, 0u);
    // An empty model entry is refused, unlike model 4, which simply gets base 0.
    b.scene_tables->car_models[1].reset();
    const auto missing = draw_object(draw, {});
    EXPECT_EQ(missing.error().text, car_without_block);
    EXPECT_EQ(missing.error().code, object_drawing_code);

    // With the race objects off, the base follows the object's kind instead of a car's model. Kind
    // 570 gets the same 264 as model 33, and its neighbour 571 gets 0.
    b.scene_tables->race_objects = 0;
    b.fields->object_number = 5;
    b.kinds[5] = 570;
    ASSERT_TRUE(draw_object(draw, {}).ok());
    EXPECT_EQ(b.fields->texture_base, 264u);
    b.kinds[5] = 571;
    ASSERT_TRUE(draw_object(draw, {}).ok());
    EXPECT_EQ(b.fields->texture_base, 0u);

    // 256 is refused for its number alone, with the same code as a car without its block but its
    // own text.
    b.fields->object_number = 256;
    EXPECT_EQ(draw_object(draw, {}).error().code, object_drawing_code);
    EXPECT_EQ(draw_object(draw, {}).error().text, object_too_high);
}

TEST_F(DescribedTest, AnObjectWithoutFacesSucceedsBeforeAnyStage) {
    auto draw = b.draw();
    b.fields->object_number = 7;  // no faces
    b.fields->light_word = 5;     // stage 0 would make the object white
    // Mode 1 with an empty request is an error for an object that has faces, so success here
    // depends on the face check coming first.
    b.fields->object_mode = 1;
    ASSERT_TRUE(draw_object(draw, {}).ok()) << "not even the missing description is looked at";
    EXPECT_EQ(b.fields->object_light, 0u);
}

TEST_F(DescribedTest, LampObjectsFollowTheSwitchAndTheRaceVariant) {
    with_faces(61);
    with_faces(62);
    auto draw = b.draw();
    b.scene_tables->race_objects = 1;
    b.scene_tables->race_variant = 1;
    b.scene_tables->lamp_switch = 1;
    struct Case {
        std::uint32_t object, lamp_switch;
        std::uint8_t wide;
        std::size_t drawn;
    };
    // The second row is the one that draws. Each other row differs from it in a single value: the
    // object, the switch or the wide flag.
    const Case cases[] = {{62, 1, 0, 0}, {61, 1, 0, 1}, {61, 0, 0, 0}, {61, 1, 1, 0}};
    for (const Case& c : cases) {
        // The list grows with each draw, so it is emptied to count this case alone.
        b.drawn.clear();
        b.fields->object_number = c.object;
        b.scene_tables->lamp_switch = c.lamp_switch;
        b.scene_tables->wide = c.wide;
        ASSERT_TRUE(draw_object(draw, {}).ok());
        EXPECT_EQ(b.drawn.size(), c.drawn) << c.object << " " << c.lamp_switch << " " << int(c.wide);
        // This must hold for the filtered rows too: leaving early still puts the field back to 0.
        EXPECT_EQ(b.fields->drawing_object, 0);
    }
}

// Holds a complete 60-byte description of object 12, with a different value in nearly every field
// so that a mixed-up offset shows in the results. Tests change single bytes of it before drawing.
struct DescriptionTest : DescribedTest {
    std::array<std::uint8_t, 60> d{};
    void SetUp() override {
        with_faces(12);
        b.kinds[12] = 40;
        b.course_points({{0, 0, 0}, {1000, 2000, 3000}});
        b.scene_tables->course_point_count = 2;
        b.fields->object_mode = 1;
        b.fields->object_number = 12;  // the number the course lists: an object with faces
        d[1] = 12;
        // Anchor 1 picks the second course point and the three offsets are added to it: 1000 + 5,
        // 2000 - 6 and 3000 + 7 give the position 1005, 1994, 3007.
        const std::int32_t anchor = 1, dx = 5, dy = -6, dz = 7;
        std::memcpy(d.data() + 4, &anchor, 4);
        std::memcpy(d.data() + 48, &dx, 4);
        std::memcpy(d.data() + 52, &dy, 4);
        std::memcpy(d.data() + 56, &dz, 4);
        // Bytes 8, 12 and 16 are the turns in units of 256, so 1, 2 and 3 become 256, 512 and 768.
        d[8] = 1;
        d[12] = 2;
        d[16] = 3;
        d[20] = 4;
        d[21] = 90;
        d[22] = 50;
        d[23] = 9;
        d[37] = 4;  // variant 2
    }
};

TEST_F(DescriptionTest, APlacedObjectTakesItsPlaceTurnsAndLightFromTheDescription) {
    auto draw = b.draw();
    int placed = 0;
    // The checks sit inside the step because the centre is shown only during the draw and is
    // cleared by its end. The counter proves that the step ran, since otherwise its checks would
    // pass unseen.
    draw.steps.place_described_object = [&](ObjectDraw& o) -> Status {
        ++placed;
        EXPECT_EQ(o.fields.object_class, 2u);
        EXPECT_EQ(o.fields.centre_shown, 1);
        return ok();
    };
    { const auto st = draw_object(draw, {1, 0, d}); ASSERT_TRUE(st.ok()) << st.error().text; }
    EXPECT_EQ(placed, 1);
    const ObjectFields& f = *b.fields;
    EXPECT_EQ(f.object_number, 12u);
    EXPECT_EQ(f.object_position, (std::array<std::int32_t, 3>{1005, 1994, 3007}));
    EXPECT_EQ(f.object_turns, (std::array<std::uint32_t, 3>{256, 512, 768}));
    EXPECT_EQ(f.object_spin, (std::array<std::uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(f.light_index_low, 4u);
    EXPECT_EQ(f.light_index_high, 90u);
    EXPECT_EQ(f.light_index, 50u);
    EXPECT_EQ(f.light_strength, 9u);
    EXPECT_EQ(f.light_word, 2);
    EXPECT_EQ(f.centre_shown, 0) << "cleared once drawn";
    EXPECT_EQ(f.centre_point, 1u);
    EXPECT_EQ(f.object_variant, 0u);
    EXPECT_EQ(f.object_mode, 1u);
    EXPECT_EQ(b.drawn.size(), 1u) << "drawn as a plain object";

    // Object 12 has kind 40, and kind rows are 128 bytes each from 0x4000, so this sets byte 31 of
    // that kind's row. The light word then changes from 2 to 1.
    b.kind_records[0x4000 + 40 * 128 + 31] = 1;
    b.fields->object_number = 12;
    d[17] = 1;
    // Bytes 18, 19 and 9, in that order, give the three spins, again times 256: 4, 5 and 6 become
    // 1024, 1280 and 1536.
    d[18] = 4;
    d[19] = 5;
    d[9] = 6;
    ASSERT_TRUE(draw_object(draw, {1, 0, d}).ok());
    EXPECT_EQ(b.fields->light_word, 1) << "the kind's light kind 1 flag";
    EXPECT_EQ(b.fields->object_spin, (std::array<std::uint32_t, 3>{1024, 1280, 1536}));
}

TEST_F(DescriptionTest, LampsSixtyOneAndSixtyTwoAreLitByTheirListedBytesOnly) {
    with_faces(61);
    b.kinds[61] = 41;
    auto draw = b.draw();
    d[1] = 61;
    // The 90 never reaches the result for this lamp: the high light index becomes 128 when lit and
    // 255 when not.
    d[21] = 90;
    // The bytes 40..43, 25..27 and 32 light the lamp; byte 33 and the light range's own bytes do not.
    const std::pair<std::size_t, std::uint32_t> cases[] = {{40, 128}, {43, 128}, {25, 128}, {27, 128},
                                                           {32, 128}, {33, 255}, {24, 255}};
    for (auto [byte, high] : cases) {
        // A fresh copy for each case keeps the byte set by one case from lighting the next.
        std::array<std::uint8_t, 60> lit = d;
        lit[byte] = 7;
        b.fields->object_number = 61;
        ASSERT_TRUE(draw_object(draw, {1, 0, lit}).ok()) << byte;
        EXPECT_EQ(b.fields->light_index_high, high) << byte;
    }
}

TEST_F(DescriptionTest, TheCellsComeFromAKindRowOrAWholeDescription) {
    auto draw = b.draw();
    // A description read from kind row 3 of the texture infos block places the object as the
    // same bytes given directly do.
    std::memcpy(b.kind_records.data() + 0x4000 + 3 * 128, d.data(), d.size());
    // A first value of 0 reads the description from the row given second; the other tests pass 1
    // and hand over the bytes themselves.
    ASSERT_TRUE(draw_object(draw, {0, 3, {}}).ok());
    EXPECT_EQ(b.fields->object_position, (std::array<std::int32_t, 3>{1005, 1994, 3007}));

    // A description shorter than its 60 bytes is placed from none of them.
    b.fields->object_number = 12;
    // Cleared because the draw above left a position here; zeros afterwards then prove that the
    // refused draw wrote none.
    b.fields->object_position = {};
    // 56 bytes hold everything but the last offset, so even a description lacking one field must
    // be refused before the position is touched.
    const auto cut = draw_object(draw, {1, 0, std::span<const std::uint8_t>(d).first(56)});
    EXPECT_EQ(cut.error().text, described_past_cells);
    EXPECT_EQ(b.fields->object_position, (std::array<std::int32_t, 3>{}));
    b.fields->object_number = 12;
    EXPECT_EQ(draw_object(draw, {1, 0, std::span<const std::uint8_t>(d).first(7)}).error().text,
              described_past_cells)
        << "not even the head's eight bytes";
}

TEST_F(DescriptionTest, ObjectsThatAreNotPlacedDrawNothing) {
    auto draw = b.draw();
    // The field still says 12, which has faces, so the draw gets as far as the description and
    // finds object 101 there.
    d[1] = 101;
    b.fields->centre_shown = 1;
    ASSERT_TRUE(draw_object(draw, {1, 0, d}).ok());
    EXPECT_EQ(b.fields->centre_shown, 0) << "no centre is left";
    EXPECT_TRUE(b.drawn.empty());

    // Object 63 under the wide flag keeps only its centre point.
    with_faces(63);
    d[1] = 63;
    b.scene_tables->wide = 1;
    // Back to a number with faces; without them the draw would succeed early and never reach the
    // wide flag's rule.
    b.fields->object_number = 12;
    ASSERT_TRUE(draw_object(draw, {1, 0, d}).ok());
    EXPECT_EQ(b.fields->centre_shown, 0);
    EXPECT_EQ(b.fields->centre_point, 1u);
    EXPECT_TRUE(b.drawn.empty());

    // Faces matter here as well: a faceless object would return success instead of this refusal.
    b.fields->object_number = 12;
    const auto none = draw_object(draw, {});
    EXPECT_EQ(none.error().text, described_without_description);
    EXPECT_EQ(none.error().code, 0u);
}

TEST_F(DescriptionTest, ACarsDescribedObjectNeedsItsCar) {
    with_faces(80);
    auto draw = b.draw();
    b.scene_tables->race_objects = 1;
    // Car 0 owns object 80 and has its model, so the refusal below does not come from an empty
    // model entry.
    b.scene_tables->car_models[0] = 1;
    b.fields->object_number = 80;
    d[1] = 80;
    const auto refused = draw_object(draw, {1, 0, d});
    EXPECT_EQ(refused.error().text, car_without_block);
    EXPECT_EQ(refused.error().code, 0u) << "the described object's refusal has no code";
    // With this word in the first special place, the same draw throws instead of returning an
    // error.
    b.scene_tables->special_places[0] = 0xCB000009u;
    b.fields->object_number = 80;
    EXPECT_THROW((void)draw_object(draw, {1, 0, d}), Panic);
}

}  // namespace
}  // namespace zelk::scene
