// Car drawing: a synthetic car (a body of parts and four wheel objects) drawn into a recording
// emission; the parts its damage and state leave, its shine, and its face switch table.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/drawing/car_draw.hpp"
#include "zelk/test/object_scene.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::scene {
namespace {

constexpr std::uint32_t none = 0xFFFFFFFF;

// Builds one car of model 5 for race object 0, with a body and four wheels. The inputs hold views
// of the vectors below, so a test can change a snapshot or a part record in place and the next
// draw sees it; resizing a vector after SetUp would leave its view dangling.
struct CarDrawTest : ::testing::Test {
    test::ObjectSceneBuilder b;
    // One row for each of the 34 models, 19 words long and indexed by byte offset / 4. Words left
    // at none name no part.
    std::array<std::array<std::uint32_t, 19>, 34> models{};
    std::vector<CarSnapshotFields> snapshots = std::vector<CarSnapshotFields>(8);
    std::vector<std::uint8_t> parts = std::vector<std::uint8_t>(8 * 480, 0);
    std::vector<std::uint32_t> store = std::vector<std::uint32_t>(1200, 0);
    CarDrawInputs in;

    void SetUp() override {
        for (auto& m : models) {
            m.fill(none);
            m[64 / 4] = m[68 / 4] = m[72 / 4] = 0xFFFFFFFF;
        }
        // Model 5: lamp part 1, damaged part 2, pairs (3, 4) and (5, 6), parts 7..13 for the rest.
        auto& m = models[5];
        m[16 / 4] = 2;
        m[20 / 4] = 1;
        m[24 / 4] = 3;
        m[28 / 4] = 4;
        m[32 / 4] = 5;
        m[36 / 4] = 6;
        m[40 / 4] = 7;
        m[44 / 4] = 8;
        m[48 / 4] = 9;
        m[52 / 4] = 10;
        m[56 / 4] = 11;
        m[60 / 4] = 12;
        // The callback reads the rows at the time of the call, so tests may change a model after
        // SetUp. Model 34 is the first refused, and an offset of 76 or more reads as 0.
        b.scene_tables->model_word = [this](std::uint32_t model, std::uint32_t offset) -> Result<std::uint32_t> {
            if (model > 33) return Error::bad_input("a model's record");
            return offset / 4 < 19 ? models[model][offset / 4] : 0u;
        };
        // The body (object 80) has one face of part 13 (in no damage group); the wheels (81..84) one face each.
        for (std::uint32_t object = 80; object <= 84; ++object) {
            // Faces index one point table shared by all the objects, at 12 bytes a point, so each
            // object starts at the count of points already there. An empty table starts at 1.
            const auto first = static_cast<std::int32_t>(b.point_bytes.empty() ? 1 : b.point_bytes.size() / 12);
            b.object(object, {{-10, -10, 0}, {-10, 10, 0}, {10, 10, 0}, {10, -10, 0}},
                     {{.points = {first, first + 1, first + 2, first + 3}, .part = 13}});
        }
        b.scene_tables->race_objects = 1;
        b.scene_tables->car_models[0] = 5;
        snapshots[0].car_kind = 5;
        snapshots[0].parts_present = 0x3FFFF;
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The first 384 bytes of the car's 480-byte record are six 4 by 4 float matrices; with all
        // of them identity, no part is moved.
        for (std::size_t at = 0; at < 384; at += 64) std::memcpy(parts.data() + at, identity, 64);
        in.snapshots = snapshots;
        in.parts_records = parts;
        in.store_words = store;
        in.car_shine_level = 200;
        std::memcpy(in.pose.m.data(), identity, 64);
        in.view = b.fields->matrix;
        b.course_points({{0, 0, 0}});  // car drawing lights its objects: the level lamps need the points
    }
    std::vector<std::uint32_t> drawn_objects() const {
        std::vector<std::uint32_t> out;
        for (const auto& p : b.drawn) out.push_back(p.object);
        return out;
    }
};

// Presence bits 5 to 8 (0x1E0) stand for the wheels, objects 81 to 84. Clearing 0x40, bit 6,
// removes object 82 alone, and the later wheels keep their own objects.
TEST_F(CarDrawTest, TheBodyAndTheWheelsThatThePartsAndDamageLeave) {
    auto draw = b.draw();
    const Status drawn = car_draw(draw, in);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(drawn_objects(), (std::vector<std::uint32_t>{80, 81, 82, 83, 84}));
    EXPECT_EQ(b.drawn[0].damaged, 0);

    // The emission adds to this list with each draw, so it is emptied before every new case.
    b.drawn.clear();
    snapshots[0].parts_present = 0x3FFFF & ~0x1E0u;  // no wheels left
    ASSERT_TRUE(car_draw(draw, in).ok());
    EXPECT_EQ(drawn_objects(), (std::vector<std::uint32_t>{80}));

    b.drawn.clear();
    snapshots[0].parts_present = 0x3FFFF & ~0x40u;  // wheel 2 lost: the numbers still move on
    ASSERT_TRUE(car_draw(draw, in).ok());
    EXPECT_EQ(drawn_objects(), (std::vector<std::uint32_t>{80, 81, 83, 84}));

    b.drawn.clear();
    snapshots[0].parts_present = 0x3FFFF;
    in.damage = 0x3C0000;
    ASSERT_TRUE(car_draw(draw, in).ok());
    EXPECT_EQ(drawn_objects(), (std::vector<std::uint32_t>{80})) << "no wheels at 0x3C0000 whatever the bits";
    EXPECT_EQ(b.fields->damage_part, 0xFFFFFFFFu);
}

TEST_F(CarDrawTest, ThePoseTableAndTheLightDirection) {
    auto draw = b.draw();
    in.damage = 0x3C0000;  // the body alone: its matrix is the last one set
    const auto body_matrix = [&](std::int32_t index) {
        in.pose_index = index;
        EXPECT_TRUE(car_draw(draw, in).ok());
        return b.fields->matrix;
    };
    // The table has 52 entries, 0 to 51. An index below it gives the same matrix as entry 0 and
    // one above it the same as entry 51, so -7 and 60 are accepted here, though pose_entry itself
    // refuses 52.
    std::vector<PoseEntry> poses(pose_entries);
    poses[3].first = {0.0f, 16384.0f, 0, 0};  // a quarter turn about the third axis
    // In these units 16384 is a quarter turn, so 8192 is an eighth; entry 51 must differ from the
    // zero entries for the comparison with 60 to mean something.
    poses[51].first = {8192.0f, 0.0f, 0, 0};
    in.poses = poses;
    const x87::Matrix4 plain = body_matrix(0);
    EXPECT_NE(body_matrix(3), plain);
    EXPECT_EQ(body_matrix(-7), plain);
    EXPECT_EQ(body_matrix(60), body_matrix(51));

    const std::vector<float> sines = test::sine_table();
    in.sine_table = sines;
    // View light angles use another unit than the poses: 64 is a quarter turn here, so 256 make a
    // full one.
    b.scene_tables->view_light_angles = {64, 0};  // negated for the car: a quarter turn about the first axis
    ASSERT_TRUE(car_draw(draw, in).ok());
    EXPECT_NEAR(b.fields->light_vector[1], -1.0f, 1e-6);
    EXPECT_NEAR(b.fields->light_vector[2], 0.0f, 1e-6);
}

TEST(PoseEntry, AnEntryIsCopiedOutAndOnePastTheTableRefused) {
    std::vector<PoseEntry> poses(pose_entries);
    poses[51].second = {1.0f, 2.0f, 3.0f, 4.0f};
    EXPECT_EQ(session::pose_entry(poses, 51)->second, poses[51].second);
    EXPECT_EQ(session::pose_entry(poses, 52).error().text, session::pose_past_table);
    // The limit is also the table's real length: with three entries, index 2 is read and index 3
    // gets the same refusal as 52 in a full table.
    const std::vector<PoseEntry> short_table(3);
    EXPECT_TRUE(session::pose_entry(short_table, 2).ok());
    EXPECT_EQ(session::pose_entry(short_table, 3).error().text, session::pose_past_table);
}

// Groups fall away at 0x140000 and at two and three times that value, and a group once lost stays
// lost at higher damage. The values one below the first two steps show that each group goes
// exactly at its step. The part numbers come from model 5's words, for example parts 3 to 6 from
// offsets 24 to 36.
TEST_F(CarDrawTest, DamageRemovesItsPartGroupsInTurn) {
    auto draw = b.draw();
    const auto bit = [](std::uint32_t part) { return 1u << part; };
    struct Case {
        std::uint32_t damage, removed;
    };
    const Case cases[] = {
        {0x13FFFF, 0},
        {0x140000, bit(3) | bit(4) | bit(5) | bit(6) | bit(8) | bit(9)},
        {0x27FFFF, bit(3) | bit(4) | bit(5) | bit(6) | bit(8) | bit(9)},
        {0x280000, bit(3) | bit(4) | bit(5) | bit(6) | bit(8) | bit(9) | bit(10) | bit(11) | bit(1)},
        {0x3C0000, bit(3) | bit(4) | bit(5) | bit(6) | bit(8) | bit(9) | bit(10) | bit(11) | bit(1) | bit(12) | bit(7)},
    };
    for (const Case& c : cases) {
        in.damage = c.damage;
        ASSERT_TRUE(car_part_rules(draw, in, snapshots[0]).ok());
        // A set bit in parts_allowed keeps its part, so the inverted mask lists the removed ones.
        EXPECT_EQ(~b.fields->parts_allowed, c.removed) << std::hex << c.damage;
    }
    // Under this flag the highest damage step removes nothing and the shade is 96; the other flag,
    // set in its place below, gives 240.
    in.draw_flags = flag_no_damage;
    in.damage = 0x3C0000;
    ASSERT_TRUE(car_part_rules(draw, in, snapshots[0]).ok());
    EXPECT_EQ(b.fields->parts_allowed, 0xFFFFFFFFu);
    EXPECT_EQ(b.fields->damage_shade, 96u);
    in.draw_flags = flag_full_shade;
    ASSERT_TRUE(car_part_rules(draw, in, snapshots[0]).ok());
    EXPECT_EQ(b.fields->damage_shade, 240u);
}

TEST_F(CarDrawTest, PartsPresentAndTheModelsThatLoseTwoMore) {
    auto draw = b.draw();
    CarSnapshotFields s = snapshots[0];
    // Presence bit 0x2000 governs the part named at offset 52 of the model's record, which is part
    // 10.
    s.parts_present = 0x3FFFF & ~0x2000u;
    for (std::uint32_t model : {4u, 7u, 13u, 5u}) {
        // Each model gets model 5's row, so a difference in the mask can only come from the model
        // number itself.
        models[model] = models[5];
        s.car_kind = model;
        ASSERT_TRUE(car_part_rules(draw, in, s).ok());
        // Model 13 also loses parts 24 and 25, models 4 and 7 lose parts 25 and 26, and model 5
        // loses nothing more.
        const std::uint32_t extra = model == 13 ? 0x3000000u : model == 5 ? 0u : 0x6000000u;
        EXPECT_EQ(~b.fields->parts_shown, (1u << 10) | extra) << model;
    }
    // The rows end at 33; the model table's own error is replaced by the drawing code's text.
    s.car_kind = 34;
    EXPECT_EQ(car_part_rules(draw, in, s).error().text, model_record_refused);
}

// Any one of the three conditions asks for a clear; only the case with all of them off goes
// without.
TEST(CarDepthClear, TheFlagTheSnapshotOrThePlainSlot) {
    struct Case {
        bool flag;
        std::uint32_t noise, word;
        bool clears;
    };
    const Case cases[] = {{false, 0, 0, false}, {true, 0, 0, true}, {false, 3, 0, true}, {false, 0, 1, true}};
    for (const Case& c : cases) {
        CarSnapshotFields snapshot;
        snapshot.surface_noise_b = c.noise;
        EXPECT_EQ(car_needs_depth_clear(c.flag, snapshot, c.word), c.clears) << c.flag << c.noise << c.word;
    }
}

// The result is (261344 - distance) * level / 2^18, held between 0 and the level. At -800 the
// first factor is exactly 2^18, which gives the full 1000; at 0 the result is 996, and beyond
// 261344 it stays 0 rather than wrapping round.
TEST(CarShine, TheShineDistanceWord) {
    EXPECT_EQ(car_shine(261344, 1000), 0u);
    EXPECT_EQ(car_shine(300000, 1000), 0u);
    EXPECT_EQ(car_shine(-800, 1000), 1000u);
    EXPECT_EQ(car_shine(-100000, 1000), 1000u);
    EXPECT_EQ(car_shine(0, 1000), static_cast<std::uint32_t>((261344ull * 1000) >> 18));
}

TEST_F(CarDrawTest, TheFaceSwitchTable) {
    // Only the first car's 480-byte record is passed. Parts, store and inputs are read anew at
    // each call, while the snapshot is the one handed in.
    const auto table = [&](const CarSnapshotFields& s) { return *car_face_switches(in, s, std::span(parts).first(480)); };
    CarSnapshotFields s = snapshots[0];
    s.car_kind = 0;
    // The needle: 12,000 reads as 11,999, k = 47 (name entry 11, character 3); -3 reads as 0.
    store[11] = '0' | '1' << 8 | '2' << 16 | 'a' << 24;
    // Names pack four characters to a word, the lowest byte first, so character 0 is the '7' that
    // a needle held at 0 must read.
    store[0] = '7' | '1' << 8;
    float needle = 12000.0f;
    std::memcpy(parts.data() + 448, &needle, 4);
    EXPECT_EQ(table(s)[5], 10u) << "'a' gives 10";
    needle = -3.0f;
    std::memcpy(parts.data() + 448, &needle, 4);
    EXPECT_EQ(table(s)[5], 7u);

    // A one-digit number goes to switch 9 alone; 42 is split into 4 and 2 on switches 6 and 7. The
    // value 999 marks the switches that are not in use.
    s.start_slot_value = 7;
    auto w = table(s);
    EXPECT_EQ((std::array<std::uint32_t, 3>{w[6], w[7], w[9]}), (std::array<std::uint32_t, 3>{999, 999, 7}));
    s.start_slot_value = 42;
    w = table(s);
    EXPECT_EQ((std::array<std::uint32_t, 3>{w[6], w[7], w[9]}), (std::array<std::uint32_t, 3>{4, 2, 999}));

    s.drive_speed_a = -5.0f;
    s.drive_speed_b = 4.9f;
    w = table(s);
    EXPECT_EQ((std::array<std::uint32_t, 4>{w[1], w[2], w[3], w[4]}), (std::array<std::uint32_t, 4>{1, 0, 0, 1}));

    store[1117 + 6] = 66;
    in.gauge_word = 200;
    EXPECT_EQ(table(s)[8], 66u) << "the gauge is held to its last word";

    // Each byte gets its offset less 400, so a switch's value tells which byte it read: switch 10
    // reads byte 460, switch 18 byte 476 and switch 27 byte 469.
    for (std::size_t at = 460; at <= 476; ++at) parts[at] = static_cast<std::uint8_t>(at - 400);
    w = table(s);
    EXPECT_EQ(w[10], 60u);
    EXPECT_EQ(w[18], 76u);
    EXPECT_EQ(w[21], 0u);
    EXPECT_EQ(w[27], 69u);
    // At 100 the electrics turn off all of switches 10 to 27, whatever their bytes hold.
    s.electrics_damage = 100.0f;
    w = table(s);
    for (std::size_t k = 10; k <= 27; ++k) EXPECT_EQ(w[k], 0u) << k;

    // Each kind of car has 48 characters, so kind 35 starts at 35 * 48 = 1680, in word 420. The
    // store has 1,200 words, so the refusal comes from the name table's own limit and not from the
    // store's length.
    s.car_kind = 35;  // a = 1,680
    EXPECT_EQ(car_face_switches(in, s, std::span(parts).first(480)).error().text, number_name_past);
}

// Drawing a car changes the shared shine, and every way out must restore it, or the next object
// drawn would take the car's shine. One good draw and two refusals are tried.
TEST_F(CarDrawTest, ShineIsPutBackAfterEveryCarRefusalsIncluded) {
    auto draw = b.draw();
    b.fields->shine = 77;
    ASSERT_TRUE(car_draw(draw, in).ok());
    EXPECT_EQ(b.fields->shine, 77u);
    b.scene_tables->snapshots_covered = true;
    EXPECT_FALSE(car_draw(draw, in).ok());
    EXPECT_EQ(b.fields->shine, 77u);
    // The first refusal is lifted before the next is set up, so that the draw gets as far as the
    // missing car block.
    b.scene_tables->snapshots_covered = false;
    b.scene_tables->car_models[0].reset();
    EXPECT_EQ(car_draw(draw, in).error().text, drawn_car_without_block);
    EXPECT_EQ(b.fields->shine, 77u);
}

}  // namespace
}  // namespace zelk::scene
