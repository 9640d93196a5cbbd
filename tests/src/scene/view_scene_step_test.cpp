// The view scene step's opening: the cars' drawing words, their refusals, the reset of the point
// records and the blank view's one quad.
#include <gtest/gtest.h>

#include <memory>

#include "race/frame_draw/session_view.hpp"
#include "race/frame_draw/view_scene_step.hpp"
#include "zelk/test/polygon_scene.hpp"

namespace zelk::race::frame_draw {
namespace {

// Checks how a view's scene opens, from the words that say how each car is drawn to the single
// quad of a blank view. The fixture holds a valid input for three race cars, so a test changes
// just the part it is about. The word is first worked out for one car by car_drawing_word, then
// written for the race's cars by set_car_drawing_words into a slot, where word() reads it back at
// four bytes a car. The point record and blank view tests build their own tables and scene.
constexpr std::uint32_t step_car_handle(std::uint32_t n) {
    return 0xCB000000u | n;
}

struct CarWordsTest : ::testing::Test {
    std::unique_ptr<PlainSlot> slot = std::make_unique<PlainSlot>();
    std::array<std::uint32_t, 3> cars{0, 1, 2};
    CarWordsInput input;
    // Eight handles are filled although three cars race, because a zero handle is refused even at
    // a place that no race car uses, such as place 6 in the refusal table.
    void SetUp() override {
        for (std::uint32_t n = 0; n < 8; ++n) input.handles[n] = step_car_handle(n);
        input.race_cars = 3;
        input.cars = cars;
        // The first player has car 1, not car 0, so a view slot mistaken for a car number gives a
        // wrong word.
        input.player_cars = {1, 0};
        for (std::uint32_t n = 0; n < 3; ++n) input.snapshots[n] = CarSnapshotView{1, 1, 1, false};
    }
    std::uint32_t word(std::uint32_t car) { return slot->read<PlainCell::CarDraw>()->u32(4 * car); }
};

TEST_F(CarWordsTest, EachCarsWordByHowTheViewSeesIt) {
    struct Case {
        const char* name;
        bool viewed;
        CarSnapshotView snapshot;
        std::uint32_t game_mode, detail;
        bool mirror;
        std::uint32_t word;
    };
    const Case cases[] = {
        {"another car, near detail", false, {1, 0, 0, false}, 0, 1, false, 0x121},
        {"another car, far detail", false, {1, 0, 0, false}, 2, 2, false, 0x221},
        {"no driver", false, {0, 1, 1, true}, 0, 0, false, 0},
        {"another car in game mode 1", false, {1, 1, 1, false}, 1, 0, false, 0},
        {"the viewed car in game mode 1, from outside", true, {1, 1, 1, false}, 1, 0, false, 0x121},
        {"the viewed car, detail 1 is far for it", true, {1, 1, 1, false}, 0, 1, false, 0x221},
        {"the viewed car in a mirror", true, {1, 1, 1, true}, 0, 0, true, 0},
        {"the viewed car, no camera share or view", true, {1, 0, 0, true}, 0, 0, false, 0},
        {"in-car view 1", true, {1, 1, 0, true}, 0, 0, false, 0x112},
        {"in-car view 2", true, {1, 2, 0, true}, 0, 0, false, 0x114},
        {"in-car view 3", true, {1, 3, 0, true}, 0, 0, false, 0x114},
        {"in-car, another view", true, {1, 0, 5, true}, 0, 0, false, 0x111},
    };
    for (const Case& c : cases) {
        // Car 4 gets no snapshot from SetUp, so each row supplies it together with the mode,
        // detail and mirror, and nothing carries over from the row before.
        input.snapshots[4] = c.snapshot;
        input.game_mode = c.game_mode;
        input.detail = c.detail;
        input.mirror = c.mirror;
        EXPECT_EQ(car_drawing_word(input, 4, c.viewed, 0), c.word) << c.name;
    }
    // The old word's low twelve bits are all set, so a word merely ORed in would read 0xFFF there,
    // where replacing them gives 0x121.
    input.snapshots[4] = CarSnapshotView{1, 0, 0, false};
    EXPECT_EQ(car_drawing_word(input, 4, false, 0xABCDEFFF), 0xABCDE121u) << "bits 12-31 are kept";
}

TEST_F(CarWordsTest, TheViewSlotNamesTheViewedCar) {
    input.snapshots[1] = CarSnapshotView{1, 1, 0, true};  // in-car view 1 when it is the viewed car
    // Car 2 has the same snapshot as car 1, so the difference between 0x112 and 0x121 comes from
    // the view slot alone.
    input.snapshots[2] = CarSnapshotView{1, 1, 0, true};
    ASSERT_TRUE(set_car_drawing_words(input, *slot).ok());
    EXPECT_EQ(word(1), 0x112u) << "slot 0 shows the players' first car";
    EXPECT_EQ(word(2), 0x121u);
    EXPECT_EQ(word(5), 0u) << "not a race car";
    input.view_slot = 3;
    // The sum wraps in 32 bits: 0xFFFFFFFF + 3 is 0x100000002, whose low word is 2. View slot 3
    // thus names its car by the base, not by the two entries of player_cars.
    input.player_base = 0xFFFFFFFF;  // base + 3 = car 2
    ASSERT_TRUE(set_car_drawing_words(input, *slot).ok());
    EXPECT_EQ(word(1), 0x121u);
    EXPECT_EQ(word(2), 0x112u);
}

// The players' cars of a network race are drawn whatever the game mode: a rally stage's mode 1
// hides every car but the viewed one in a race of this machine alone, never the other machines'.
TEST_F(CarWordsTest, InANetworkRaceTheOtherMachinesCarsAreDrawn) {
    // The viewed car is now car 0, which leaves cars 1 and 2 as the others whose words the table
    // gives.
    input.player_cars = {0, 0};
    struct Case {
        std::uint32_t game_mode;
        bool networked;
        std::uint32_t word;
    };
    // The rows share one slot, so a 0 after a 0x121 shows that a hidden car's word is written and
    // not merely skipped.
    const Case cases[] = {{0, false, 0x121}, {1, false, 0}, {2, false, 0x121}, {3, false, 0}, {4, false, 0},
                          {0, true, 0x121},  {1, true, 0x121}, {2, true, 0x121}, {3, true, 0x121}, {4, true, 0x121}};
    for (const Case& c : cases) {
        input.game_mode = views_game_mode(c.game_mode, c.networked);
        ASSERT_TRUE(set_car_drawing_words(input, *slot).ok());
        EXPECT_EQ(word(1), c.word) << "mode " << c.game_mode << (c.networked ? ", networked" : "");
        EXPECT_EQ(word(2), c.word) << "mode " << c.game_mode << (c.networked ? ", networked" : "");
    }
    EXPECT_EQ(views_game_mode(2, true), 2u) << "the arcade's own mode is kept";
    EXPECT_EQ(views_game_mode(3, false), 3u);
}

TEST_F(CarWordsTest, RefusalsComeBeforeAnyWordIsWritten) {
    // Car 0 is the first in the list, and a successful call would turn its word into 0x5121. A
    // word written before the checks are done therefore shows, even when the bad entry belongs to
    // car 2.
    slot->write<PlainCell::CarDraw>()->set_u32(0, 0x5555);
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, which is why the two
        // arrays they use below are static.
        void (*change)(CarWordsInput&);
        std::string_view error;
    };
    // Car 0 is repeated so that each number is valid and only the count of nine can be refused.
    // The array after it does the opposite: its count is fine, but 8 is one past the last block,
    // 7.
    static std::array<std::uint32_t, 9> nine{0, 1, 2, 3, 4, 5, 6, 7, 0};
    static std::array<std::uint32_t, 1> past{8};
    const Case cases[] = {
        {"a zero handle", [](CarWordsInput& i) { i.handles[6] = 0; }, null_car_block},
        {"nine cars", [](CarWordsInput& i) { i.race_cars = 9, i.cars = nine; }, more_than_eight},
        {"view slot 4", [](CarWordsInput& i) { i.view_slot = 4; }, view_past_four},
        {"no snapshot", [](CarWordsInput& i) { i.snapshots[2].reset(); }, snapshot_outside},
        {"car 8", [](CarWordsInput& i) { i.race_cars = 1, i.cars = past; }, car_past_blocks},
    };
    for (const Case& c : cases) {
        CarWordsInput changed = input;
        c.change(changed);
        const Status status = set_car_drawing_words(changed, *slot);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.error().text, c.error) << c.name;
        EXPECT_EQ(word(0), 0x5555u) << c.name;
    }
    // The handle is not zero, so it passes the null check, and it lacks the 0xCB000000 part of the
    // valid ones. It ends in a Panic, not in a returned status.
    input.handles[3] = 0x12345;
    EXPECT_THROW((void)set_car_drawing_words(input, *slot), Panic) << "a handle that names no block is fatal";
}

