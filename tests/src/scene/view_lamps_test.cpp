// A view's light: headlights chosen by mode, lamps filed from lit faces, and the colour of a place.
#include <gtest/gtest.h>

#include <memory>

#include "race/frame_draw/view_lamps.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::race::frame_draw {
namespace {

// With these axes a car looks along z and a place's car-space position is its plain offset from
// the car, so the tests can write places directly.
x87::Matrix4 lamps_identity() {
    x87::Matrix4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

// Holds the scene, lamp plan and place that the tests pass to light_place, plan_view_lamps and
// add_lit_face_lamps. The ramp maps entry a to the colour a, so a headlight's result reads back as
// its brightness entry. Points are looked up when asked for, so a test may fill them after SetUp;
// an index past the end is an error.
struct LightTest : ::testing::Test {
    LightScene scene;
    LampWork lamps;
    LitPlace place;
    std::vector<std::array<std::int32_t, 3>> points;
    void SetUp() override {
        for (std::uint32_t a = 0; a < 256; ++a) scene.ramp[a] = a;  // the ramp's entry a has blue a
        scene.range = 1.0f / 1024.0f;
        scene.scene_point = [this](std::uint32_t p) -> Result<std::array<std::int32_t, 3>> {
            if (p >= points.size()) return Error::bad_input("a read outside the scene points");
            return points[p];
        };
        // light_place refuses a plan that is not marked planned; setting the mark here lets tests
        // fill in headlights and lamps by hand.
        lamps.planned = true;
    }
    // Car 0 at the origin looking along z, its headlight of strength s.
    void headlight(std::int32_t strength) {
        scene.cars[0] = LightCar{{0, 0, 0}, lamps_identity(), 1};
        lamps.headlights[0] = {0, strength};
        lamps.headlight_count = 1;
    }
    std::uint32_t lit(std::array<std::int32_t, 3> at) {
        place.position = at;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(light_place(scene, lamps, place).ok());
        return place.colour;
    }
};

TEST_F(LightTest, HeadlightsFadeWithDistanceAndHeight) {
    headlight(129);
    EXPECT_EQ(lit({0, 0, 0x200000}), 255u) << "0x200000 ahead at its height: the brightest entry";
    EXPECT_EQ(place.car_space, (std::array<std::int32_t, 3>{0, 0, 0x200000}));
    // One step of strength crosses a rounding edge. 129 gives (2 * 129 * 255) >> 8 = 256, then
    // (256 * 255) >> 8 = 255; 128 gives 255, then 254.
    lamps.headlights[0].strength = 128;
    EXPECT_EQ(lit({0, 0, 0x200000}), 254u);
    scene.range = 1.0f;
    EXPECT_EQ(lit({0, 0, 0}), 0u) << "at the car itself e is 0x200000 squared: no light";
    scene.range = 1.0f / 1024.0f;
    lamps.headlights[0].strength = 255;
    struct Case {
        std::int32_t height;
        std::uint32_t u;
    };
    // u loses one for each 4096 of height, up or down alike. At strength 255 the sum is doubled
    // past the ramp and capped: u = 254 gives 506, then 504, so entry 255. u = 1 gives 1, then 255
    // >> 8 = 0.
    for (const Case& c : {Case{4096, 255}, Case{-4096, 255}, Case{8192, 254}, Case{0xFF000, 1}, Case{0xFF001, 0}}) {
        // a = ((510 u) >> 8) 255 >> 8
        const std::uint32_t expected = std::min<std::uint32_t>(255, ((((510 * c.u) >> 8) * 255) >> 8));
        EXPECT_EQ(lit({0, c.height, 0x200000}), expected) << c.height;
    }
}

TEST_F(LightTest, LampsLightByTheirDistanceAndStrength) {
    points = {{1000, 0, 1000}};
    lamps.lamp_count = 2;
    lamps.lamps[0] = {0, 16, 0x00FF8000};
    lamps.lamps[1] = {0, 0, 0x123456};  // strength 0: adds nothing, not the last lamp tested
    // At the lamp's own point each channel is scaled by 255 / 256 and rounded down: 0xFF becomes
    // 0xFE and 0x80 becomes 0x7F, so the colour is 0xFE7F00. The lamp_colour checked next stays
    // unscaled.
    EXPECT_EQ(lit({1000, 0, 1000}), (((0xFFu * 255) >> 8) << 16) | (((0x80u * 255) >> 8) << 8));
    EXPECT_EQ(place.lamp_colour, 0x00FF8000u);
    // Far away in one axis: w = ((0x200000 - 242 hi) t) >> 17 is 0 past 0x200000 / 242 steps of 256.
    EXPECT_EQ(lit({1000 + 256 * 8666, 0, 1000}), 0u);
    lamps.lamp_count = 17;
    place.position = {};
    EXPECT_EQ(light_place(scene, lamps, place).error().text, more_than_16_lamps);
    lamps.lamp_count = 0;
    lamps.planned = false;
    EXPECT_EQ(light_place(scene, lamps, place).error().text, lit_before_planned);
}

TEST_F(LightTest, HeadlightCarsByMode) {
    for (std::uint32_t c = 0; c < 8; ++c) scene.cars[c] = LightCar{{}, lamps_identity(), 1};
    scene.cars[2]->lights_on = 0;
    HeadlightRace race;
    race.race_cars = 4;
    // The handles only have to be nonzero here; a zero one is refused as a null car block, as
    // checked at the end.
    for (std::uint32_t c = 0; c < 8; ++c) race.handles[c] = 0xCB000000u | c;
    race.player_cars = {3, 0};
    // A strength of 10 + c shows which car a headlight was planned from.
    race.headlight_strength = [](std::uint32_t c) -> Result<std::int32_t> { return static_cast<std::int32_t>(10 + c); };
    const auto cars = [&]() {
        std::vector<std::int32_t> out;
        // Reads no further than headlight_count. The plan is shared by all the cases without a
        // reset, so the empty second case also shows that planning starts its count afresh.
        for (std::uint64_t k = 0; k < lamps.headlight_count; ++k) out.push_back(lamps.headlights[k].car);
        return out;
    };
    struct Case {
        const char* name;
        bool lights_flag;
        std::uint32_t lights_car, replay_mask, player_count, all_cars, game_mode;
        std::vector<std::int32_t> cars;
    };
    const Case cases[] = {
        {"one player: every car a candidate, car 2's lights are off", false, 0, 0, 1, 1, 1, {0, 1, 3}},
        {"two players, game mode 1: only the viewed car", false, 0, 0, 2, 0, 1, {}},
        {"two players, game mode 0", false, 0, 0, 2, 0, 0, {0, 1}},
        {"two players, game mode 1, every car tested", false, 0, 0, 2, 1, 1, {3}},
        {"the lights record's car", true, 1, 0, 2, 0, 1, {1}},
        {"a replay of cars 1 and 3", false, 0, 0b1010, 2, 0, 1, {3}},
        {"a replay of car 1 alone", false, 0, 0b0010, 2, 0, 1, {1}},
    };
    for (const Case& c : cases) {
        race.lights_flag = c.lights_flag;
        race.lights_car = c.lights_car;
        race.replay_mask = c.replay_mask;
        race.player_count = c.player_count;
        race.all_cars = c.all_cars;
        race.game_mode = c.game_mode;
        ASSERT_TRUE(plan_view_lamps(race, scene, lamps, place).ok()) << c.name;
        EXPECT_EQ(cars(), c.cars) << c.name;
    }
    // The last case planned car 1 alone, hence 10 + 1.
    EXPECT_EQ(lamps.headlights[0].strength, 11);
    // Bit 8 names a ninth car, but the cars are numbered 0 to 7. Each refusal below first undoes
    // the bad input before it, so that only one thing is wrong at a time.
    race.replay_mask = 256;
    EXPECT_EQ(plan_view_lamps(race, scene, lamps, place).error().text, replay_players_past);
    race.replay_mask = 0;
    race.handles[1] = 0;
    EXPECT_EQ(plan_view_lamps(race, scene, lamps, place).error().text, null_car_block);
    race.handles[1] = 0xCB000001u;
    race.race_cars = 9;
    EXPECT_EQ(plan_view_lamps(race, scene, lamps, place).error().text, no_race_cars);
}

TEST_F(LightTest, LitFacesFileSixteenLampsAtMost) {
    auto session = session::build_session();
    test::CourseTablesBuilder course;
    std::vector<std::uint32_t> lit;
    for (std::int32_t n = 0; n < 21; ++n) {
        // Points 1024 apart in z get neighbouring depth keys, because a key drops the low ten
        // bits.
        points.push_back({0, 0, 5000 + 1024 * n});
        const std::uint32_t face = course.add_face({static_cast<std::uint32_t>(n), 0, 0, 0});
        // Byte 1 decides whether a face is a lamp and byte 17 gives its strength, here the face's
        // own number.
        course.face(face).set_u8(1, n == 0 ? 0x3A : lamp_slot_byte).set_u8(17, static_cast<std::uint8_t>(n));
        lit.push_back(face);
    }
    course.load(*session);
    auto slot = std::make_unique<PlainSlot>();
    std::uint32_t key = 0;
    ASSERT_TRUE(add_lit_face_lamps(session->course.faces, lit, scene, lamps_identity(), lamps, *slot, key).ok());
    EXPECT_EQ(lamps.lamp_count, 16) << "twenty lamp faces file sixteen lamps";
    EXPECT_EQ(lamps.lamps[0].point, 1u) << "face 0 is no lamp";
    // Face 0 is skipped, so lamp 15 comes from face 16; faces 17 to 20 are dropped without an
    // error.
    EXPECT_EQ(lamps.lamps[15].strength, 16);
    ASSERT_EQ(slot->depth_count(), 16u);
    EXPECT_EQ(slot->depth_entry(15).item, lamp_item + 15);
    // (6024 + 0x2000000) >> 10 is 32773, and lamp 15 lies fifteen keys further on.
    EXPECT_EQ(slot->depth_entry(0).key, (5000u + 1024 + 0x2000000) >> 10);
    EXPECT_EQ(key, slot->depth_entry(15).key);

    // An empty list succeeds and clears the sixteen lamps of the call before.
    ASSERT_TRUE(add_lit_face_lamps(session->course.faces, {}, scene, lamps_identity(), lamps, *slot, key).ok());
    EXPECT_EQ(lamps.lamp_count, 0);
    std::vector<std::uint32_t> too_many(0x101, 1);
    EXPECT_EQ(add_lit_face_lamps(session->course.faces, too_many, scene, lamps_identity(), lamps, *slot, key).error().text,
              lit_faces_past);
    // Sixteen more entries on top of 0xFF1 would make 0x1001, so the lamps are refused. Setting
    // the count is enough; the entries need not be filled.
    slot->set_depth_count(0xFF1);
    EXPECT_EQ(add_lit_face_lamps(session->course.faces, lit, scene, lamps_identity(), lamps, *slot, key).error().text,
              no_room_for_lamps);
}

}  // namespace
}  // namespace zelk::race::frame_draw
