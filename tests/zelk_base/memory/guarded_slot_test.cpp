/*
 * Exercises a value kept behind a lock that records when a holder fails. Poisoning only marks the
 * slot: later reads and writes still go through and see what the failed holder left. The
 * contention and snapshot tests check that updates are exclusive and that two slots and a plain
 * word land in a fixed byte layout.
 */
#include "zelk/base/memory/guarded_slot.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk {
namespace {

TEST(GuardedSlot, AHolderThatPanicsPoisonsTheSlotWhichIsStillUsed) {
    place::Guarded16 slot;
    std::array<std::uint8_t, 16> value{};
    value[0] = 7;
    place::write_guarded_16(slot, value);
    EXPECT_FALSE(slot.poisoned());

    std::thread holder([&] {
        try {
            // The panic unwinds through held, and being released by that unwinding is what poisons
            // the slot.
            auto held = slot.lock();
            (*held)[1] = 9;
            panic("a fault while holding the slot");
        } catch (const Panic&) {
        }
    });
    holder.join();

    EXPECT_TRUE(slot.poisoned());
    const auto after = place::read_guarded_16(slot);
    EXPECT_EQ(after[0], 7);
    EXPECT_EQ(after[1], 9);
    value[2] = 3;
    place::write_guarded_16(slot, value);
    EXPECT_EQ(place::read_guarded_16(slot)[2], 3);
}

TEST(GuardedSlot, APanicCaughtInsideTheHoldDoesNotPoison) {
    GuardedSlot<int> slot;
    {
        auto held = slot.lock();
        try {
            panic("handled");
        } catch (const Panic&) {
        }
    }
    EXPECT_FALSE(slot.poisoned());
}

TEST(GuardedSlot, ContendedHoldersNeverLoseAnUpdate) {
    GuardedSlot<std::uint64_t> slot;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // The temporary from lock() lives until the end of the full expression, so the
            // increment happens under the lock.
            for (int i = 0; i < 20000; ++i) ++*slot.lock();
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(slot.read(), 80000u);
}

TEST(GuardedSlot, SnapshotCopiesBothSlotsAndTheWordInOrder) {
    place::SnapshotSource record;
    std::array<std::uint8_t, 32> first{};
    std::array<std::uint8_t, 16> second{};
    first.fill(0x11);
    second.fill(0x22);
    record.first.write(first);
    record.second.write(second);
    record.word = 0xA1B2C3D4;
    const auto shot = place::snapshot_guarded(record);
    EXPECT_EQ(shot[0], 0x11);
    EXPECT_EQ(shot[31], 0x11);
    std::uint32_t word = 0;
    // The layout is packed: bytes 0..31 from first, the word at 32..35, then second at 36..51.
    std::memcpy(&word, shot.data() + 32, 4);
    EXPECT_EQ(word, 0xA1B2C3D4u);
    EXPECT_EQ(shot[36], 0x22);
    EXPECT_EQ(shot[51], 0x22);
}

}  // namespace
}  // namespace zelk
