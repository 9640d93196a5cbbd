/*
 * Draws the objects held in the cars' slots, and the cars' shadows, against small hand-made
 * scenes. A slot's object passes the choice by players, mode and view, then has its light and
 * placement written into the shared object fields before the draw callback reads them. All slots'
 * cars are checked before the first draw, so a refusal leaves nothing half drawn. The shadow step
 * reaches its cars through callbacks, and the recorder's depth write state is followed before,
 * during and after the shadows.
 */
#include "scene/drawing/placed_objects.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::scene {
namespace {

// `entry` is the place in cars_view that receives `car`, a flag and a view. The other entries keep
// their defaults, so a case also shows which entry the object number leads to.
struct Case {
    const char* what;
    std::uint32_t players;
    std::int32_t mode;
    std::uint8_t view_byte;
    std::int32_t race_view;
    bool three;
    std::int32_t number;
    std::uint32_t entry;
    CarViewEntry car;
    bool drawn;
};

TEST(PlacedObjectDrawn, ByPlayersModeAndView) {
    // The entry is (number - 80) / 20 mod 8, unsigned: 100 gives 1, and 300 gives 11 and so 3. The
    // table counts only in game mode 1 with more than one player. An object is then drawn if its
    // flag is set and its view is the wanted one: view byte 1 wants 1, byte 3 wants 3 with three
    // players and otherwise 3 & 1 = 1, and byte 4 wants the race view. With race view -1 the rule
    // turns round and flag 0 is what draws.
    const Case cases[] = {
        {"one player: whatever the table says", 1, 1, 1, 0, false, 100, 1, {0, 9}, true},
        {"game mode 0", 2, 0, 1, 0, false, 100, 1, {0, 9}, true},
        {"game mode 2", 2, 2, 1, 0, false, 100, 1, {0, 9}, true},
        {"view byte 1, entry {1, 1}", 2, 1, 1, 0, false, 100, 1, {1, 1}, true},
        {"view byte 1, entry {1, 0}", 2, 1, 1, 0, false, 100, 1, {1, 0}, false},
        {"flag 0 never matches a view", 2, 1, 1, 0, false, 100, 1, {0, 1}, false},
        {"view byte 3 below three players reads bit 0", 2, 1, 3, 0, false, 100, 1, {1, 1}, true},
        {"view byte 3 with three players reads 3", 3, 1, 3, 0, true, 100, 1, {1, 3}, true},
        {"view byte 3 with three players: 1 is not 3", 3, 1, 3, 0, true, 100, 1, {1, 1}, false},
        {"view byte 4, race view -1, flag 0", 2, 1, 4, -1, false, 100, 1, {0, 5}, true},
        {"view byte 4, race view -1, flag 1", 2, 1, 4, -1, false, 100, 1, {1, -1}, false},
        {"view byte 4, race view 2 matches", 2, 1, 4, 2, false, 100, 1, {1, 2}, true},
        {"view byte 4, race view 2, flag 0", 2, 1, 4, 2, false, 100, 1, {0, 2}, false},
        {"object 300 reads entry 3", 2, 1, 1, 0, false, 300, 3, {1, 1}, true},
        {"object 79: unsigned, (2^32 - 1) / 20 mod 8 = 4", 2, 1, 1, 0, false, 79, 4, {1, 1}, true},
    };
    for (const Case& c : cases) {
        PlacedObjectChoice choice;
        choice.player_count = c.players;
        choice.game_mode = c.mode;
        choice.view_byte = c.view_byte;
        choice.race_view = c.race_view;
        choice.three_players = c.three;
        choice.cars_view[c.entry] = c.car;
        EXPECT_EQ(placed_object_drawn(choice, c.number), c.drawn) << c.what;
    }
}

// A blocks store's slot bytes.
std::vector<std::uint8_t> store_with(std::uint32_t k, std::int32_t number, std::int32_t y, std::int32_t lift) {
    // A slot holds a 4x4 float matrix in its first 64 bytes, then the object number, x, y and z as
    // 32-bit words, and the lift at byte 92. Slots other than `k` stay zero, and number 0 marks an
    // empty slot.
    std::vector<std::uint8_t> store(car_object_slots_at + car_object_slot_bytes * 8);
    std::uint8_t* slot = store.data() + car_object_slots_at + car_object_slot_bytes * k;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(slot, identity, 64);
    const std::int32_t words[] = {number, 7, y, -3};
    std::memcpy(slot + 64, words, 16);
    std::memcpy(slot + 92, &lift, 4);
    return store;
}

// The view is built from `fields`, `work` and `draw_word`, so it's declared after them. The draw
// word starts at 77 so that a write of 0 can be told from no write. The callback notes the current
// object number and checks that the shine cache is on while the object is drawn.
struct PlacedFixture : ::testing::Test {
    test::ReportCatcher reports;
    ObjectFields fields;
    ViewWork work;
    std::uint32_t draw_word = 77;
    std::vector<std::uint32_t> drawn;
    PlacedObjectsView view{fields, work, draw_word, [this]() -> Status {
                               drawn.push_back(fields.object_number);
                               EXPECT_TRUE(fields.shine_cache_on);
                               return ok();
                           }};
    // A word of 0xCB000000 plus a car's number names that car's block, and 0 means no block. Only
    // cars 0 and 1 have one here.
    std::array<std::uint32_t, 8> pointers{0xCB000000, 0xCB000001, 0, 0, 0, 0, 0, 0};
    PlacedObjectChoice choice;
    PlacedObjectLight light{40, 10, 20, 300};
};

// Object 100 belongs to car 1, which has a block, whichever slot it lies in. The lift is added to
// the height, 5 + 10 = 15, both in the object's position and in row 3 of the placement, which
// holds the translation. The light's heading goes in negated, the elevation as it is.
TEST_F(PlacedFixture, DrawnObjectIsLitAndPlacedFromItsSlot) {
    const auto slots = read_car_object_slots(store_with(3, 100, 5, 10));
    EXPECT_EQ(slots[3].lift, 10);
    // A cache entry that looks used, so that the emptying can be seen afterwards.
    fields.shine_cache[5].light_word = 1;
    // With the identity as the view, the product of placement and view is the placement itself.
    for (int i = 0; i < 4; ++i) work.view.at(i, i) = 1.0f;
    ASSERT_TRUE(draw_placed_objects(slots, pointers, choice, light, view).ok());
    EXPECT_EQ(drawn, std::vector<std::uint32_t>{100});
    EXPECT_EQ(draw_word, 0u);
    EXPECT_EQ(fields.object_position, (std::array<std::int32_t, 3>{7, 15, -3}));
    EXPECT_EQ(work.placement.at(3, 1), 15.0f);
    EXPECT_EQ(fields.light_index, 40u);
    EXPECT_EQ(fields.light_strength, 300u);
    EXPECT_EQ(fields.light_angles, (std::array<std::int32_t, 2>{-10, 20}));
    EXPECT_EQ((std::array<std::uint32_t, 4>{fields.light_index_low, fields.light_index_high, fields.object_mode,
                                            fields.light_word}),
              (std::array<std::uint32_t, 4>{0, 255, 1, 2}));
    EXPECT_EQ(fields.shine_cache[5].light_word, 0xFFFFFC19u) << "the reflection cache emptied";
    EXPECT_FALSE(fields.shine_cache_on);
    // F = O'.V with the identity view: the object's translation is the placement's.
    EXPECT_EQ(work.object_view.at(3, 0), 7.0f);
    EXPECT_EQ(fields.matrix, work.object_view);
}

// Object 100 reads entry 1, whose view 0 isn't the wanted 1. The object number is written before
// this choice is made, so later code finds the number of an object that wasn't drawn.
TEST_F(PlacedFixture, ObjectNotDrawnStillBecomesTheCurrentOne) {
    choice.player_count = 2;
    choice.game_mode = 1;
    choice.view_byte = 1;
    choice.cars_view[1] = {1, 0};
    ASSERT_TRUE(draw_placed_objects(read_car_object_slots(store_with(3, 100, 5, 10)), pointers, choice, light, view).ok());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(fields.object_number, 100u);
    EXPECT_EQ(draw_word, 77u) << "nothing else of the slot's steps";
}

// Slot 0 is in order, as object 80 is car 0. Slot 5 holds (150 - 80) / 20 = car 3, which has no
// block, and the refusal comes before slot 0 is drawn.
TEST_F(PlacedFixture, SlotCarsAreCheckedBeforeAnyIsDrawn) {
    auto slots = read_car_object_slots(store_with(0, 80, 0, 0));
    slots[5].number = 150;  // car 3: no block
    const Status status = draw_placed_objects(slots, pointers, choice, light, view);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, slot_car_without_block);
    EXPECT_TRUE(drawn.empty());

