// The three-way merge of a worker's plain slot back into the live slot, unit by unit: what the
// worker changed against the base is written, what it left keeps the game thread's value.
#include "zelk/core/race/plain_slot.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <memory>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::race {
namespace {

constexpr std::size_t word_bytes = 4;

class PlainMerge : public ::testing::Test {
  protected:
    // Byte `at` of a cell's payload in one slot.
    std::uint8_t* in(PlainSlot& slot, PlainCell cell, std::size_t at) {
        return slot.record_mut().data() + payload_at(cell) + at;
    }
    void put(PlainSlot& slot, PlainCell cell, std::size_t at, std::uint32_t value) {
        slot.record_mut().set_u32(payload_at(cell) + at, value);
    }
    std::uint32_t word(PlainSlot& slot, PlainCell cell, std::size_t at) {
        return slot.record().u32(payload_at(cell) + at);
    }
    // Copies of the live slot for the base and the worker, as at a hand-off.
    void hand_off() {
        refresh_copy(*base, *live);
        refresh_copy(*worker, *live);
    }
    void merge() { merge_plain_slot(*live, *worker, *base); }

    std::unique_ptr<PlainSlot> live = std::make_unique<PlainSlot>(), worker = std::make_unique<PlainSlot>(),
                               base = std::make_unique<PlainSlot>();
};

TEST_F(PlainMerge, TwoWordUnitsAreEqualByTheirRules) {
    struct Case {
        PlainCell cell;
        std::size_t at;
        std::array<std::uint32_t, 2> live, worker, base;
        std::array<std::uint32_t, 2> merged;
    };
    const std::uint32_t minus_zero = std::bit_cast<std::uint32_t>(-0.0f);
    const std::uint32_t nan = 0x7FC00001u;
    const Case cases[] = {
        // Plain words: -0.0 over 0.0 is written, one NaN pattern in both is not.
        {PlainCell::ViewCell, 0, {7, 7}, {minus_zero, nan}, {0, nan}, {minus_zero, 7}},
        // The drawing cell's optional word: worker absent, base 5 → absent; both absent → nothing.
        {PlainCell::Drawing, 0, {1, 5}, {0, 9}, {1, 5}, {0, 9}},
        {PlainCell::Drawing, 0, {1, 3}, {0, 9}, {0, 4}, {1, 3}},
        // The render state's optional word is present by bit 0 of its tag.
        {PlainCell::RenderState, 0, {1, 3}, {2, 9}, {4, 8}, {1, 3}},
        {PlainCell::RenderState, 0, {1, 3}, {3, 5}, {1, 5}, {1, 3}},
        // The car's three-way field: tags 1 carry no value; tags 2 with other values are written.
        {PlainCell::Car, 8, {2, 0}, {1, 9}, {1, 4}, {2, 0}},
        {PlainCell::Car, 8, {1, 1}, {2, 9}, {2, 4}, {2, 9}},
        {PlainCell::Car, 8, {0, 1}, {2, 4}, {1, 4}, {2, 4}},
    };
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < 2; ++k) {
            put(*live, c.cell, c.at + 4 * k, c.live[k]);
            put(*worker, c.cell, c.at + 4 * k, c.worker[k]);
            put(*base, c.cell, c.at + 4 * k, c.base[k]);
        }
        merge();
        EXPECT_EQ(word(*live, c.cell, c.at), c.merged[0]) << plain_cell(c.cell).name << " " << c.worker[0];
        EXPECT_EQ(word(*live, c.cell, c.at + 4), c.merged[1]) << plain_cell(c.cell).name << " " << c.worker[0];
    }
}

TEST_F(PlainMerge, BytesAloneAndLampRecordsWhole) {
    hand_off();
    // One fog byte changed by the worker, its neighbour by the game thread: both stay.
    *in(*worker, PlainCell::Fog, 5) = 0x11;
    *in(*live, PlainCell::Fog, 6) = 0x22;
    // A lamp record: the worker changed one word, the game thread another; the worker's whole record comes.
    constexpr std::size_t lamp3 = 80 + 3 * 16;
    put(*worker, PlainCell::Lamps, lamp3, 0xAAAA);
    put(*live, PlainCell::Lamps, lamp3 + 8, 0xBBBB);
    // A lamp record the worker left: the game thread's change stays.
    put(*live, PlainCell::Lamps, lamp3 + 16, 0xCCCC);
    merge();
    EXPECT_EQ(*in(*live, PlainCell::Fog, 5), 0x11);
    EXPECT_EQ(*in(*live, PlainCell::Fog, 6), 0x22);
    EXPECT_EQ(word(*live, PlainCell::Lamps, lamp3), 0xAAAAu);
    EXPECT_EQ(word(*live, PlainCell::Lamps, lamp3 + 8), 0u);
    EXPECT_EQ(word(*live, PlainCell::Lamps, lamp3 + 16), 0xCCCCu);
}

