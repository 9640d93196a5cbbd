/*
 * Checks the list of splits taken from a stage line and the bar whose parts are built from it.
 * init_checkpoints collects the marked positions into the session's split record; init_overlay
 * reads that list and writes the part lengths and their total to the stage bar, so it has to run
 * second. Tests load a line with chosen distances and marks, run one or both steps and compare the
 * two records.
 */
#include "race/closing/split_list.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "owners/owners.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/stage_line.hpp"

namespace zelk::race {
namespace {

namespace sr = sections::split_record;
namespace sb = stage_bar;

class SplitsAndBar : public ::testing::Test {
  protected:
    // A straight line of `count` positions 0x10000 apart whose listed positions are checkpoints.
    void load_line(std::uint32_t count, const std::vector<std::uint32_t>& checkpoints) {
        test::StageLineBuilder line;
        line.add_straight(count, 0x10000).mark(0, 1);
        for (std::uint32_t p : checkpoints) line.mark(p, 2);
        line.load(*session);
    }
    // Despite the field's name this is the index of the last split: two splits give 1, and none
    // gives -1.
    std::int32_t last_index() { return session->split_record.read()->i32(sr::split_count); }
    std::int32_t split(std::size_t k) { return session->split_record.read()->i32(sr::split_list + 4 * k); }
    std::int32_t parts() { return session->stage_bar.read()->i32(sb::part_count); }
    float part(std::size_t k) { return session->stage_bar.read()->f32(sb::lengths + 4 * k); }
    float total() { return session->stage_bar.read()->f32(sb::total); }

    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<SceneOwner> scene = std::make_unique<SceneOwner>();
};

TEST_F(SplitsAndBar, TheSplitsAreTheMarkedPositionsBetweenTheEnds) {
    load_line(10, {3, 7, 9});  // 9 is the last position: numsortedm1, not taken
    ASSERT_TRUE(init_checkpoints(*session).ok());
    EXPECT_EQ(last_index(), 1);
    EXPECT_EQ(split(0), 3);
    EXPECT_EQ(split(1), 7);
}

TEST_F(SplitsAndBar, FewSplitsGiveABarOfOnePart) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> checkpoints;
        std::int32_t last;
    };
    // A part lies between two splits, so fewer than two leave nothing to measure and the bar
    // becomes one part of length 1.
    const Case cases[] = {{"only the start face", {}, -1}, {"one split", {4}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_line(8, c.checkpoints);
        ASSERT_TRUE(init_checkpoints(*session).ok());
        EXPECT_EQ(last_index(), c.last);
        ASSERT_TRUE(init_overlay(*session, *scene).ok());
        EXPECT_EQ(parts(), 1);
        EXPECT_EQ(part(0), 1.0f);
        EXPECT_EQ(total(), 1.0f);
    }
}

TEST_F(SplitsAndBar, ALineNotOrderedLeavesLastIndexZeroAndTwoFacesAreRefused) {
    test::StageLineBuilder one;
    one.add({0, 0, 1});
    one.load(*session);
    // The 7 shows that the 0 below is written by the step. A line of one face gives 0 here, not
    // the -1 of an ordered line without splits.
    session->split_record.write()->set_i32(sr::split_count, 7);
    ASSERT_TRUE(init_checkpoints(*session).ok());
    EXPECT_EQ(last_index(), 0);

    // Two faces are ordered but leave no position between the start and the last one, and the step
    // returns an error.
    load_line(2, {});
    EXPECT_EQ(init_checkpoints(*session).error(), Error::bad_input(std::string(checkpoint_end_low)));
}

TEST_F(SplitsAndBar, PartsFollowTheDistancesBetweenSplits) {
    // Splits at positions 2 and 5 of a line whose distances are 3 × 0x10000 and then an odd unit.
    test::StageLineBuilder line;
    for (std::int32_t d : {0, 0x10000, 0x20000, 0x30000, 0x40000, 0x50001, 0x60000, 0x70000}) line.add({d, 0, 0});
    line.mark(0, 1).mark(2, 2).mark(5, 2).mark(6, 2);
    line.load(*session);
    // With this constant at 2 the scale cancels out, so each part is its halved distance / 65,536.
    session->physics_constants.set(3952, 2.0f);
    ASSERT_TRUE(init_checkpoints(*session).ok());
    ASSERT_EQ(last_index(), 2);
    ASSERT_TRUE(init_overlay(*session, *scene).ok());
    // Three splits, at positions 2, 5 and 6, bound two parts.
    EXPECT_EQ(parts(), 2);
    // (0x30001 >> 1) = 0x18000: / 65,536 / 2 × 2 = 1.5; then (0x0FFFF >> 1) = 0x7FFF.
    EXPECT_EQ(part(0), 1.5f);
    // The values need at most 17 bits, so the floats are exact and can be compared for equality.
    EXPECT_EQ(part(1), static_cast<float>(0x7FFF) / 65536.0f);
    EXPECT_EQ(total(), 1.5f + static_cast<float>(0x7FFF) / 65536.0f);
    // The scene keeps the halved distance of the last part.
    EXPECT_EQ(scene->temporary, 0x7FFF);
}

TEST_F(SplitsAndBar, AnOddNegativeDistanceHalvesTowardMinusInfinity) {
    test::StageLineBuilder line;
    // The distance falls from 10 at the first split to 7 at the second. The shift takes -3 to -2,
    // where a division by 2 would give -1.
    for (std::int32_t d : {0, 10, 7, 7, 7}) line.add({d, 0, 0});
    line.mark(0, 1).mark(1, 2).mark(2, 2);
    line.load(*session);
    ASSERT_TRUE(init_checkpoints(*session).ok());
    ASSERT_TRUE(init_overlay(*session, *scene).ok());
    EXPECT_EQ(scene->temporary, -2) << "-3 >> 1";
}

TEST_F(SplitsAndBar, TheListHoldsFiveHundredThirteenSplitsAndTheBarSixtyFourParts) {
    struct Case {
        std::uint32_t splits;
        std::string_view refusal;  // empty: both steps pass
        std::int32_t parts;
    };
    // 65 splits make 64 parts, the most the bar takes. 66 and 513 still fit the list and are
    // refused by the overlay; 514 is refused by init_checkpoints, so the overlay is not run. In
    // the refused rows the part count is not compared.
    const Case cases[] = {{65, "", 64}, {66, too_many_parts, 0}, {513, too_many_parts, 0}, {514, too_many_checkpoints, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.splits);
        std::vector<std::uint32_t> marked;
        for (std::uint32_t k = 0; k < c.splits; ++k) marked.push_back(1 + k);
        // Two more positions than splits: the start face at 0 and an unmarked last position, so
        // each marked position counts as a split.
        load_line(c.splits + 2, marked);
        Status result = init_checkpoints(*session);
        if (result.ok()) {
            EXPECT_EQ(last_index(), static_cast<std::int32_t>(c.splits) - 1);
            result = init_overlay(*session, *scene);
        }
        if (c.refusal.empty()) {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(parts(), c.parts);
        } else {
            EXPECT_EQ(result.error(), Error::bad_input(std::string(c.refusal)));
        }
    }
}

TEST_F(SplitsAndBar, TheOverlayClearsTheSplitStateOfTheBarAndTheCars) {
    load_line(6, {});
    {
        auto cars = session::car_blocks_mut(*session);
        for (std::size_t c = 0; c < blocks::car_count; ++c) {
            cars->set_u32(c * blocks::car_size + 3260, 5);
            cars->set_u32(c * blocks::car_size + 3292, 5);
            cars->set_u32(c * blocks::car_size + 3300, 5);
            // This word lies between two that are cleared, at 3292 and 3300, so clearing the whole
            // range in one go would fail the test.
            cars->set_u32(c * blocks::car_size + 3296, 5);  // not a split word
        }
    }
    {
        auto bar = session->stage_bar.write();
        // The three fields differ in width, 1, 4 and 8 bytes, and are read back at the same
        // widths.
        bar->set_u8(sb::split_flash, 1);
        bar->set_u32(sb::split_word, 1);
        bar->set_u64(sb::split_wide, 1);
    }
    // The overlay needs a split list for the line just loaded, even though this one has no splits.
    ASSERT_TRUE(init_checkpoints(*session).ok());
    ASSERT_TRUE(init_overlay(*session, *scene).ok());
    {
        auto bar = session->stage_bar.read();
        EXPECT_EQ(bar->u8(sb::split_flash), 0);
        EXPECT_EQ(bar->u32(sb::split_word), 0u);
        EXPECT_EQ(bar->u64(sb::split_wide), 0u);
        EXPECT_EQ(bar->i32(sb::frame_a + 4), 128);
        EXPECT_EQ(bar->i32(sb::frame_b + 8), 80);
    }
    auto cars = session::car_blocks_mut(*session);
    for (std::size_t c = 0; c < blocks::car_count; ++c) {
        EXPECT_EQ(cars->u32(c * blocks::car_size + 3260), 0u);
        EXPECT_EQ(cars->u32(c * blocks::car_size + 3292), 0u);
        EXPECT_EQ(cars->u32(c * blocks::car_size + 3300), 0u);
        EXPECT_EQ(cars->u32(c * blocks::car_size + 3296), 5u);
    }
}

}  // namespace
}  // namespace zelk::race