TEST(PointRecordsReset, OnTheWorkersOnlyTheViewsOwnTableIsReset) {
    std::array<std::unique_ptr<memory::PointRecordTable>, 4> owned;
    std::array<memory::PointRecordTable*, 4> tables{};
    for (std::size_t t = 0; t < 4; ++t) {
        owned[t] = std::make_unique<memory::PointRecordTable>();
        // A table whose ready byte is 0 is refused, as the end of this test shows.
        owned[t]->set_u8(memory::point_table_ready_at, 1);
        tables[t] = owned[t].get();
    }
    // Reads the first and the last of the 4,096 course records, so a reset that stops early is
    // noticed. A fresh record reads 0 and a reset one -1.
    const auto first_words = [&](std::size_t t) { return std::array{tables[t]->i32(0), tables[t]->i32(scene::record_at(4095))}; };
    ASSERT_TRUE(reset_point_records(tables, 2, true).ok());
    EXPECT_EQ(first_words(2), (std::array{-1, -1}));
    EXPECT_EQ(first_words(0), (std::array{0, 0}));
    EXPECT_EQ(tables[2]->i32(scene::record_at(4096)), 0) << "only the 4,096 course point records";
    // Off the workers the slot number 2 no longer limits the reset, and the three other tables go
    // to -1 as well.
    ASSERT_TRUE(reset_point_records(tables, 2, false).ok());
    for (std::size_t t = 0; t < 4; ++t) EXPECT_EQ(first_words(t), (std::array{-1, -1})) << t;
    tables[1]->set_u8(memory::point_table_ready_at, 0);
    EXPECT_EQ(reset_point_records(tables, 1, false).error().text, no_point_records);
}

