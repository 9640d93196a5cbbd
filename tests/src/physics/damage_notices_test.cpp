// The damage notices over a car's gauges (a stage passed, a cooled gauge re-armed, one key kept
// once, a full, switched-off or damaged queue, the message slot filled from the queue) and the
// parts that fall off into the race slots.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "physics/contact_layout.hpp"
#include "physics/course/broken_parts.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "physics/course/damage_notices.hpp"
#include "physics_fixture.hpp"

namespace zelk::physics::testing {
namespace {

namespace nf = notice_fields;

// The queue and the watched figure are members, so a second run() in one test goes on from what
// the first left, as do the stages kept in the car.
class DamageNotices : public PhysicsTest {
  protected:
    // Gauges and stages are separate tables with their own numbering: gauge 3 moves stage word 0,
    // and gauges 26 and 27 move words 25 and 26.
    void set_gauge(std::size_t g, float v) {
        car([&](CarImage c) { c.set_f32(nf::gauges + 4 * g, v); });
    }
    std::int32_t stage(std::size_t w) {
        std::int32_t s = 0;
        car([&](CarImage c) { s = c.i32(nf::stages + 4 * w); });
        return s;
    }
    Status run() {
        Status status = ok();
        car([&](CarImage c) { status = damage_notices(c, &queue_, watch_); });
        return status;
    }
    void next() {
        car([&](CarImage c) { next_damage_notice(c, queue_); });
    }
    NoticeQueue queue_;
    float watch_ = 0;
};

constexpr std::size_t ctmp = 2, coolant_stage = 22;

// All three stages are passed by the same reading, so their notices carry the same key, the bits
// of 80.0f. One entry is left, with the last stage's message and priority 3.
TEST_F(DamageNotices, CoolantPassesThreeStagesInOneStepAsOneEntry) {
    set_gauge(ctmp, 80.0f);
    ASSERT_TRUE(run());
    EXPECT_EQ(stage(coolant_stage), 3);
    ASSERT_EQ(queue_.count, 1u);
    EXPECT_EQ(queue_.message[0], 208u);
    EXPECT_EQ(queue_.priority[0], 3u);
    EXPECT_EQ(queue_.key[0], std::bit_cast<std::uint32_t>(80.0f));
}

TEST_F(DamageNotices, CooledCoolantIsRearmedAndNotifiesAgain) {
    set_gauge(ctmp, 80.0f);
    ASSERT_TRUE(run());
    // Emptied by hand, so that a count of 1 further down can only come from a new notice.
    queue_ = NoticeQueue{};
    // Cooling to 60 takes back one stage, from 3 to 2, and queues nothing. Only the third stage is
    // armed again, which is why 76 brings message 208 once more.
    set_gauge(ctmp, 60.0f);
    ASSERT_TRUE(run());
    EXPECT_EQ(stage(coolant_stage), 2);
    EXPECT_EQ(queue_.count, 0u);
    set_gauge(ctmp, 76.0f);
    ASSERT_TRUE(run());
    EXPECT_EQ(stage(coolant_stage), 3);
    ASSERT_EQ(queue_.count, 1u);
    EXPECT_EQ(queue_.message[0], 208u);
}

TEST_F(DamageNotices, EngineJumpRaisesAllFourStages) {
    set_gauge(3, 100.0f);
    ASSERT_TRUE(run());
    EXPECT_EQ(stage(0), 4);
    ASSERT_EQ(queue_.count, 1u);
    EXPECT_EQ(queue_.message[0], 212u);
    EXPECT_EQ(queue_.priority[0], 4u);
    // The watched figure is handed over by the caller and ends at the gauge's new value.
    EXPECT_EQ(watch_, 100.0f);
}

// The key is the reading and not the part: both lights stand at 100.0f, so the second notice meets
// the first one's key at the same priority and is dropped. Both stages still move.
TEST_F(DamageNotices, EqualKeysOfEqualPriorityKeepTheFirst) {
    set_gauge(26, 100.0f);  // lights1
    set_gauge(27, 100.0f);  // lights2
    ASSERT_TRUE(run());
    EXPECT_EQ(stage(25), 1);
    EXPECT_EQ(stage(26), 1);
    ASSERT_EQ(queue_.count, 1u);
    EXPECT_EQ(queue_.message[0], 248u);
}

// The comparison is strict, so exactly 100 does not pass, and a NaN compares false with
// everything.
TEST_F(DamageNotices, WheelsNeedMoreThanAHundredAndNaNNeverPasses) {
    set_gauge(19, 100.0f);
    set_gauge(20, std::bit_cast<float>(0x7FC00000u));
    ASSERT_TRUE(run());
    EXPECT_EQ(stage(31), 0);
    EXPECT_EQ(stage(32), 0);
    EXPECT_EQ(queue_.count, 0u);
}

TEST_F(DamageNotices, FullOrSwitchedOffQueueStillMovesTheStages) {
    struct Case {
        std::uint32_t flags, count;
    };
    // The queue is full at 32, then switched off, then has every flag set except queue_on with
    // room left. The last row shows that no other flag switches it on.
    for (const Case k : {Case{NoticeQueue::queue_on, 32}, Case{0, 0}, Case{~NoticeQueue::queue_on, 3}}) {
        // The car outlives the loop's turns; without this the stage 3 of the turn before would
        // satisfy the check by itself.
        car([](CarImage c) { c.set_i32(nf::stages + 4 * coolant_stage, 0); });
        queue_ = NoticeQueue{};
        queue_.flags = k.flags;
        queue_.count = k.count;
        set_gauge(ctmp, 80.0f);
        ASSERT_TRUE(run());
        EXPECT_EQ(stage(coolant_stage), 3);
        EXPECT_EQ(queue_.count, k.count);
    }
}

// One more than the 32 entries a queue holds is an error, unlike a full queue. It is refused
// before any stage moves, so the passed stage is not used up without a notice.
TEST_F(DamageNotices, DamagedQueueIsRefusedAndTheStagesStay) {
    queue_.count = 33;
    set_gauge(ctmp, 80.0f);
    Status status = run();
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().text, queue_overfull);
    EXPECT_EQ(stage(coolant_stage), 0);
}

// 302 replaces 300 in place because 2 is above 1. 303 then finds the key held at priority 2 and
// changes nothing, not even the priority 0 entry that it would outrank.
TEST_F(DamageNotices, HigherPriorityLiftsAnEntryWithTheSameKey) {
    ASSERT_TRUE(queue_notice(queue_, 300, 1, 7));
    ASSERT_TRUE(queue_notice(queue_, 301, 0, 7));  // priority 0 always appends
    ASSERT_TRUE(queue_notice(queue_, 302, 2, 7));
    ASSERT_TRUE(queue_notice(queue_, 303, 1, 7));
    ASSERT_EQ(queue_.count, 2u);
    EXPECT_EQ(queue_.message[0], 302u);
    EXPECT_EQ(queue_.priority[0], 2u);
    EXPECT_EQ(queue_.message[1], 301u);
}

// Entries leave from the front, and a call that has to wait leaves the count as it was. The busy
// byte is tried first with an empty slot, then a slot with a message in it.
TEST_F(DamageNotices, NextNoticeFillsAnEmptySlotOnly) {
    ASSERT_TRUE(queue_notice(queue_, 0, 0, 1));
    ASSERT_TRUE(queue_notice(queue_, 230, 0, 2));
    next();  // a head message 0 is consumed and shows nothing
    EXPECT_EQ(queue_.count, 1u);
    car([](CarImage c) {
        EXPECT_EQ(c.u32(nf::message), 0u);
        EXPECT_EQ(c.i32(nf::message_time), 300);
        EXPECT_EQ(c.i32(nf::message_pause), 50);
        c.set_u8(nf::message_busy, 1);
    });
    next();  // busy: waits
    EXPECT_EQ(queue_.count, 1u);
    car([](CarImage c) { c.set_u8(nf::message_busy, 0); });
    next();
    EXPECT_EQ(queue_.count, 0u);
    car([](CarImage c) { EXPECT_EQ(c.u32(nf::message), 230u); });
    ASSERT_TRUE(queue_notice(queue_, 231, 0, 3));
    next();  // the slot still holds 230
    EXPECT_EQ(queue_.count, 1u);
}

class BrokenParts : public PhysicsTest {
  protected:
    BrokenParts() {
        // Points at the fixture's own slots, so a test may assign a fresh RaceSlots to slots_ and
        // the pointer still holds.
        fall_.slots = &slots_;
        fall_.part9_switch = 1;
        limits_.limits.fill(50);
        level_car();
        // One bit for each part still on the car; a part that falls clears its bit.
        car([](CarImage c) { c.set_u32(part_fields::parts_left, 0xFFFFFFFFu); });
    }
    // The index is the place in the falling order, shared with the limits, and not the part
    // number: index 1 is part 13 and index 3 is part 16.
    void set_wear(std::size_t i, std::int32_t w) {
        car([&](CarImage c) { c.set_i32(part_fields::part_wear + 4 * i, w); });
    }
    Status drop(std::uint32_t number = 0) {
        Status status = ok();
        car([&](CarImage c) { status = drop_broken_parts(fall_, limits_, number, c); });
        return status;
    }
    std::uint32_t parts_left() {
        std::uint32_t left = 0;
        car([&](CarImage c) { left = c.u32(part_fields::parts_left); });
        return left;
    }
    RaceSlots slots_;
    PartFall fall_;
    PartLimits limits_;
};

TEST_F(BrokenParts, PartsFallInTheirOrderIntoTheFreeSlots) {
    for (std::size_t i = 0; i < 7; ++i) set_wear(i, 50);
    ASSERT_TRUE(drop(1));
    for (std::size_t i = 0; i < 7; ++i) {
        // A slot keeps part + 20 * number + 80, so with number 1 part 13 is stored as 113. A part
        // word of 0 marks a free slot.
        EXPECT_EQ(slots_.slots[i].u32(race_slot::part), falling_parts[i] + 20 + 80) << i;
        EXPECT_EQ(parts_left() >> falling_parts[i] & 1, 0u);
    }
    EXPECT_EQ(slots_.slots[7].u32(race_slot::part), 0u);
    ASSERT_TRUE(drop(1));  // gone parts do not fall twice
    EXPECT_EQ(slots_.slots[7].u32(race_slot::part), 0u);
}

// A wear of -2 reads as 0xFFFFFFFE and reaches the limit 0x7FFFFFFF. The lowest int does not
// follow this: against a limit of 0 its part stays on.
TEST_F(BrokenParts, WearIsComparedUnsigned) {
    struct Case {
        std::int32_t wear;
        std::uint32_t limit;
        bool falls;
    };
    for (const Case k : {Case{49, 50, false}, Case{50, 50, true}, Case{-1, 0xFFFFFFFFu, true},
                         Case{-2147483647 - 1, 0, false}, Case{-2, 0x7FFFFFFFu, true}}) {
        slots_ = RaceSlots{};
        car([](CarImage c) { c.set_u32(part_fields::parts_left, 0xFFFFFFFFu); });
        // The highest limit for the other parts leaves part 13 as the one that can fall, so slot 0
        // speaks for it alone.
        limits_.limits.fill(0xFFFFFFFFu);
        limits_.limits[1] = k.limit;  // part 13
        set_wear(1, k.wear);
        ASSERT_TRUE(drop());
        EXPECT_EQ(slots_.slots[0].u32(race_slot::part) != 0, k.falls) << k.wear;
    }
}

// The limits and the throw factor are the blocks store's words, as its first image holds them;
// a limit set there is the one the parts fall by.
TEST_F(BrokenParts, TheLimitsAreTheBlocksStoresWords) {
    namespace bs = race::blocks_store;
    PartLimits first = part_limits(session());
    EXPECT_EQ(first.limits, (std::array<std::uint32_t, 7>{40, 60, 60, 20, 20, 75, 60}));
    EXPECT_EQ(first.throw_factor, std::bit_cast<float>(0x387BA882u));
    // 19 is one below the lowest limit, 20.
    for (std::size_t i = 0; i < 7; ++i) set_wear(i, 19);
    ASSERT_TRUE(drop_broken_parts(fall_, first, 0, CarImage(*session().current_car.write())));
    EXPECT_EQ(parts_left(), 0xFFFFFFFFu) << "every wear below its limit";
    bs::borrow_blocks_store_mut(session())->set_u32(bs::word_at(bs::part_fall_limits_word + 3), 19);  // part 16
    // The limits are read from the store again, since first still holds the old ones. Index 3 now
    // stands at 19 and the wear of 19 reaches it, while index 4 stays at 20 and keeps its part.
    ASSERT_TRUE(drop_broken_parts(fall_, part_limits(session()), 0, CarImage(*session().current_car.write())));
    EXPECT_EQ(parts_left(), 0xFFFFFFFFu & ~(1u << 16));
    EXPECT_EQ(slots_.slots[0].u32(race_slot::part), 16u + 80u);
}

TEST_F(BrokenParts, PartNineNeedsItsSwitch) {
    fall_.part9_switch = 0;
    limits_.limits.fill(0xFFFFFFFFu);
    limits_.limits[0] = 0;
    ASSERT_TRUE(drop());
    EXPECT_EQ(parts_left() >> 9 & 1, 1u);
    EXPECT_EQ(slots_.slots[0].u32(race_slot::part), 0u);
}

// All eight slots are taken, so one must be given up. Slots 3 and 5 share the lowest clock, 7, and
// slot 3 wins; it gets 12 + 80 = 92 and the car's step clock, 900.
TEST_F(BrokenParts, TheNinthPartTakesTheOldestSlotTheLowerOnATie) {
    for (std::size_t i = 0; i < 8; ++i) {
        slots_.slots[i].set_u32(race_slot::part, 100 + static_cast<std::uint32_t>(i));
        slots_.slots[i].set_u32(race_slot::drop_clock, i == 3 || i == 5 ? 7 : 20);
    }
    car([](CarImage c) { c.set_u32(car::step_clock, 900); });
    ASSERT_TRUE(fill_race_slot(fall_, 0.0f, slots_, 0, CarImage(*session().current_car.write()), 12));
    EXPECT_EQ(slots_.slots[3].u32(race_slot::part), 92u);
    EXPECT_EQ(slots_.slots[3].u32(race_slot::drop_clock), 900u);
    EXPECT_EQ(slots_.slots[5].u32(race_slot::part), 105u);
}

// The two refusals leave the car in different states: a bad slot number is caught before the
// part's bit is cleared, a failed search for a slot only after it.
TEST_F(BrokenParts, RefusalsOfTheSlotNumberAndOfSlotsNeverFreed) {
    Status past = ok();
    car([&](CarImage c) { past = fill_race_slot(fall_, 0.0f, slots_, 9, c, 9); });
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, part_past_table);
    EXPECT_EQ(parts_left() >> 9 & 1, 1u);  // it stays on the car

