// The first stages of an object's drawing: its light from headlights and level lamps, a moving
// object's step and blend, the distance fade and swap, and the points and normals turned into
// their records.
#include <gtest/gtest.h>

#include <cstring>

#include "zelk/test/object_scene.hpp"
#include "zelk/test/point_record_bits.hpp"

namespace zelk::scene {
namespace {

namespace at = layout;

// Object 3, a single point at the origin, has kind 12 here. The cars' inverse matrices are the
// identity, so an object's position relative to a car equals its scene position. The tables see
// the `cars` and `lamps` vectors themselves, so a test can change an element after SetUp and the
// next call reads it.
struct ObjectStagesTest : ::testing::Test {
    test::ObjectSceneBuilder b;
    std::vector<LampCar> cars = std::vector<LampCar>(8);
    std::vector<LevelLamp> lamps = std::vector<LevelLamp>(16);
    void SetUp() override {
        b.object(3, {{0, 0, 0}}, {});
        b.kinds[3] = 12;
        b.course_points({{0, 0, 0}});
        for (auto& car : cars) car.inverse_matrix.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        b.scene_tables->car_snapshots = cars;
        b.scene_tables->lamps = lamps;
        // The two filled entries sit at 768 plus the light's high byte: light 508 (0x1FC) reads
        // entry 1, and the cap 0xFF00 reads entry 255.
        b.light_table[768 + 1] = 0x00010203;
        b.light_table[768 + 255] = 0x00A0B0C0;
    }
    // A lamp at scene point k (added to the course's points at (x, 0, 0)).
    std::vector<std::array<std::int32_t, 3>> points{{0, 0, 0}};
    // The points begin with one at the origin, so the first lamp added stands on point 1. All
    // points are handed over again after each push, and the lamp count only grows, so a test may
    // fill the lamps in any order.
    void lamp(std::uint32_t k, std::int32_t x, std::uint32_t strength, std::uint32_t colour) {
        points.push_back({x, 0, 0});
        b.course_points(points);
        lamps[k] = {static_cast<std::uint32_t>(points.size() - 1), strength, colour, 0};
        b.scene_tables->lamp_count = std::max(b.scene_tables->lamp_count, k + 1);
    }
    // Kind records are 128 bytes each and start at byte 0x4000; `offset` counts within one record.
    void kind_byte(std::uint32_t kind, std::uint32_t offset, std::uint8_t value) {
        b.kind_records[0x4000 + kind * 128 + offset] = value;
    }
};

// The lamp stands right at the object with a high strength, so any look at the lamps would show in
// the colour. Kind 0 also ignores the base light and gives 0; kind 5 gives white.
TEST_F(ObjectStagesTest, LightKindsZeroAndFiveLookAtNoLamp) {
    auto draw = b.draw();
    lamp(0, 0, 0x10000, 0x00FFFFFF);
    b.fields->base_light = 0x00101010;
    b.fields->light_word = 0;
    ASSERT_TRUE(add_point_lights(draw).ok());
    EXPECT_EQ(b.fields->object_light, 0u);
    b.fields->light_word = 5;
    ASSERT_TRUE(add_point_lights(draw).ok());
    EXPECT_EQ(b.fields->object_light, white);
}

TEST_F(ObjectStagesTest, HeadlightsLightByTheBeamAndTheHeight) {
    auto draw = b.draw();
    cars[0].lights_on = 1;
    b.fields->light_word = 1;
    b.fields->light_strength = 9;
    b.fields->base_light = 0x00100000;
    struct Case {
        std::int32_t z;
        std::uint32_t strength, colour;
    };
    // The table's colour is added to the base light: 0x00100000 + 0x00010203 = 0x00110203.
    // Strength 200 would give 200 * 508 = 101,600, over the cap of 65,280. Without a beam the base
    // light is left alone.
    const Case cases[] = {
        {0x200000, 1, 0x00110203},    // n = 0: beam 510, light 508 -> entry 1
        {0x200000, 200, 0x00B0B0C0},  // capped at 0xFF00 -> entry 255
        {0x400000, 200, 0x00100000},  // n = 1024: no beam
    };
    for (const Case& c : cases) {
        cars[0].headlight_strength = c.strength;
        b.fields->object_position = {0, 0, c.z};
        ASSERT_TRUE(add_point_lights(draw).ok());
        EXPECT_EQ(b.fields->object_light, c.colour) << c.z << " " << c.strength;
        EXPECT_EQ(b.fields->car_relative, (std::array<std::int32_t, 3>{0, 0, c.z}));
    }
    EXPECT_EQ(b.fields->light_strength, 0u) << "light kind 1 loses its strength";

    // The own car of light kind 3 does not light the object.
    b.fields->light_word = 3;
    // Car 0 is the only one with its lights on, and the second case above lit an object at this
    // same place. Leaving it out therefore leaves just the base light.
    b.fields->own_car = 0;
    b.fields->object_position = {0, 0, 0x200000};
    ASSERT_TRUE(add_point_lights(draw).ok());
    EXPECT_EQ(b.fields->object_light, 0x00100000u);
    EXPECT_EQ(b.fields->skip_own_car, 0);

    // With the snapshots marked as covered, the same call is refused instead of reading a car.
    b.scene_tables->snapshots_covered = true;
    b.fields->light_word = 1;
    EXPECT_EQ(add_point_lights(draw).error().text, "a car's snapshot read outside the race's drawing");
}

TEST_F(ObjectStagesTest, LevelLampsFadeWithTheirDistanceAndStopAt255) {
    auto draw = b.draw();
    b.fields->light_word = 2;
    // D is 242 times the whole distance here, as the lamp lies along one axis. 8665 * 242 ends 222
    // short of 0x200000 (2,097,152), while 8666 * 242 = 2,097,172 is just past it. Each channel is
    // then scaled by share / 256, rounded down: 255 * 111 / 256 = 110 (0x6E), 128 gives 55 (0x37)
    // and 64 gives 27 (0x1B).
    lamp(0, 8665 * 256, 0x10000, 0x00FF8040);  // D = 2,096,930: share 111
    lamp(1, 8666 * 256, 0x10000, 0x00FFFFFF);  // D past 0x200000: nothing
    lamp(2, 0, 0, 0x00FFFFFF);                 // strength 0: passed over
    ASSERT_TRUE(add_point_lights(draw).ok());
    EXPECT_EQ(b.fields->lamp_light, 0x006E371Bu);
    EXPECT_EQ(b.fields->last_lamp_colour, 0x00FFFFFFu) << "the far lamp is still switched on";

    // Point 0 is the origin, where the object is. One lamp's red is 255 * 255 / 256 = 254, so two
    // lamps would make 508 and run into the next channel without the stop at 255.
    lamps[1] = lamps[0] = {0, 510, 0x80FF0000, 0};  // at the object, share 255 each
    ASSERT_TRUE(add_point_lights(draw).ok());
    EXPECT_EQ(b.fields->lamp_light, 0x00FF0000u) << "254 + 254 stops at 255; the top channel is dropped";

    // The count is one more than the list's 16 entries. Assigning 16 elements again reuses the
    // vector's storage, so the tables still look at these lamps. A count of 257 meets a different
    // limit and so gives a different text.
    b.scene_tables->lamp_count = 17;
    lamps.assign(16, {0, 1, 0, 0});
    EXPECT_EQ(add_point_lights(draw).error().text, "more lamps than the 16 of the level");
    b.scene_tables->lamp_count = 257;
    EXPECT_EQ(add_point_lights(draw).error().text, "more lamps than the list holds, or no points");
}

// The largest magnitude weighs 242, the middle one 96 and the smallest 75, whichever axis each
// comes from. Here -769 >> 8 is -4, where a division would give -3, and the sum is 2420 + 480 +
// 300 = 3200.
TEST(DistanceEstimate, WeighsTheOrderedMagnitudesOfTheWholeParts) {
    const auto e = distance_estimate({-3 * 256 - 1, 10 * 256 + 255, 5 * 256});
    // |-3.004| has the whole part -4 (arithmetic shift): magnitudes 10, 5, 4.
    EXPECT_EQ(e.estimate, 242u * 10 + 96 * 5 + 75 * 4);
    // `mid` and `min` hold the weighted terms, not the bare magnitudes.
    EXPECT_EQ(e.mid, 96u * 5);
    EXPECT_EQ(e.min, 75u * 4);
}

// The object's motion state is four words at byte 48 of its 64-byte face record, here record 2:
// the time of the last step, the time spent in the phase, the phase's length and the phase. Byte
// 32 of the kind record gives the motion kind.
struct MovingObjectTest : ObjectStagesTest {
    std::uint32_t random = 0x12345678;
    int waits = 0;
    std::vector<std::uint8_t> faces = std::vector<std::uint8_t>(4 * 64, 0);
    void SetUp() override {
        ObjectStagesTest::SetUp();
        kind_byte(12, 32, 4);
        b.fields->object_record = 2;
        b.scene_tables->random_word = &random;
    }
    void state(std::array<std::uint32_t, 4> words) {
        std::memcpy(faces.data() + 2 * 64 + 48, words.data(), 16);
        b.course_faces(faces);
    }
    // Reads the course's table and not `faces`, because start_object writes the new state there.
    std::array<std::uint32_t, 4> state() const {
        const auto bytes = *shared_table::read_bytes(b.course->faces, 2 * 64 + 48, 16);
        std::array<std::uint32_t, 4> words{};
        std::memcpy(words.data(), bytes->data(), 16);
        return words;
    }
};

// 1000 time units have passed since the last step, but only 100 are added, so the blend is 100 /
// 400 = 0.25. The time word still jumps to 2000, so the rest of the pause is dropped and not
// caught up later.
TEST_F(MovingObjectTest, APauseMovesTheObjectOnByAtMost100) {
    auto draw = b.draw();
    draw.steps.wait_for_turn = [&] { ++waits; };
    state({1000, 0, 400, 1});
    b.scene_tables->frame_time = 2000;
    ASSERT_TRUE(start_object(draw).ok());
    EXPECT_EQ(b.fields->motion_kind, 4);
    EXPECT_EQ(b.fields->moving_stride, 12u);
    EXPECT_EQ(b.fields->moving_blend, 0.25f);
    EXPECT_EQ(state(), (std::array<std::uint32_t, 4>{2000, 100, 400, 1}));
    EXPECT_EQ(waits, 0) << "no random step, no wait";
    EXPECT_EQ(random, 0x12345678u);
}

// 350 + 100 = 450 passes the length 400, and the 50 left over start phase 2. Only such a change
// draws a random number, and the wait for the turn comes with it.
TEST_F(MovingObjectTest, APassedPhaseWaitsItsTurnAndDrawsTheNextLength) {
    auto draw = b.draw();
    draw.steps.wait_for_turn = [&] { ++waits; };
    state({1900, 350, 400, 1});
    b.scene_tables->frame_time = 2000;
    ASSERT_TRUE(start_object(draw).ok());
    const std::uint32_t v = 0x12345678;
    // One step of a 32-bit shift register: bits 0, 1, 2 and 22 are combined into the new top bit.
    // They are all 0 in this word, so the next one is 0x091A2B3C and the length 200 + 14 = 214.
    // Any length drawn lies from 200 to 599.
    const std::uint32_t next = (((v ^ (v >> 1) ^ (v >> 2) ^ (v >> 22)) & 1) << 31) | (v >> 1);
    EXPECT_EQ(random, next);
    EXPECT_EQ(waits, 1);
    const auto length = 200 + static_cast<std::uint32_t>((std::uint64_t{next} * 400) >> 32);
    EXPECT_EQ(state(), (std::array<std::uint32_t, 4>{2000, 50, length, 2}));
    EXPECT_EQ(b.fields->moving_blend, 1.0f) << "phase 2";
}

TEST_F(MovingObjectTest, MovingPointsAreBlendedTowardsTheirSecondSet) {
    // Object 5's points serve as object 4's second set. They are found by the stride of 2 points *
    // 12 bytes = 24, so object 5 has to be added directly after object 4.
    b.object(4, {{0, 0, 0}, {10, 0, 0}}, {});
    b.object(5, {{100, 0, 0}, {110, -40, 0}}, {});
    b.fields->object_number = 4;
    b.kinds[4] = 12;
    auto draw = b.draw();
    // The last step's time equals the frame time, so nothing is added and the blend stays 100 /
    // 400. Point 0 moves to 0 + 0.25 * 100 = 25, and point 1 to 35 and -10.
    state({1000, 100, 400, 1});
    b.scene_tables->frame_time = 1000;
    ASSERT_TRUE(start_object(draw).ok());
    ASSERT_EQ(b.fields->moving_stride, 24u);
    ASSERT_TRUE(rotate_object_points(draw).ok());
    const std::uint32_t first = b.objects->first_point[4];
    // A point's record lies at slot 4096 plus its number among all points, and the number itself
    // is the record's key.
    const PointRecord r0 = read_record(*b.clip.points, record_at(4096 + first));
    const PointRecord r1 = read_record(*b.clip.points, record_at(4096 + first + 1));
    EXPECT_EQ(r0.rotated_x, 25.0f);
    EXPECT_EQ(r1.rotated_x, 35.0f);
    EXPECT_EQ(r1.rotated_y, -10.0f);
    EXPECT_EQ(r0.depth, 5000.0f);
    EXPECT_EQ(r0.screen_x, 75.0f);
    EXPECT_EQ(r0.key, static_cast<std::int32_t>(first));
}

TEST_F(ObjectStagesTest, NormalsTurnWithoutTheTranslation) {
    b.object(6, {{0, 0, 0}}, {}, {{0.0f, 0.0f, 1.0f}});
    b.fields->object_number = 6;
    auto draw = b.draw();
    ASSERT_TRUE(rotate_object_points(draw).ok());
    // An object's normals follow its points in the same numbering, so with one point the normal is
    // the next number. Its depth stays 1, whereas a point at the origin comes out at 5000 in the
    // blend test.
    const std::uint32_t normal = b.objects->first_point[6] + 1;
    const PointRecord r = read_record(*b.clip.points, record_at(4096 + normal));
    EXPECT_EQ(r.depth, 1.0f);
    EXPECT_EQ(r.key, static_cast<std::int32_t>(normal));
    EXPECT_TRUE(slot_filled(*b.clip.points, 4096 + normal));

    b.objects->point_count[6] = 0;
    EXPECT_EQ(rotate_object_points(draw).error().text, "an object of normals and no points");
    b.objects->point_count[6] = 1;
    b.scene_tables->points_base = 0;
    EXPECT_EQ(rotate_object_points(draw).error().text, "no points' table or no records");
    b.fields->object_number = 255;
    EXPECT_EQ(start_object(draw).error().text, "an object's number past the tables");
}

TEST_F(ObjectStagesTest, FarObjectsFadeOutAndSwapForAnotherObject) {
    kind_byte(12, 34, 2);  // fade distance 2: 131,072 units
    kind_byte(12, 29, 12); // swap for the first object of kind 12
    // SetUp made object 3 kind 12, and the search for the first object of that kind would stop
    // there before reaching 9.
    b.kinds[3] = 40;       // object 3 itself shows kind 40 ...
    b.kinds[9] = 12;
    b.kinds[2] = 40;
    b.fields->object_number = 9;
    auto draw = b.draw();
    float depth = 0;
    // Stands in for the projection and writes the depth the loop has just set, which it captures
    // by reference. The key is the point's number, and 7 is the x expected in centre_x.
    draw.steps.project_course_point = [&](memory::PointRecordTable& t, std::uint32_t slot, std::uint32_t w) -> Status {
        write_record(t, record_at(slot), {static_cast<std::int32_t>(w), 0, 7.0f, 0, depth, 0});
        return ok();
    };
    b.fields->centre_shown = 1;
    struct Case {
        float depth;
        std::uint8_t fading;
        std::uint32_t alpha;
    };
    // Alpha falls by 1 for each 4096 units past the fade distance: 4096 gives 255, 0x100000 gives
    // 256 steps and so 0, and anything farther stays at 0. Exactly at the distance the object
    // isn't fading yet.
    const Case cases[] = {{131072.0f, 0, 256}, {131072.0f + 0x1000, 1, 255}, {131072.0f + 0x100000, 1, 0},
                          {131072.0f + 0x200000, 1, 0}};
    std::uint32_t centre = 100;
    for (const Case& c : cases) {
        depth = c.depth;
        // fade_object writes the swapped number back into this field, so it's set again for each
        // case.
        b.fields->object_number = 9;
        b.fields->centre_point = centre++;  // a new point each time, so it is projected
        ASSERT_TRUE(fade_object(draw).ok());
        EXPECT_EQ(b.fields->fading, c.fading) << c.depth;
        EXPECT_EQ(b.fields->fade_alpha, c.alpha) << c.depth;
        EXPECT_EQ(b.fields->centre_depth, static_cast<std::int32_t>(c.depth));
        EXPECT_EQ(b.fields->centre_x, 7);
        EXPECT_EQ(b.fields->object_number, 9u) << "object 9 is the first of kind 12";
    }
    // In the loop the swap found object 9 itself. Object 5 now comes first among kind 12, so the
    // number changes.
    b.kinds[5] = 12;
    b.fields->object_number = 9;
    b.fields->centre_point = centre++;
    ASSERT_TRUE(fade_object(draw).ok());
    EXPECT_EQ(b.fields->object_number, 5u);
}

}  // namespace
}  // namespace zelk::scene
