// The per-frame shape step on synthetic objects: the hand-over it needs, the cars' morphs by
// their octants' weights and the checks made before any write, the shape animation's switching
// and holding, the splines' phase and point limits, and the frame timer's share.
#include <gtest/gtest.h>

#include <bit>
#include <memory>

#include "effects/run_shapes.hpp"
#include "zelk/core/effects/splines.hpp"
#include "zelk/test/shape_objects.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using test::ShapeObjects;

// These object numbers index the first_point and point_count tables, while source_first is a point
// number.
constexpr std::uint32_t morph_target = 5, morph_source = 6;
constexpr std::uint32_t source_first = 10;

// One car morphing target object 5 (points 0 and 1) toward source object 6 (points 10 and 11),
// its base point list 1 holding the target's points.
struct ShapeStep : ::testing::Test {
    std::unique_ptr<marks::MarksBlock> block = std::make_unique<marks::MarksBlock>();
    ShapeObjects objects;
    bool shown_at_start = false, shown_at_end = false;
    int shown_calls = 0;
    std::int32_t clock_ns = 1000;

    void SetUp() override {
        objects.set_point(0, 10, 10, 10);
        objects.set_point(1, 20, 20, 20);
        objects.set_point(10, -90, 10, -90);
        objects.set_point(11, 20, 20, 20);  // equal to its base point
        objects.first_point = {};
        objects.first_point[morph_source] = source_first;
        objects.point_count[morph_target] = 2;
        objects.hand_over(*block, {});
        {
            // This is list 0 of the block, which the settings below call list 1: the setting
            // counts from one, and 0 means no list. The list must have at least as many points as
            // the target object.
            marks::BasePointList::Step step(block->base_lists.lists[0]);
            step.value() = std::vector<marks::BasePoint>{{10, 10, 10}, {20, 20, 20}};
        }
        auto record = objects.settings.write();
        record->set_i32(ms::car_count, 1);
        record->set_u32(ms::target_object, morph_target);
        record->set_u32(ms::source_object, morph_source);
        record->set_u32(ms::base_list, 1);
        record->set_u32(ms::kept_word, 0x1234);
        for (std::size_t k = 0; k < 8; ++k) {
            record->set_f32(ms::weights + 4 * k, 0.5f + static_cast<float>(k) * 0.0f);
            // These bits are a NaN as an f32 and differ from the bits of each weight set here, so
            // the first step takes the car as changed and morphs it.
            record->set_u32(ms::kept_weights + 4 * k, 0xFFFFFFFFu);
        }
        record->set_f32(ms::weights + 4 * 5, 0.25f);  // octant 5: x < 0, y >= 0, z < 0
    }
    ShapeTimer timer() {
        // The first question in a step is answered with shown_at_start and later ones with
        // shown_at_end, so a test can change the window's state in mid-step. Each clock reading is
        // 500 later than the one before, so two readings never give a share of zero length.
        return {[this] { return ++shown_calls == 1 ? shown_at_start : shown_at_end; }, [this] { return clock_ns += 500; }};
    }
    Status step(std::int32_t race_clock = 0) {
        // The count restarts with each step. Without this, a second step in the same test would
        // get only the end-of-step answer.
        shown_calls = 0;
        const ShapeTables tables = objects.tables();
        return run_shapes(ShapeScene{tables, race_clock}, *block, timer());
    }
    std::int32_t setting(std::size_t offset) { return objects.settings.read()->i32(offset); }
};

TEST_F(ShapeStep, BeforeTheHandOverNothingIsWritten) {
    block->handover.write()->handed = 0;
    EXPECT_EQ(step().error().text, "no marks settings");
    // The frame count stays at 0 too, so the refusal comes before the step counts the frame.
    EXPECT_EQ(block->frame.read()->frame_count, 0u);
    EXPECT_EQ(objects.point(0), (marks::Point3{10, 10, 10}));
}