    for (RaceSlot& s : slots_.slots) {
        s.set_u32(race_slot::part, 1);
        // A clock at the very top of the range never counts as the oldest, so eight such slots
        // leave nothing to take.
        s.set_u32(race_slot::drop_clock, 0xFFFFFFFFu);
    }
    Status full = ok();
    car([&](CarImage c) { full = fill_race_slot(fall_, 0.0f, slots_, 0, c, 9); });
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().text, no_slot_to_take);
    EXPECT_EQ(parts_left() >> 9 & 1, 0u);  // already gone
}

TEST_F(BrokenParts, APartIsThrownFromItsPlaceOnTheCar) {
    // The same number that the slot stores also picks the offset; x, y and z lie 256 floats apart.
    const std::uint32_t n = 13 + 80;
    fall_.offsets[n] = 1000.0f;
    fall_.offsets[n + 256] = -2000.0f;
    fall_.offsets[n + 512] = 3000.5f;  // rounds to even
    fall_.lift_speed = 4.0f;
    car([](CarImage c) {
        c.set_i32(car::position, 10);
        c.set_i32(car::position + 4, 20);
        c.set_i32(car::position + 8, 30);
        c.set_f32(car::velocity + 4, 1.0f);
        c.set_f32(car::spin + 8, 0.25f);
        c.set_u32(part_fields::probe_face_4, 77);
    });
    Status status = ok();
    // The factor 0.5 works on the offset after rounding: z gives 3000 * 0.5 = 1500, where 3000.5
    // would give 1500.25. Only y adds a car velocity and the lift here: -1000 + 1 + 4 = -995.
    car([&](CarImage c) { status = fill_race_slot(fall_, 0.5f, slots_, 0, c, 13); });
    ASSERT_TRUE(status);
    const RaceSlot& s = slots_.slots[0];
    EXPECT_EQ(s.i32(race_slot::position), 1010);
    EXPECT_EQ(s.i32(race_slot::position + 4), -1980);
    EXPECT_EQ(s.i32(race_slot::position + 8), 3030);
    EXPECT_EQ(s.f32(race_slot::speed), 500.0f);
    EXPECT_EQ(s.f32(race_slot::speed + 4), -1000.0f + 1.0f + 4.0f);
    EXPECT_EQ(s.f32(race_slot::speed + 8), 1500.0f);
    EXPECT_EQ(s.f32(race_slot::spin + 8), 0.25f);
    EXPECT_EQ(s.u32(race_slot::face), 77u);
    EXPECT_EQ(s.f32(race_slot::orientation), 1.0f);
}

}  // namespace
}  // namespace zelk::physics::testing
