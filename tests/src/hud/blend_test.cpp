/*
 * Checks how car state is blended between two recorded steps for drawing, from the number rules up
 * to whole cars. The frame tests record a previous and a current step, call blend_cars, and read
 * the blended words straight from the car blocks, because the blend is written in place. The
 * returned BlendList keeps each car's own state and puts it back when it is destroyed, so the
 * blended values must be read while the list is alive. Two groups of words are judged separately,
 * and a jump in one leaves the other blending.
 */
#include "hud/frame/blend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "zelk/test/race_frame.hpp"

namespace zelk::race::blend {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(BlendRules, IntegerRuleRoundsHalvesAwayAndSaturates) {
    struct Case {
        std::int32_t previous, current;
        float t;
        std::int32_t blended;
    };
    // The rule adds the rounded step to the previous value: 100 to 103 at 0.25 is 100 +
    // round(0.75) = 101. In the last row 2 x 2e9 = 4e9 is held at 2,147,483,647, and adding 1
    // wraps to the lowest value.
    const Case cases[] = {
        {100, 103, 0.25f, 101},  // 0.75 rounds to 1
        {0, 2, 0.25f, 1},        // 0.5 rounds away from zero
        {0, -2, 0.25f, -1},      // and so does -0.5
        {5, 5, 0.7f, 5},
        {0, 100, nan, 0},  // a NaN step counts as 0
        // The difference wraps in 32 bits: INT_MIN to INT_MAX is a step of -1.
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 1.0f,
         std::numeric_limits<std::int32_t>::max()},
        // A step past the range is held at its end before it is added (and the sum wraps).
        {1, 3, 2e9f, static_cast<std::int32_t>(0x80000000u)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blend_int(c.previous, c.current, c.t), c.blended) << c.previous << " -> " << c.current << " at " << c.t;
}

TEST(BlendRules, FloatRuleKeepsTheCurrentValueOfAnyNonFiniteEnd) {
    EXPECT_EQ(blend_float(1.0f, 3.0f, 0.25f), 1.5f);
    EXPECT_EQ(blend_float(nan, 3.0f, 0.25f), 3.0f);
    EXPECT_EQ(blend_float(inf, 3.0f, 0.25f), 3.0f);
    // A NaN equals nothing, itself included, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(blend_float(1.0f, nan, 0.25f)));
    float previous[16], current[16], out[16];
    for (int i = 0; i < 16; ++i) previous[i] = static_cast<float>(i), current[i] = static_cast<float>(i + 4);
    // One infinite element must not affect its neighbours: element 0 goes from 0 to 4 and gives 2,
    // element 15 goes from 15 to 19 and gives 17, and element 5 keeps its current value.
    current[5] = inf;
    blend_matrix(out, previous, current, 0.5f);
    EXPECT_EQ(out[0], 2.0f);
    EXPECT_EQ(out[15], 17.0f);
    EXPECT_EQ(out[5], inf);
}

// Car block offsets of the words the cases move.
constexpr std::size_t position = 216, crash_matrix = 152, camera_view = 1480, place_word = 1508, word_a = 1520;
constexpr std::size_t value_g = 1544, wheel_turns = 400;

// Holds a race frame and writes step records into it by hand. Call step for a car before blend,
// and keep the list that blend returns: dropping it restores the cars at once.
struct Steps {
    test::RaceFrame frame{1, 2};

    // Records the car's block as its previous step, then applies `change` to the block and
    // records it as the current step.
    template <typename Change>
    void step(std::uint32_t car, Change change) {
        RecordHalf previous, current;
        previous.set_u8(0, 1);
        previous.put_bytes(4, state_of(ImageCRef<blocks::car_size>(frame.cars().data() + car * blocks::car_size)).all());
        // The change must fall between the two captures. Made earlier, both halves would hold the
        // same state and there would be nothing to blend.
        change(frame);
        current.set_u32(0, 1);
        current.put_bytes(4, state_of(ImageCRef<blocks::car_size>(frame.cars().data() + car * blocks::car_size)).all());
        frame.records[car] = {previous, current};
    }
    BlendList blend(float t) { return blend_cars(*frame.session, *frame.context.blend_records, t); }
};

TEST(FrameBlend, BlendsBothGroupsOfASteadyCarAndRestoresItAfterwards) {
    Steps steps;
    steps.frame.set_car<std::int32_t>(0, position, 100);
    steps.step(0, [](test::RaceFrame& f) {
        f.set_car<std::int32_t>(0, position, 103);
        f.set_car<std::int32_t>(0, wheel_turns, 2);
        f.set_car<std::int32_t>(0, place_word, 4);
        f.set_car<std::int32_t>(0, word_a, -8);
        f.set_car<float>(0, value_g, 2.0f);
        f.set_car<float>(0, crash_matrix, 0.5f);
    });
    const auto fixed = steps.frame.cars();
    {
        // The inner block ends the list's life before the final comparison, which then sees the
        // restored bytes. At 0.25 the position is 100 + round(0.75) = 101, wheel_turns is
        // round(0.5) = 1 and word_a is -8 x 0.25 = -2.
        BlendList list = steps.blend(0.25f);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].car, 0u);
        EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, position), 101);
        EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, wheel_turns), 1);
        EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, place_word), 1);
        EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, word_a), -2);
        EXPECT_EQ(steps.frame.car_word<float>(0, value_g), 0.5f);
        EXPECT_EQ(steps.frame.car_word<float>(0, crash_matrix), 0.125f);
    }
    EXPECT_TRUE(steps.frame.cars() == fixed);
}

