// The cars' depth entries and light flares of a view: room in the depth list, the models' light
// records and lights, the part switches, headlight mode and the flare table's end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "scene/workers/car_lights.hpp"

namespace zelk::scene::workers {
namespace {

x87::Matrix4 identity() {
    x87::Matrix4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

// A race of `cars` cars all drawn from outside at (0, 0, 10,000 + 1,000 n) with every light
// switch on; the light records all empty.
struct LightRace {
    CarLightScene scene;
    CarLightWork work;
    FlareTables flares;
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
    std::vector<std::uint8_t> records = std::vector<std::uint8_t>(model_count * light_record_size);

    explicit LightRace(std::uint32_t cars) {
        scene.view_matrix = identity();
        scene.view_light_distance = 1000.0f;
        scene.race_cars = cars;
        for (std::uint32_t n = 0; n < cars; ++n) {
            // Any value but zero will do: a zero place is refused as a null car block.
            scene.places[n] = 0xCB000000u | n;
            CarLightSnapshot s;
            s.position = {0, 0, 10000 + 1000 * static_cast<std::int32_t>(n)};
            s.matrix = identity();
            scene.snapshots[n] = s;
            scene.part_switches[n].fill(1);
            // The draw words lie 4 bytes apart, one for each car; 0x21 means seen from outside,
            // and a test writes 0x11 for a car seen from inside.
            slot->write<race::PlainCell::CarDraw>()->set_u32(4 * n, 0x21);
        }
        // The scene keeps a view of the records, so points written by light_point after this line
        // are still seen by add().
        scene.light_records = records;
    }
    void light_point(std::uint32_t record, std::size_t offset, std::array<std::int32_t, 3> p) {
        std::memcpy(records.data() + record * light_record_size + offset, p.data(), 12);
    }
    Status add() { return add_car_lights(scene, work, flares, *slot); }
};

// Room is checked for the whole race at once: two cars need 2 * 25 = 50 of the list's 4096
// entries, so 4046 used is the last count accepted.
TEST(CarLights, TheDepthListMustHoldTwentyFiveEntriesACar) {
    struct Case {
        std::uint32_t count;
        bool refused;
    };
    for (const Case& c : {Case{4047, true}, Case{4046, false}}) {
        LightRace race(2);
        race.slot->set_depth_count(c.count);
        const Status got = race.add();
        EXPECT_EQ(!got.ok(), c.refused) << c.count;
        if (c.refused) {
            EXPECT_EQ(got.error().text, no_room_for_car_lights);
        }
    }
}

TEST(CarLights, EachCarSeenFromOutsideGetsItsDepthEntry) {
    LightRace race(3);
    race.slot->write<race::PlainCell::CarDraw>()->set_u32(4, 0x11);  // car 1 seen from inside
    ASSERT_TRUE(race.add().ok());
    ASSERT_EQ(race.slot->depth_count(), 2u);
    // The sort key is the distance plus 0x2000000, shifted down by 10: 10,000 gives 32777. The
    // second word keeps the car's number in its low bits, so car 2 is still 2 though it takes
    // entry 1.
    EXPECT_EQ(race.slot->depth_entry(0), (race::PlainSlot::Entry{(10000u + 0x2000000u) >> 10, 0x2000000u}));
    EXPECT_EQ(race.slot->depth_entry(1), (race::PlainSlot::Entry{(12000u + 0x2000000u) >> 10, 0x2000002u}));
    EXPECT_EQ(race.flares.count, 0u) << "no light points: no flares";
}

TEST(CarLights, ModelsReadTheirLightRecords) {
    struct Case {
        std::int32_t model;
        std::uint32_t record;
    };
    // Most of these models do not share their record's number: 6 reads 11, while 31 and 32 read
    // one below. Model 40 is held to 33, by the min here and by add() itself in the race.
    for (const Case& c : {Case{6, 11}, Case{31, 30}, Case{32, 31}, Case{7, 7}, Case{40, 33}}) {
        EXPECT_EQ(light_record_of(static_cast<std::uint32_t>(std::min(c.model, 33))), c.record) << c.model;
        LightRace race(1);
        race.scene.snapshots[0]->model = c.model;
        // Only the expected record has a light point, so a read of any other record would give no
        // flares.
        race.light_point(c.record, 164, {300, 50000, 2000});
        ASSERT_TRUE(race.add().ok()) << c.model;
        EXPECT_EQ(race.flares.count, 2u) << c.model;
        // B at the point itself first, then A mirrored across the car, both dropped by 45,875.
        EXPECT_EQ(static_cast<std::int32_t>(race.flares.tables[0][0]), 300) << c.model;
        EXPECT_EQ(static_cast<std::int32_t>(race.flares.tables[0][1]), -300) << c.model;
        EXPECT_EQ(static_cast<std::int32_t>(race.flares.tables[1][0]), 50000 - 45875) << c.model;
        EXPECT_EQ(race.flares.tables[5][0], flare_object);
    }
}

TEST(CarLights, SomeModelsLackTheirALights) {
    struct Case {
        std::int32_t model;
        std::vector<std::uint32_t> x;  // the flares' x, in order
    };
    // Each x equals its record offset, so the list shows which light made each flare; a negative x
    // is the mirrored A side. Model 13 lacks that side for both lights, model 14 only for the one
    // at 260, and model 12 has them all.
    const std::vector<Case> cases = {{13, {248, 260}}, {14, {248, static_cast<std::uint32_t>(-248), 260}},
                                     {12, {248, static_cast<std::uint32_t>(-248), 260, static_cast<std::uint32_t>(-260)}}};
    for (const Case& c : cases) {
        LightRace race(1);
        race.scene.snapshots[0]->model = c.model;
        race.light_point(static_cast<std::uint32_t>(c.model), 248, {248, 0, 0});
        race.light_point(static_cast<std::uint32_t>(c.model), 260, {260, 0, 0});
        ASSERT_TRUE(race.add().ok());
        EXPECT_EQ(std::vector<std::uint32_t>(race.flares.tables[0].begin(), race.flares.tables[0].begin() + race.flares.count), c.x)
            << c.model;
    }
}

TEST(CarLights, SwitchesDistancesAndTheHeadlightMode) {
    LightRace off(1);
    off.light_point(0, 164, {300, 0, 0});
    off.scene.part_switches[0][1] = 0;  // 2753, the B side
    ASSERT_TRUE(off.add().ok());
    EXPECT_EQ(off.flares.count, 1u) << "the part switch turns one side off";

    LightRace far(1);
    far.light_point(0, 164, {300, 0, 0});
    // The limit itself is already too far: 1000 is equal to the view's light distance, not beyond
    // it.
    far.scene.snapshots[0]->light_distance = 1000.0f;
    ASSERT_TRUE(far.add().ok());
    EXPECT_EQ(far.flares.count, 0u) << "a car at the view's light distance gets no flares";
    EXPECT_EQ(far.slot->depth_count(), 1u) << "but its depth entry";

    // In mode 8 the light comes from the scene's headlight point, as the records are empty here.
    // At x = 0 both sides would fall on the same spot, so only one flare is made; at 500 there are
    // two.
    for (const std::int32_t x : {0, 500}) {
        LightRace head(1);
        head.scene.mode = 8;
        head.scene.headlight = {x, 45875, 100};
        ASSERT_TRUE(head.add().ok());
        EXPECT_EQ(head.flares.count, x == 0 ? 1u : 2u) << x;
        EXPECT_EQ(head.flares.tables[3][0], 0xF0F0F0u);
    }

    // The extra lights need flag 0x200 in the car's light word. The word is kept in the work state
    // in both cases, even when no flare comes of it.
    for (const std::uint32_t word : {0x200u, 0x100u}) {
        LightRace extra(1);
        extra.scene.extra_lights = 1;
        extra.scene.snapshots[0]->light_word = word;
        extra.light_point(0, 176, {300, 0, 0});
        ASSERT_TRUE(extra.add().ok());
        EXPECT_EQ(extra.flares.count, word == 0x200 ? 2u : 0u) << "the extra lights under the light word's flag";
        EXPECT_EQ(extra.work.kept_light_word, word);
    }

    LightRace none(1);
    none.scene.lights_on = false;
    ASSERT_TRUE(none.add().ok());
    // With the lights off the cars lose their depth entries too, unlike the distant car above.
    EXPECT_EQ(none.slot->depth_count(), 0u);
}

TEST(CarLights, TheFlareTablesEnd) {
    LightRace race(1);
    // The tables hold 256 flares. A further one is no error, and it must not leave a depth entry
    // that points to no flare.
    race.flares.count = 256;
    ASSERT_TRUE(add_car_flare(race.scene, race.work, race.flares, *race.slot, 0, {1, 2, 3}).ok()) << "dropped silently";
    EXPECT_EQ(race.flares.count, 256u);
    EXPECT_EQ(race.slot->depth_count(), 0u);

    race.flares.count = 3;
    // Here the flare tables have room but the depth list is full. The flare is written before the
    // depth entry is tried, and since the count stays at 3, the next flare would overwrite it.
    race.slot->set_depth_count(4096);
    const Status got = add_car_flare(race.scene, race.work, race.flares, *race.slot, 0, {1, 2, 3});
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, depth_past_table);
    EXPECT_EQ(race.flares.tables[0][3], 1u) << "the entry stays written";
    EXPECT_EQ(race.flares.count, 3u) << "but is not counted";
}

TEST(CarLights, Refusals) {
    struct Case {
        const char* name;
        void (*spoil)(LightRace&);
        std::string_view text;
    };
    // Two-car races are spoiled at car 1 for the last two cases, so the check must reach past a
    // sound car 0.
    const std::vector<Case> cases = {
        {"no cars", [](LightRace& r) { r.scene.race_cars = 0; }, "no race cars or more than eight"},
        {"nine cars", [](LightRace& r) { r.scene.race_cars = 9; }, "no race cars or more than eight"},
        {"an empty place", [](LightRace& r) { r.scene.places[1] = 0; }, "a null car block"},
        {"no snapshot", [](LightRace& r) { r.scene.snapshots[1].reset(); }, "a car's snapshot read outside the race's drawing"},
    };
    for (const Case& c : cases) {
        LightRace race(2);
        c.spoil(race);
        const Status got = race.add();
        ASSERT_FALSE(got.ok()) << c.name;
        EXPECT_EQ(got.error().text, c.text) << c.name;
    }
    // These bounds are tried on add_light_part directly, because add() holds the model to 33 and
    // so would not ask for record 34.
    LightRace race(1);
    EXPECT_EQ(add_light_part(race.scene, race.work, race.flares, *race.slot, 0, 0, 164, 2769, 0).error().text,
              light_byte_past);
    EXPECT_EQ(add_light_part(race.scene, race.work, race.flares, *race.slot, 0, 34, 164, 2752, 2753).error().text,
              light_record_past);
}

}  // namespace
}  // namespace zelk::scene::workers