TEST_F(ShapeStep, AChangedCarMorphsByItsPointsOctantAndKeepsItsWeights) {
    ASSERT_TRUE(step().ok());
    // Source point (-90, 10, -90) lies in octant 5: 10 + (-100) * 0.25 = -15 on x and z.
    EXPECT_EQ(objects.point(0), (marks::Point3{-15, 10, -15}));
    // A source point equal to its base point leaves the target's point as it was.
    EXPECT_EQ(objects.point(1), (marks::Point3{20, 20, 20}));
    // The morph word is -1 on a frame that morphed the car. On a frame with unchanged weights it
    // takes the kept word instead, as the second step below shows.
    EXPECT_EQ(setting(ms::morph_word), -1);
    EXPECT_EQ(objects.settings.read()->f32(ms::kept_weights + 4 * 5), 0.25f);

    // The next frame finds the weights kept: the target stays, the morph word is the kept word.
    objects.set_point(0, 1, 2, 3);
    ASSERT_TRUE(step().ok());
    EXPECT_EQ(objects.point(0), (marks::Point3{1, 2, 3}));
    EXPECT_EQ(setting(ms::morph_word), 0x1234);
    EXPECT_EQ(block->frame.read()->frame_count, 2u);
}

TEST_F(ShapeStep, TheMorphsChecksComeBeforeAnyWrite) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string_view text;
    };
    // The point room is 0x10000 bytes at 12 bytes a point, which fits 5,461 points. A first point
    // of 5,460 leaves room for one, and the object has two, so its second point falls outside. In
    // the last case the object claims 3 points against a base list of 2.
    const Case cases[] = {
        {"nine cars", [this] { objects.settings.write()->set_i32(ms::car_count, 9); }, "more than 8 cars"},
        {"no base list", [this] { objects.settings.write()->set_u32(ms::base_list, 0); }, "a null base point list"},
        {"points past the room",
         [this] { objects.first_point[morph_source] = 0x10000 / 12 - 1; },
         "points past the object points' room"},
        {"a short base list", [this] { objects.point_count[morph_target] = 3; },
         "a base point list shorter than the object's points"},
    };
    for (const Case& c : cases) {
        // The fixture is set up again for each case so that an earlier change does not linger. The
        // change has to follow it, since SetUp would overwrite the count and list number that some
        // cases alter.
        SetUp();
        c.change();
        EXPECT_EQ(step().error().text, c.text) << c.what;
        EXPECT_EQ(objects.point(0), (marks::Point3{10, 10, 10})) << c.what;
        EXPECT_EQ(setting(ms::morph_word), 0) << c.what;
    }
}

TEST_F(ShapeStep, MaskWordZeroNeverAdvancesTheAnimation) {
    // Mask number 8 is the last of the nine, counted from 0, and it is accepted while 9 is refused
    // below. The animation stays still although 100 ms pass in each step and the race clock runs
    // up to 1,940.
    objects.settings.write()->set_u32(ms::mask_number, 8);
    block->frame.write()->elapsed = 100;
    for (std::int32_t t = 0; t < 2000; t += 97) ASSERT_TRUE(step(t).ok());
    EXPECT_EQ(block->mask_store.read()->position, 0);
    EXPECT_EQ(block->shapes.read()->switch_flag, 0);

    objects.settings.write()->set_u32(ms::mask_number, 9);
    EXPECT_EQ(step(5000).error().text, "a mask number past the masks' 9");
}