TEST_F(PlainMerge, CarsDrawnAddsEachWorkersAdvance) {
    for (auto [reset, expected] : {std::pair{false, 18u}, {true, 8u}}) {
        live->record_mut().set_u32(plain_slot::cars_drawn, 10);
        refresh_copy(*base, *live);
        auto second = std::make_unique<PlainSlot>();
        refresh_copy(*worker, *base);
        refresh_copy(*second, *base);
        worker->record_mut().set_u32(plain_slot::cars_drawn, 13);
        second->record_mut().set_u32(plain_slot::cars_drawn, 15);
        if (reset) live->record_mut().set_u32(plain_slot::cars_drawn, 0);
        merge_plain_slot(*live, *worker, *base);
        merge_plain_slot(*live, *second, *base);
        EXPECT_EQ(live->record().u32(plain_slot::cars_drawn), expected) << reset;
    }
}

TEST_F(PlainMerge, ListsNeverReachTheLiveSlot) {
    hand_off();
    worker->set_depth_entry(0, {5, 6});
    worker->set_depth_count(1);
    worker->set_sort_entry(3, {7, 8});
    worker->set_sort_count(4);
    worker->set_option(3);
    merge();
    EXPECT_EQ(live->depth_count(), 0u);
    EXPECT_EQ(live->sort_count(), 0u);
    EXPECT_EQ(live->depth_entry(0), (PlainSlot::Entry{0, 0}));
    EXPECT_EQ(live->sort_entry(3), (PlainSlot::Entry{0, 0}));
    EXPECT_EQ(live->option(), 0);
}

TEST_F(PlainMerge, AHeldLiveCellStopsTheMergeAfterTheCellsBeforeIt) {
    hand_off();
    put(*worker, PlainCell::Fog, 4096, 1);        // before the view cell
    put(*worker, PlainCell::ViewCell, 0, 2);
    put(*worker, PlainCell::CourseView, 0, 3);    // after it
    {
        auto reader = live->read<PlainCell::ViewCell>();
        EXPECT_THROW(merge(), Panic);
    }
    EXPECT_EQ(word(*live, PlainCell::Fog, 4096), 1u);
    EXPECT_EQ(word(*live, PlainCell::ViewCell, 0), 0u);
    EXPECT_EQ(word(*live, PlainCell::CourseView, 0), 0u);
    // A worker cell held by a writer stops it too.
    auto writer = worker->write<PlainCell::Fog>();
    EXPECT_THROW(merge(), Panic);
}

TEST_F(PlainMerge, TheCarCellTakesTheLiveBorrowFirst) {
    // With the live cell held and the worker's written, the car cell stops at the live cell and the
    // other cells at the worker's.
    auto stop_of = [&](auto live_hold, auto worker_hold) {
        (void)live_hold;
        (void)worker_hold;
        try {
            merge();
        } catch (const Panic& stop) {
            return stop.message();
        }
        return std::string("no stop");
    };
    const std::string car = stop_of(live->read<PlainCell::Car>(), worker->write<PlainCell::Car>());
    const std::string fog = stop_of(live->read<PlainCell::Fog>(), worker->write<PlainCell::Fog>());
    EXPECT_NE(car.find(std::string(session::already_borrowed)), std::string::npos) << car;
    EXPECT_NE(fog.find(std::string(session::already_mutably_borrowed)), std::string::npos) << fog;
}

TEST(DrawWords, OnlyTheNamedWordChangesAndAReaderStopsIt) {
    auto slot = std::make_unique<PlainSlot>();
    const auto before = slot->record();
    plain_slot::set_draw_word<13>(*slot, 0xDEAD);
    for (std::size_t at = 0; at < plain_slot::size; at += word_bytes) {
        const bool named = at == payload_at(PlainCell::Drawing) + 13 * 4;
        EXPECT_EQ(slot->record().u32(at), named ? 0xDEADu : before.u32(at)) << at;
    }
    auto reader = slot->read<PlainCell::Drawing>();
    EXPECT_THROW(plain_slot::set_draw_word<11>(*slot, 1), Panic);
}

TEST(CameraRecordMerge, WordsInTheirDeclaredOrder) {
    Image<camera_record_size> live, worker, base;
    worker.set_u32(13 * 4, 5);
    live.set_u32(14 * 4, 6);
    std::vector<std::size_t> order;
    merge_camera_record(live, worker, base, [&](std::size_t w) { order.push_back(w); });
    std::vector<std::size_t> expected;
    for (std::size_t w = 6; w <= 21; ++w) expected.push_back(w);
    for (std::size_t w = 0; w <= 5; ++w) expected.push_back(w);
    for (std::size_t w = 22; w <= 27; ++w) expected.push_back(w);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(live.u32(13 * 4), 5u);
    EXPECT_EQ(live.u32(14 * 4), 6u);
}

}  // namespace
}  // namespace zelk::race