TEST(FrameBlend, AJumpOrACameraChangeKeepsOnlyItsOwnGroupCurrent) {
    struct Case {
        const char* name;
        std::size_t at;
        std::int32_t int_value;
        float float_value;
        bool group1_blends, group2_blends;
    };
    // Position and the crash matrix decide for group 1, the camera view and the place words for
    // group 2. The position limit is inclusive: a move of exactly 524,288 still blends, and one
    // more does not.
    const Case cases[] = {
        {"a position jump past 524,288", position + 4, 524'289, 0, false, true},
        {"a position move of 524,288", position + 4, 524'288, 0, true, true},
        {"a matrix element moved past 1.0", crash_matrix + 8, 0, 1.5f, false, true},
        {"a NaN matrix element", crash_matrix + 8, 0, nan, false, true},
        {"a camera view change", camera_view, 3, 0, true, false},
        {"a place word jump", place_word + 8, 600'000, 0, true, false},
    };
    for (const Case& c : cases) {
        Steps steps;
        auto change = [&](test::RaceFrame& f) {
            // These two words show which group blended. No row's offset overlaps them, so the
            // write below cannot disturb them.
            f.set_car<std::int32_t>(0, position, 100);
            f.set_car<std::int32_t>(0, word_a, 40);
            // The matrix is 16 floats in the 64 bytes from 152 to 215, right before position at
            // 216; offsets outside it take the integer value.
            if (c.at >= crash_matrix && c.at < crash_matrix + 64)
                f.set_car<float>(0, c.at, c.float_value);
            else
                f.set_car<std::int32_t>(0, c.at, c.int_value);
        };
        steps.step(0, change);
        BlendList list = steps.blend(0.5f);
        ASSERT_EQ(list.size(), 1u) << c.name;
        // At 0.5 a blended position is halfway from 0 to 100, and a group that is held back shows
        // the current 100. The car is listed in both cases.
        EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, position), c.group1_blends ? 50 : 100) << c.name;
        EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, word_a), c.group2_blends ? 20 : 40) << c.name;
    }
}

TEST(FrameBlend, ACarChangedSinceItsLastStepOrWithoutBothStepsIsNotTouched) {
    Steps steps;
    steps.step(0, [](test::RaceFrame& f) { f.set_car<std::int32_t>(0, position, 100); });
    steps.step(1, [](test::RaceFrame& f) { f.set_car<std::int32_t>(1, position, 100); });
    // These edits come after the steps were recorded, so the block no longer matches the recorded
    // bytes; only a difference inside the recorded state rules the car out.
    steps.frame.set_car<std::int32_t>(0, 3000, 7);  // outside the drawable state: still steady
    steps.frame.set_car<std::int32_t>(1, position + 8, 1);  // inside it: changed since the step
    steps.frame.records[2][0].set_u8(0, 1);                 // car 2 has no current step
    const auto before = steps.frame.cars();
    BlendList list = steps.blend(0.5f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].car, 0u);
    EXPECT_EQ(steps.frame.car_word<std::int32_t>(0, position), 50);
    const auto after = steps.frame.cars();
    // Car blocks lie one after another, so starting one block in compares everything except car 0,
    // the only car that may have changed.
    EXPECT_TRUE(std::equal(after.data() + blocks::car_size, after.data() + after.size,
                           before.data() + blocks::car_size));
}

TEST(FrameBlend, AListOfMoreThanEightEntriesRestoresThemAll) {
    test::RaceFrame frame{1, 2};
    const auto fixed = frame.cars();
    {
        BlendList list(*frame.session);
        for (std::uint64_t n = 0; n < 10; ++n) {
            BlendEntry entry;
            // Ten entries alternate between cars 0 and 1, five each. Entries for the same car
            // carry the same saved state, so the result does not depend on the order of restoring.
            entry.car = n % 2;
            entry.own = state_of(ImageCRef<blocks::car_size>(fixed.data() + entry.car * blocks::car_size));
            list.push(entry);
        }
        // Written after the entries were saved, so the final comparison fails unless the list's
        // destruction really puts car 1 back.
        frame.set_car<std::int32_t>(1, position, 77);
        EXPECT_EQ(list.size(), 10u);
    }
    EXPECT_TRUE(frame.cars() == fixed);
}

}  // namespace
}  // namespace zelk::race::blend