    // (300 - 80) / 20 = 11 is past the eight cars, so no block is asked for. The objects are drawn
    // in slot order.
    slots[5].number = 300;  // outside the cars' objects: not checked
    EXPECT_TRUE(draw_placed_objects(slots, pointers, choice, light, view).ok());
    EXPECT_EQ(drawn, (std::vector<std::uint32_t>{80, 300}));

    // A word that is neither 0 nor of the 0xCB form breaks a rule of the program itself, so it
    // panics instead of returning a status.
    pointers[0] = 0x12345678;
    EXPECT_THROW((void)draw_placed_objects(slots, pointers, choice, light, view), Panic);
}

// Unlike an object that isn't drawn, an empty slot doesn't even touch the current object number.
TEST_F(PlacedFixture, EmptySlotsChangeNothing) {
    fields.object_number = 9;
    ASSERT_TRUE(draw_placed_objects(read_car_object_slots(store_with(0, 0, 0, 0)), pointers, choice, light, view).ok());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(fields.object_number, 9u);
    EXPECT_EQ(draw_word, 77u);
}

// The four words get different values, so a swapped offset would show, and the negative one shows
// that the strength is read as signed.
TEST(PlacedObjectLight, ReadsTheSceneBlock) {
    Image<blocks::SceneVars::size> block;
    const std::int32_t values[] = {1, 2, 3, -4};
    const std::size_t at[] = {1584, 1668, 1672, 1704};
    for (int i = 0; i < 4; ++i) block.set_i32(at[i], values[i]);
    const PlacedObjectLight light =
        read_placed_object_light(BlockPlace<blocks::SceneVars>::copy(ImageCRef<blocks::SceneVars::size>(block.data())));
    EXPECT_EQ((std::array<std::int32_t, 4>{light.base_level, light.heading, light.elevation, light.strength}),
              (std::array<std::int32_t, 4>{1, 2, 3, -4}));
}

