/*
 * Checks the drivers table: counting, saving, shuffling, the computer-run stage and the resets.
 * The table has 180 slots of 148 bytes, and the drivers in use end at the first end value in a
 * name entry, which the walking functions must find before they change anything. Random results
 * are checked by running the same generator from the same seed beside the store, so the number and
 * order of draws are part of what is tested.
 */
#include "game_data/drivers_store.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game_data_fixture.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk {
namespace {

namespace df = driver_field;
using DriversStore = test::GameDataTest;

TEST_F(DriversStore, TheCountEndsAtTheFirstMissingName) {
    EXPECT_EQ(*drivers_store::count(*owners), 180u);  // the owners' table is full and ended
    set_driver_count(1);
    set_driver_word(0, df::name_entry, 0xFFFFFFFFu);
    // Slot 0 itself holds the end value here, yet the count is 1: the search for the end begins
    // behind it.
    EXPECT_EQ(*drivers_store::count(*owners), 1u);  // slot 0 always counts
    set_driver_count(178);
    EXPECT_EQ(*drivers_store::count(*owners), 178u);

    // Leaves the full table without an end value, so a walk has nothing to stop at and must fail
    // instead of running past the last slot.
    set_driver_count(180, 0);
    set_driver_word(4, df::state, 4);
    EXPECT_EQ(drivers_store::count(*owners).error().text, drivers_store::no_end_entry);
    // The three calls run while the list is built, before the first check. The state read after
    // the loop therefore covers them together: a function that wrote before finding the end would
    // have changed it.
    for (Status walked : {drivers_store::restart_drivers(*owners), drivers_store::reset_condition(*owners),
                          drivers_store::clear_points(*owners)}) {
        ASSERT_FALSE(walked.ok());
        EXPECT_EQ(walked.error().text, drivers_store::no_end_entry);
    }
    EXPECT_EQ(driver_word(4, df::state), 4u);  // nothing changed
    std::uint32_t random = 0x1234567;
    drivers_store::shuffle_groups(*owners, random);  // does not walk the count
}

TEST_F(DriversStore, TheSavedFormIsTheWholeTable) {
    set_driver_word(179, df::overall_points + 24, 0xABCD);
    Bytes saved = drivers_store::to_saved(*owners);
    // 180 records of 148 bytes make 26640. The word written lies at 179 * 148 + 144 = 26636, the
    // table's last four bytes, so a form cut short would lose it. Its low byte 0xCD comes first.
    ASSERT_EQ(saved.size(), 26640u);
    EXPECT_EQ(saved[179 * 148 + 144], 0xCD);
    // Cleared so that the value read after loading can only have come from the saved bytes.
    set_driver_word(179, df::overall_points + 24, 0);
    ASSERT_TRUE(drivers_store::from_saved(*owners, saved).ok());
    EXPECT_EQ(driver_word(179, df::overall_points + 24), 0xABCDu);
    saved.pop_back();
    EXPECT_EQ(drivers_store::from_saved(*owners, saved).error().text, "saved drivers of another length than the table");
}

TEST_F(DriversStore, TheShuffleSwapsWithinEachGroupInItsOrder) {
    // The expected order: the same swaps done on a plain list of slot numbers.
    std::uint32_t random = 0xC0FFEE11u, expected_random = random;
    std::vector<std::uint32_t> order(180);
    for (std::uint32_t s = 0; s < 180; ++s) order[s] = s;
    struct Group {
        std::uint32_t first, size, swaps;
    };
    // The order of the groups matters because they share one random sequence: slots 90 to 139
    // first, then 140 to 169, 170 to 179, and 0 to 89 last. A swap stays inside its group.
    for (Group g : {Group{90, 50, 50}, Group{140, 30, 30}, Group{170, 10, 10}, Group{0, 90, 90}})
        for (std::uint32_t k = 0; k < g.swaps; ++k) {
            // The draws are separate declarations so that a is surely drawn before b; as arguments
            // of one call their order would be unspecified.
            std::uint32_t a = math::next_random(expected_random), b = math::next_random(expected_random);
            std::swap(order[g.first + a % g.size], order[g.first + b % g.size]);
        }
    drivers_store::shuffle_groups(*owners, random);
    // Equal end states show that the store made the same 360 draws, two for each of 180 swaps, and
    // no more.
    EXPECT_EQ(random, expected_random);
    for (std::uint32_t s = 0; s < 180; ++s) EXPECT_EQ(driver_word(s, df::name_entry), order[s]) << s;
}

TEST_F(DriversStore, TheComputerStagePenalisesAndRetires) {
    set_driver_count(177);
    std::uint32_t random = 0x9E3779B9u;
    // 177 drivers are one too few: penalties are drawn over 178 slots.
    EXPECT_EQ(drivers_store::computer_stage(*owners, random, {}).error().text, drivers_store::too_few);

    set_driver_count(178);
    for (std::uint32_t s = 0; s < 178; ++s) {
        // State 1 marks a driver still running and 4 one who is out. Only slots 0 to 3 can be
        // retired.
        set_driver_word(s, df::state, s < 4 ? 1 : 4);
        set_driver_word(s, df::stage_time, 1000);
        set_driver_word(s, df::total_time, 5000);
    }
    // The same draws, worked out beside the store.
    std::uint32_t seed = 0x9E3779B9u, shadow = seed;
    std::vector<std::uint32_t> added(178, 0);
    for (int d = 0; d < 8; ++d) {
        std::uint32_t r = math::next_random(shadow), p = math::next_random(shadow);
        // A penalty is 18500 to 21499. It is added up because the eight draws may name a slot
        // twice, and it also falls on drivers already out.
        added[r % 178] += p % 3000 + 18500;
    }
    std::uint32_t w = math::next_random(shadow);
    // The two low bits give 1 to 4 retirements: a word ending in binary 10 gives 1 + 2 = 3.
    std::uint32_t retirements = 1 + (w & 3);
    // At most four drivers run: retiring up to four of them leaves the others as they were.
    bool flow_ran = false;
    random = seed;
    Result<std::string> stage = drivers_store::computer_stage(*owners, random, {nullptr, [&] {
                                                                       flow_ran = true;
                                                                       return ok();
                                                                   }});
    ASSERT_TRUE(stage.ok()) << stage.error().text;
    EXPECT_EQ(*stage, "") << "every slot a draw names lies among 178 drivers";
    EXPECT_TRUE(flow_ran);
    std::uint32_t retired = 0;
    for (std::uint32_t s = 0; s < 178; ++s) {
        // A retired driver's total is this fixed value whatever penalty was drawn, so the sums
        // below do not apply.
        if (s < 4 && driver_word(s, df::state) == 4) {
            ++retired;
            EXPECT_EQ(driver_word(s, df::total_time), 3'600'010u);
            continue;
        }
        EXPECT_EQ(driver_word(s, df::stage_time), 1000 + added[s]) << s;
        EXPECT_EQ(driver_word(s, df::total_time), 5000 + added[s]) << s;
    }
    EXPECT_EQ(retired, retirements);
}

// A draw naming a slot past the walked drivers picks none and keeps the first such message; the
// draws below the count leave a kept message as it is.
TEST(DriversDraw, ASlotPastTheWalkedOnesPicksNoneAndKeepsTheFirstMessage) {
    struct Case {
        std::uint32_t n;
        std::string kept;
    };
    for (const Case& c : {Case{0, ""}, Case{90, ""}, Case{178, ""}, Case{90, "an earlier message"}}) {
        std::uint32_t random = 0x9E3779B9u, shadow = random;
        std::string message = c.kept;
        bool passed_one = false;
        for (int d = 0; d < 40; ++d) {
            const std::uint32_t slot = math::next_random(shadow) % 178;
            const std::optional<std::uint32_t> drawn = drivers_store::draw_driver(random, c.n, message);
            // The generator moves on by one step even when the draw picks none, which keeps later
            // draws in line.
            EXPECT_EQ(random, shadow);
            if (slot < c.n) {
                EXPECT_EQ(drawn, slot) << c.n;
            } else {
                EXPECT_EQ(drawn, std::nullopt) << c.n;
                passed_one = true;
            }
        }
        // With 178 walked no slot can be past them; with 0 or 90 this seed must give at least one
        // in 40 draws.
        EXPECT_EQ(passed_one, c.n < 178) << c.n;
        const std::string expected = !c.kept.empty() || !passed_one ? c.kept : std::string(drivers_store::past_walked);
        EXPECT_EQ(message, expected) << c.n;
    }
}

TEST_F(DriversStore, ARandomWordOfZeroEndsTheRetirementDraws) {
    set_driver_count(178);
    // The running drivers sit at 100 to 103, out of reach of a generator stuck on slot 0. The
    // stage has to give up with an error here instead of drawing without end.
    for (std::uint32_t s = 0; s < 178; ++s) set_driver_word(s, df::state, s >= 100 && s < 104 ? 1 : 4);
    std::uint32_t random = 0;  // steps to 0 for ever: only slot 0 is ever drawn, and it is retired
    EXPECT_EQ(drivers_store::computer_stage(*owners, random, {}).error().text, drivers_store::too_few);
}

TEST_F(DriversStore, PointsAndConditionStartAfresh) {
    set_driver_count(178);
    set_driver_word(178, df::condition, 0);  // built at 100: a slot past the drivers is left as it is
    ASSERT_TRUE(drivers_store::clear_points(*owners).ok());
    ASSERT_TRUE(drivers_store::reset_condition(*owners).ok());
    EXPECT_EQ(driver_word(177, df::stage_points), 0xFFFFFFFFu);
    EXPECT_EQ(driver_word(177, df::overall_points + 24), 0u);
    // Offset 44 is the twelfth condition word, so the reset reaches beyond the first.
    EXPECT_EQ(driver_word(177, df::condition + 44), 100u);
    EXPECT_EQ(driver_word(178, df::condition), 0u);  // past the drivers
    // Players' points start from another value than drivers': all bits set here, where the
    // driver's overall word above is 0.
    EXPECT_EQ(player_word(3, player_field::overall_points + 20), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zelk
