/*
 * Tests the accounting of memory lists: what is taken raises the process-wide counters and an
 * owner's own count, and a release takes it off again. A list must give up its block before it can
 * be released, and a refused call changes neither the list nor the counters. The race section's
 * two lists add state of their own that is reset with them, and the marks ring is built and
 * charged to a list in one call. The counters are shared by the whole process, so the fixture
 * zeroes them before each test.
 */
#include "zelk/base/memory/memory_lists.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "zelk/base/memory/marks_block.hpp"
#include "zelk/base/memory/race_memory.hpp"

namespace zelk::memory {
namespace {

std::uint32_t u32_at(const Block& block, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, block.data() + at, 4);
    return v;
}

class MemoryLists : public ::testing::Test {
  protected:
    void SetUp() override { counters() = {}; }
};

TEST_F(MemoryLists, PeakFollowsCurrentAndCountingOutLeavesPeakAndTotal) {
    // The order is peak, current, total. Taking 100 brings current to 100, below the peak of 120;
    // taking 50 more brings it to 150, which lifts the peak to 150, and the total goes from 500 to
    // 650.
    counters() = {120, 0, 500};
    std::uint32_t owner = 0;
    count_in(100, &owner);
    count_in(50, &owner);
    EXPECT_EQ(counters(), (MemoryCounters{150, 150, 650}));
    EXPECT_EQ(owner, 150u);
    count_out(150, &owner);
    EXPECT_EQ(counters(), (MemoryCounters{150, 0, 650}));
    EXPECT_EQ(owner, 0u);
    count_out(1);  // counting out more than was counted in wraps, never refuses
    EXPECT_EQ(counters().current, 0xFFFFFFFFu);
}

TEST_F(MemoryLists, TakingABlockReplacesTheHeldOneAndChargesTheOwner) {
    OwnerCount owner;
    BlockHolder holder;
    take_block(owner, holder, 10, Block(10, 1));
    take_block(owner, holder, 20, Block(20, 2));
    // Replacing the 10-byte block does not count it out: the owner holds 10 + 20 although only the
    // 20-byte block remains.
    EXPECT_EQ(*owner.read(), 30u);
    EXPECT_EQ(counters().current, 30u);
    EXPECT_EQ((*holder.lock())->size(), 20u);
}

TEST_F(MemoryLists, GrowingAListRefusesASizeThatWrapsAndCountsNothingThen) {
    MemoryList list;
    ASSERT_TRUE(grow_list(list, 0xFFFFFF00u).ok());
    // 0xFFFFFF00 + 0x100 is exactly 2^32 and would wrap to 0, so it is the smallest refused size;
    // 0xFF still fits.
    for (const std::uint32_t size : {0x100u, 0xFFFFFFC0u}) {
        const Status grown = grow_list(list, size);
        ASSERT_FALSE(grown.ok()) << size;
        EXPECT_EQ(grown.error().text, size_that_wraps);
    }
    EXPECT_TRUE(grow_list(list, 0xFFu).ok()) << "up to the last byte";
    EXPECT_EQ(list.read()->size, 0xFFFFFFFFu);
    // The total matches the two grows that passed, so the refused ones were not counted.
    EXPECT_EQ(counters().total, 0xFFFFFFFFu);
    EXPECT_EQ(block_capacity(1), 4096u - 64);
    EXPECT_EQ(block_capacity(4096 - 64), 4096u - 64);
    // Capacities are multiples of 4096 less 64: 4033 + 64 is 4097, which needs the next step, 8192
    // - 64.
    EXPECT_EQ(block_capacity(4096 - 63), 8192u - 64);
}

TEST_F(MemoryLists, TheMarksRingIsOneCircleOfAllEntriesAccountedToItsList) {
    marks::ParticleRing ring;
    MemoryList list;
    marks::build_marks_ring(ring, list);
    // 1024 entries of 148 bytes make 151552.
    EXPECT_EQ(list.read()->size, 151552u);
    EXPECT_EQ(counters(), (MemoryCounters{151552, 151552, 151552}));
    std::vector<marks::RingEntry> entries;
    {
        marks::ParticleRing::Entries::Step step(ring.entries);
        ASSERT_TRUE(step.value().has_value());
        // The entries are copied out so they can be compared after the step has ended.
        entries = *step.value();
    }
    ASSERT_EQ(entries.size(), 1024u);
    const Block image = surface_list_image();
    EXPECT_EQ(std::memcmp(entries.data(), image.data(), image.size()), 0) << "one layout of the circle";
    // Links are entry numbers counted from 1, with the previous one at byte 16 and the next at
    // byte 20. The entry at index 5 is number 6, so it holds 5 and 7; index 0 links back to 1024
    // and index 1023 on to 1, which closes the circle.
    EXPECT_EQ(u32_at(image, 16), 1024u);
    EXPECT_EQ(u32_at(image, 20), 2u);
    EXPECT_EQ(u32_at(image, 1023 * 148 + 16), 1023u);
    EXPECT_EQ(u32_at(image, 1023 * 148 + 20), 1u);
    EXPECT_EQ(u32_at(image, 5 * 148 + 16), 5u);
    EXPECT_EQ(u32_at(image, 5 * 148 + 20), 7u);
    EXPECT_EQ(image[5 * 148 + 24], 0);

    marks::ParticleRing other;
    // An open read of the ring's variables is enough to make the build panic.
    auto borrowed = other.variables.read();
    EXPECT_THROW(marks::build_marks_ring(other, list), Panic);
}

TEST_F(MemoryLists, ReleaseIsRefusedWhileTheListHoldsABlock) {
    for (auto release : {release_list, release_list_2}) {
        counters() = {0, 300, 300};
        MemoryList list(MemoryListState{Block(4), 300});
        auto refused = release(list);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, "a memory list holding a block");
        EXPECT_EQ(counters().current, 300u);
        EXPECT_EQ(list.read()->size, 300u);

        // Dropping the block leaves size at 300; it is the release after it that counts the 300
        // out and sets size to 0.
        list.write()->block.reset();
        ASSERT_TRUE(release(list).ok());
        EXPECT_EQ(counters().current, 0u);
        EXPECT_EQ(list.read()->size, 0u);

        ASSERT_TRUE(release(list).ok());  // size 0: nothing changes
        EXPECT_EQ(counters().current, 0u);
    }
}