// The shadow step over synthetic cars: place i names car i, car blocks carry their corner count.
struct ShadowFixture : ::testing::Test {
    // What the scene was like at the moment of one shadow call; the depth write state in
    // particular has changed again by the time run() returns.
    struct Shadow {
        std::uint32_t corners;
        std::int32_t elevation;
        std::int32_t depth_writes;
        float matrix_cell;
    };
    std::array<std::array<std::uint8_t, blocks::car_size>, 8> cars{};
    std::array<std::array<std::uint8_t, blocks::car_parts_size>, 8> parts{};
    std::array<std::uint32_t, 8> draw_words{1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<Shadow> shadows;
    draw_calls::DrawRecorder recorder;
    CarShadowList list;
    CarShadowSource source{};
    CarShadowsScene scene;

    // Each car carries its own number twice: corner count 10 + c in its block and c in the first
    // cell of the matrix at byte 256 of its parts. A recorded shadow thus tells which car's data
    // reached it.
    ShadowFixture() {
        for (std::uint32_t c = 0; c < 8; ++c) {
            const std::uint32_t corners = 10 + c;
            std::memcpy(cars[c].data() + shadow_corner_count_at, &corners, 4);
            const float cell = static_cast<float>(c);
            std::memcpy(parts[c].data() + 256, &cell, 4);
        }
        scene.race_car_count = 2;
        scene.light_elevation = 40;
        // The scene looks at the fixture's array, so a test can switch a car off in `draw_words`
        // without setting the scene up again.
        scene.draw_words = draw_words;
        scene.car_block_place = [](std::uint32_t) { return true; };
        scene.block_at_place = [this](std::uint32_t place) -> Result<std::span<const std::uint8_t, blocks::car_size>> {
            return std::span<const std::uint8_t, blocks::car_size>(cars[place]);
        };
        scene.snapshot_place = [](std::uint32_t place) -> Result<std::uint32_t> { return place; };
        scene.parts_of = [this](std::uint32_t car) { return std::span<const std::uint8_t, blocks::car_parts_size>(parts[car]); };
        scene.draw_car_shadow = [this](const CarShadowList& l, const CarShadowSource&, const x87::Matrix4& m,
                                       std::int32_t elevation) -> Status {
            EXPECT_EQ(l.height_offset, shadow_height_offset);
            shadows.push_back({l.corner_count, elevation, recorder.states.values[depth_write_state], m.m[0]});
            return ok();
        };
    }
    // The list and the recorder are kept between runs of one test, so a second run starts from
    // what the first one left.
    Status run() { return draw_car_shadows(scene, list, source, recorder); }
};

TEST_F(ShadowFixture, EachDrawnCarCastsItsShadowsWithDepthWritesOff) {
    ASSERT_TRUE(run().ok());
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ((std::array<std::int32_t, 3>{static_cast<std::int32_t>(shadows[1].corners), shadows[1].elevation,
                                           shadows[1].depth_writes}),
              (std::array<std::int32_t, 3>{11, straight_down, 0}));
    EXPECT_EQ(shadows[1].matrix_cell, 1.0f) << "car 1's matrix from its parts record";
    EXPECT_EQ(recorder.states.values[depth_write_state], 1);

    // With the light's shadow on, each car casts two: one along the light and then one straight
    // down, so two cars make four.
    shadows.clear();
    scene.light_shadow = 1;
    ASSERT_TRUE(run().ok());
    ASSERT_EQ(shadows.size(), 4u);
    EXPECT_EQ(shadows[0].elevation, 40) << "along the scene's light first";
    EXPECT_EQ(shadows[1].elevation, straight_down);
}

// Car 1 is passed over, so the second shadow is car 2's, with 10 + 2 = 12 corners.
TEST_F(ShadowFixture, UndrawnCarCastsNoneAndLeavesTheCornerCount) {
    scene.race_car_count = 3;
    draw_words[1] = 0;
    ASSERT_TRUE(run().ok());
    ASSERT_EQ(shadows.size(), 2u);
    EXPECT_EQ(shadows[1].corners, 12u);

    draw_words.fill(0);
    shadows.clear();
    // A value the step doesn't write itself, so the 1 found afterwards must come from this run.
    recorder.states.values[depth_write_state] = 5;
    ASSERT_TRUE(run().ok());
    EXPECT_TRUE(shadows.empty());
    EXPECT_EQ(list.corner_count, 0u) << "the list zeroed";
    EXPECT_EQ(recorder.states.values[depth_write_state], 1) << "depth writes on again with no car drawn";
}

TEST_F(ShadowFixture, Errors) {
    // The count has to lie from 1 to 8, and the values just outside are both refused.
    for (std::uint32_t count : {0u, 9u}) {
        scene.race_car_count = count;
        EXPECT_EQ(run().error().text, race_cars_bad) << count;
    }
    scene.race_car_count = 2;
    // Place 1 is within the two race cars but has no block, which is found out before the first
    // shadow.
    scene.car_block_place = [](std::uint32_t place) { return place == 0; };
    recorder.states.values[depth_write_state] = 1;
    EXPECT_EQ(run().error().text, null_car_block);
    EXPECT_TRUE(shadows.empty()) << "checked before any shadow";

    scene.car_block_place = [](std::uint32_t) { return true; };
    // Place 1 now leads to car 8, past the last car 7. This is noticed only after depth writes
    // were switched off, and the early return skips the step that switches them on again.
    scene.snapshot_place = [](std::uint32_t place) -> Result<std::uint32_t> { return place == 0 ? 0u : 8u; };
    EXPECT_EQ(run().error().text, state_bits_not_car);
    EXPECT_EQ(recorder.states.values[depth_write_state], 0) << "depth writes left off at the error";
}

}  // namespace
}  // namespace zelk::scene
