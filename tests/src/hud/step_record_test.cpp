// A HUD shape's step record: its words kept, the fifth in the fourth's place only with the flag
// and the marker word 0, its values read from a copy; and the map discs' sources run through it.
#include <gtest/gtest.h>

#include <bit>

#include "hud/elements/hud_words.hpp"
#include "hud/overlay/hud_sources.hpp"
#include "hud/shapes/step_record.hpp"
#include "zelk/test/hud_rig.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;

TEST(StepRecord, TheFifthWordStandsInForTheFourthOnlyWithTheFlagAndTheMarkerClear) {
    const auto state = std::make_unique<race::HudStateRecord>();
    constexpr std::size_t marker = 40;
    StepRecord step;
    step.words = [] { return std::array<std::uint32_t, 5>{1, 2, 3, 4, 5}; };
    const struct {
        bool flag;
        std::uint32_t marker;
        std::uint32_t fourth;
    } cases[] = {{false, 0, 4}, {false, 1, 4}, {true, 1, 4}, {true, 0, 5}};
    for (const auto& c : cases) {
        step.flag = c.flag;
        state->set_u32(marker, c.marker);
        const StepOutput out = run_step_record(*state, marker, step);
        EXPECT_EQ(out.words, (std::array<std::uint32_t, 4>{1, 2, 3, c.fourth})) << c.flag << " " << c.marker;
    }
}

TEST(StepRecord, TheValuesComeFromACopyAndMissingFunctionsGiveZeros) {
    const auto state = std::make_unique<race::HudStateRecord>();
    state->set_u32(8, 77);
    StepRecord step;
    step.values = [&state](const race::HudStateRecord& copy) {
        EXPECT_NE(&copy, state.get());
        return StepValues{std::uint64_t{std::bit_cast<std::uint32_t>(1.5f)} << 32 | std::bit_cast<std::uint32_t>(-2.0f),
                          copy.u32(8)};
    };
    StepOutput out = run_step_record(*state, 0, step);
    EXPECT_EQ(out.wide_f32(0), -2.0f);
    EXPECT_EQ(out.wide_f32(1), 1.5f);
    EXPECT_EQ(out.values.value, 77u);
    EXPECT_EQ(out.words, (std::array<std::uint32_t, 4>{}));
    out = run_step_record(*state, 0, StepRecord{});
    EXPECT_EQ(out.values.wide, 0u);
    EXPECT_EQ(out.values.value, 0u);
}

// The upper view's map disc of a screen split above and below takes the run's fifth word as its
// centre's y while its view shows no stage bar; the lower disc never does.
TEST(StepRecord, TheUpperMapDiscsCentreTakesItsOtherYWithoutAStageBar) {
    test::HudRig rig;
    for (std::uint32_t k = 0; k < 5; ++k) {
        rig.record.set_f32(hr::disc_upper + 4 * k, 10.0f + static_cast<float>(k));
        rig.record.set_f32(hr::disc_lower + 4 * k, 20.0f + static_cast<float>(k));
    }
    rig.state.set_f32(words::player0.map_offset, 3.0f);
    rig.state.set_f32(words::player0.map_offset + 4, 4.0f);
    rig.state.set_f32(words::player0.map_offset + 8, 0.5f);
    for (const std::uint32_t shown : {0u, 1u}) {
        rig.state.set_u32(words::stage_bar_shown, shown);
        prepare_map(rig.draw, sources::disc_upper);
        EXPECT_EQ(rig.record.f32(hr::map_radius), 10.0f);
        EXPECT_EQ(rig.record.f32(hr::map_car_scale), 11.0f);
        EXPECT_EQ(rig.record.f32(hr::map_centre), 12.0f);
        EXPECT_EQ(rig.record.f32(hr::map_centre + 4), shown ? 13.0f : 14.0f) << shown;
        EXPECT_EQ(rig.record.f32(hr::map_position), 3.0f);
        EXPECT_EQ(rig.record.f32(hr::map_position + 4), 4.0f);
        EXPECT_EQ(rig.record.f32(hr::map_rotation), 0.5f);
        prepare_map(rig.draw, sources::disc_lower);
        EXPECT_EQ(rig.record.f32(hr::map_centre + 4), 23.0f) << shown;
    }
}

// The upper gauge's run is x, y with the bar, y without and its scale: through the step record its
// words come as they are, so that without a stage bar the needle keeps its scale (the disc's rule,
// the fifth word for the fourth, would have made it 0 and the needle a point).
TEST(StepRecord, TheUpperGaugeKeepsItsScaleWithoutAStageBar) {
    test::HudRig rig;
    test::SceneTables tables;
    const std::array<float, 4> run{320, 240, 100, 1};
    for (std::size_t k = 0; k < run.size(); ++k) rig.record.set_f32(hr::gauge_upper + 4 * k, run[k]);
    const std::array<float, 4> needle{-1, -20, 1, 0};
    for (std::size_t k = 0; k < needle.size(); ++k) rig.record.set_f32(hr::needle_shape + 4 * k, needle[k]);
    rig.record.set_f32(hr::texel_divisors, 1.0f);
    GaugeFields curve;
    curve.factor2 = 0;  // no turn
    curve.parameters[80] = curve.parameters[83] = 1000;
    curve.parameters[81] = curve.parameters[82] = 1;
    rig.state.set_u32(words::stage_bar_shown, 0);
    ASSERT_TRUE(draw_source_gauge(rig.draw, tables.sines(), curve, sources::gauge_upper).ok());
    const auto quads = rig.quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0][0].x, 319.0f);
    EXPECT_EQ(quads[0][0].y, 80.0f) << "y without the bar, less the needle's 20";
    EXPECT_EQ(quads[0][2].x, 321.0f);
    EXPECT_EQ(quads[0][2].y, 100.0f);
}

}  // namespace
}  // namespace zelk::hud