TEST_F(MemoryLists, ReleasingAListUnderItsWriterStopsTheThread) {
    MemoryList list;
    auto writing = list.write();
    EXPECT_THROW((void)release_list(list), Panic);
}

TEST_F(MemoryLists, FirstRaceListResetsItsCompanionAndMarkersEvenAtSizeZero) {
    RaceMemorySection race;
    race.write()->list_a_companion = 0x1234;
    ASSERT_TRUE(release_list_a(race).ok());
    EXPECT_EQ(race.read()->list_a_companion, 0u);
    EXPECT_EQ(race.read()->list_a_markers[0], ~std::uint64_t{0});
    EXPECT_EQ(race.read()->list_a_markers[1], ~std::uint64_t{0});
    EXPECT_EQ(counters(), MemoryCounters{});

    {
        auto record = race.write();
        record->list_a = {Block(1), 64};
        record->list_a_companion = 9;
        record->memory_count = 64;
    }
    // The refusal comes before the companion is reset, so 9 and the count of 64 are both kept.
    EXPECT_EQ(release_list_a(race).error().text, "a memory list holding a block");
    EXPECT_EQ(race.read()->list_a_companion, 9u);
    EXPECT_EQ(race.read()->memory_count, 64u);
}

TEST_F(MemoryLists, SecondRaceListTakenAndReleasedClearsThePointTables) {
    auto tables = std::make_unique<PointRecordTables>();
    (*tables)[2].set_u8(100, 0xAB);
    (*tables)[2].set_u8(point_table_slots_size, 0xCD);  // past the cleared slots
    RaceMemorySection race;
    take_list_b(race, *tables);
    // The same 0x40000 is charged in three places: the section's count, the list's size and the
    // process counters. The release has to undo it in all of them, while peak and total stay.
    EXPECT_EQ(race.read()->memory_count, 0x40000u);
    EXPECT_EQ(race.read()->list_b.size, 0x40000u);
    EXPECT_EQ(race.read()->list_b_in_use, 1u);
    EXPECT_EQ(counters(), (MemoryCounters{0x40000, 0x40000, 0x40000}));
    EXPECT_EQ((*tables)[2].u8(100), 0);
    EXPECT_EQ((*tables)[2].u8(point_table_slots_size), 0xCD);
    for (const auto& table : *tables) EXPECT_TRUE(point_table_ready(table));

    ASSERT_TRUE(release_list_b(race, *tables).ok());
    EXPECT_EQ(race.read()->memory_count, 0u);
    EXPECT_EQ(race.read()->list_b.size, 0u);
    EXPECT_EQ(race.read()->list_b_in_use, 0u);
    EXPECT_EQ(counters(), (MemoryCounters{0x40000, 0, 0x40000}));
    for (const auto& table : *tables) EXPECT_FALSE(point_table_ready(table));
}

TEST_F(MemoryLists, ClearAndFinishClearsTheVariableThenRunsTheFinishStep) {
    struct RaceBlock {
        std::uint32_t pending = 7;
    };
    InlineSection<RaceBlock> block;
    // The finish step reads the section and gets 0 + 40, so the variable is cleared and the write
    // borrow is over before it runs.
    const int result =
        clear_and_finish(block, &RaceBlock::pending, [&] { return block.read()->pending + 40; });
    EXPECT_EQ(result, 40);
    auto reading = block.read();
    // Clearing needs the section for writing, which the open read prevents.
    EXPECT_THROW(clear_and_finish(block, &RaceBlock::pending, [] { return 0; }), Panic);
}

}  // namespace
}  // namespace zelk::memory