TEST_F(ShapeStep, ModeOneHoldsTheAnimationBelowStepIndexEight) {
    objects.settings.write()->set_u32(ms::animation_mode, 1);
    block->frame.write()->elapsed = 100;
    const auto switched_on = [this] {
        auto shapes = block->shapes.write();
        shapes->next_switch = 1000;  // before the switch time with the switch on: the animation runs
        shapes->switch_flag = 1;
    };
    switched_on();
    ASSERT_TRUE(step(0).ok());
    EXPECT_EQ(block->mask_store.read()->position, 0);

    // The switch state is put back so that both steps start alike and only the step index differs
    // between them.
    switched_on();
    block->shapes.write()->step_index = 8;
    ASSERT_TRUE(step(0).ok());
    EXPECT_EQ(block->mask_store.read()->position, 1155300);  // 100 ms at 11553 a millisecond
    // The step index is the position's whole part above 16 fraction bits: 1155300 / 65536 is about
    // 17.6, so the index is 17.
    EXPECT_EQ(block->shapes.read()->step_index, (1155300u >> 16) & 0xFF);
    // The step index picks the step numbers and directions: entry 17 is 17.
    EXPECT_EQ(block->mask_store.read()->step_1, 17);
    EXPECT_EQ(block->shapes.read()->direction_1, 1);
}

TEST(SplinePhase, TheHoldRunAndIdleFlagsMoveThePhase) {
    struct Case {
        std::int32_t phase;
        std::uint32_t h;
        bool hold;
        std::uint32_t run;
        std::int32_t after;
    };
    // While held, the phase moves by h toward 128 and stops there: 100 + 60 would be 160 and gives
    // 128, while 200 - 60 gives 140. Idle, it leaves 128 for the nearer end, so 100 falls to 90
    // and 130 rises to 140. Running, it rises from either half, as 10 goes to 70. Passing 256
    // gives 0 and not the remainder: 200 + 60 ends at 0, not 4.
    const Case cases[] = {
        {128, 60, true, 0, 128}, {100, 60, true, 1, 128}, {200, 60, true, 0, 140}, {150, 60, true, 0, 128},
        {200, 60, false, 0, 0},  {50, 60, false, 0, 0},   {100, 10, false, 0, 90}, {130, 10, false, 0, 140},
        {200, 60, false, 1, 0},  {10, 60, false, 1, 70},
    };
    for (const Case& c : cases) {
        const PhaseStep s = step_phase(c.phase, c.h, c.hold, c.run);
        EXPECT_EQ(s.phase, c.after) << c.phase << " h " << c.h;
        // A hold clears the run flag even when it came in set, as in the second case.
        if (c.hold) {
            EXPECT_EQ(s.run, 0u);
        }
    }
}

TEST_F(ShapeStep, ASplineRowTakes0x80PointsAndRefuses0x81) {
    block->splines.work.write()->count = 1;
    {
        auto tables = block->splines.tables.write();
        tables->set_i32(marks::spline_field::point_count, 0x80);
        // An address is 1 plus 12 times the point number, so all 128 entries name point 100.
        // Sharing one point is enough here, as only the count is under test.
        for (std::uint32_t i = 0; i < 0x80; ++i) tables->set_i32(marks::spline_field::addresses + 4 * i, 1 + 12 * 100);
    }
    ASSERT_TRUE(step().ok());
    block->splines.tables.write()->set_i32(marks::spline_field::point_count, 0x81);
    EXPECT_EQ(step().error().text, "a spline of more than 0x80 points");
    // The point count is still 0x81 at this step, so the error text also shows that the number of
    // splines is checked before the points of any row.
    block->splines.work.write()->count = 9;
    EXPECT_EQ(step().error().text, "more than 8 splines");
}

TEST_F(ShapeStep, TheMarksShareIsWrittenOnlyWhileTheWindowStaysShown) {
    // The value -1 marks the share as unwritten. It must survive each combination in which the
    // window is hidden at the start, at the end or at both.
    block->frame.write()->marks_share = -1.0f;
    for (const auto& [start, end] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        shown_at_start = start;
        shown_at_end = end;
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(block->frame.read()->marks_share, -1.0f) << start << end;
    }
    shown_at_start = shown_at_end = true;
    ASSERT_TRUE(step().ok());
    EXPECT_NE(block->frame.read()->marks_share, -1.0f);
}

}  // namespace
}  // namespace zelk::effects