TEST(BlankView, OneQuadOfTheBlankColourAndNothingElse) {
    test::PolygonScene s(640, 480);
    s.work.depth_scale = 1.0f / 8192.0f;  // the view's: the quad's depth 4,096 lies at z 0.5
    scene::ViewPlace place;
    // A leftover place, so the -1 expected below has to be written by the call.
    std::int32_t mirror_place = 7;
    ASSERT_TRUE(draw_blank_view(s.draw(), place, 640, 480, mirror_place, s.scene.recorder()).ok());
    const auto& drawing = s.scene.recorder().drawing;
    ASSERT_EQ(drawing.draws.size(), 1u);
    EXPECT_EQ(drawing.draws[0].vertex_count, 4u);
    EXPECT_EQ(drawing.draws[0].snapshot->values[draw_calls::state::depth_test], 0u) << "drawn with the depth test off";
    // The mask drops the top byte, leaving the colour's alpha unchecked.
    for (std::uint32_t v = 0; v < 4; ++v) EXPECT_EQ(drawing.vertices[v].diffuse & 0xFFFFFF, blank_colour) << v;
    EXPECT_EQ(drawing.vertices[2].x, 640.0f);
    EXPECT_EQ(drawing.vertices[2].y, 480.0f);
    EXPECT_EQ(mirror_place, -1);
    // The vertical pair comes first, 0 to 480, then the horizontal one, 0 to 640.
    EXPECT_EQ(place.clip, (std::array<std::int32_t, 4>{0, 480, 0, 640}));
}

}  // namespace
}  // namespace zelk::race::frame_draw
