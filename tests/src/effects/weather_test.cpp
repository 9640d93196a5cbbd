/*
 * Runs the rain pass, the snow pass and the ground-mask swap over one test session and checks what
 * they leave in the session block, the recorder and the mask texture. A test writes settings and
 * tables through short borrows, calls a pass, then reads the drawing and the state back. The
 * passes keep state between calls, such as the rain's active word or the swap's last number, so
 * the order of calls within a test is part of what it checks. Refusals come back as a status whose
 * text names the reason.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

#include "draw_calls/states/records.hpp"
#include "effects/marks_pictures.hpp"
#include "effects/weather/rain.hpp"
#include "effects/weather/snow.hpp"
#include "effects/weather/swap_mask.hpp"
#include "effects/weather/weather_tables.hpp"
#include "weather_fixture.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
using test::WeatherTest;

// Rain and snow with the level's tables made from a seed; the camera at the origin looks along +z.
class Weather : public WeatherTest {
  protected:
    // The seed has to be in the handover before the tables are filled, because the fill draws from
    // it.
    void SetUp() override {
        WeatherTest::SetUp();
        block().handover.write()->marks_seed = 0x2468;
        setup::fill_weather_tables(block());
    }
    // A new view is built for each call, so a changed game clock or mask texture reaches the next
    // pass without more work.
    Status rain() { return run_rain(block(), view()); }
    Status snow() { return run_snow(block(), view()); }
    // Every drop at (0, 0, 0) of the box, which lies 0x20000 ahead: a streak in the middle.
    void drops_ahead() {
        auto r = block().rain.write();
        for (auto& table : r->offsets) table.fill(0x1FFFF);
        r->scatter = 0;
        r->gust_interval = 0xFFFFFFFFu;
    }
};

// The first frame with drops just sets the active word; the second draws, with the 300 asked for
// held at 256. A frame with a count of 0 clears the word again, so the ten drops after it meet a
// first frame once more.
TEST_F(Weather, RainDrawsAtMost256AndNothingOnItsFirstFrame) {
    drops_ahead();
    set_word(ms::rain_drop_count, 300);
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(fans(), 0u) << "rain active was clear";
    EXPECT_EQ(block().rain.read()->active, 1u);
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(fans(), 256u);
    EXPECT_EQ(block().rain.read()->count, 256);
    const auto& fan = drawn().drawing.vertices;
    // One edge of the streak, vertices 0 and 1, has alpha 0 and the other has 0x28, so a streak
    // fades in along its length.
    EXPECT_EQ(fan[0].diffuse, 0x00FFFFFFu);
    EXPECT_EQ(fan[1].diffuse, 0x00000000u);
    EXPECT_EQ(fan[2].diffuse, 0x28000000u);
    EXPECT_EQ(fan[3].diffuse, 0x28FFFFFFu);

    clear_drawing();
    set_word(ms::rain_drop_count, 0);
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(block().rain.read()->active, 0u);
    set_word(ms::rain_drop_count, 10);
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(fans(), 0u) << "the frame after no drops draws none either";
}

TEST_F(Weather, PausedWithTheDriftOffTheRainStandsStill) {
    drops_ahead();
    set_word(ms::rain_drop_count, 4);
    // Two running frames come first: one sets the active word, the other draws the streaks that
    // the paused frame must repeat. The clock still advances before the paused frame, so a rain
    // that followed the clock would show here.
    ASSERT_TRUE(rain().ok());
    game_clock += 40;
    ASSERT_TRUE(rain().ok());
    block().frame.write()->running_copy = 0;
    set_word(ms::drift_switch, 0);
    const marks::RainState before = *block().rain.read();
    const auto streaks = drawn().drawing.vertices;
    clear_drawing();
    game_clock += 40;
    ASSERT_TRUE(rain().ok());
    const marks::RainState after = *block().rain.read();
    EXPECT_EQ(after.wind, before.wind);
    EXPECT_EQ(after.fall, before.fall);
    EXPECT_EQ(after.drift, before.drift);
    ASSERT_EQ(drawn().drawing.vertices.size(), streaks.size());
    for (std::size_t k = 0; k < streaks.size(); ++k) {
        EXPECT_EQ(drawn().drawing.vertices[k].x, streaks[k].x);
        EXPECT_EQ(drawn().drawing.vertices[k].y, streaks[k].y);
    }
}

TEST_F(Weather, AStreakOfTheThresholdLengthIsScaled) {
    // The result has the x87 condition bits: 0x100 for below, 0x500 for unordered, 0 for equal or
    // above. A length equal to the threshold therefore falls on the scaled side, and the streak of
    // 512 set up below comes out at 1024, the limit.
    EXPECT_EQ(rain_parts::threshold_word(512.0, 512.0f), 0u);
    EXPECT_EQ(rain_parts::threshold_word(511.0, 512.0f), 0x100u);
    EXPECT_EQ(rain_parts::threshold_word(600.0, 512.0f), 0u);
    EXPECT_EQ(rain_parts::threshold_word(std::nan(""), 512.0f), 0x500u);
    drops_ahead();
    set_word(ms::rain_drop_count, 1);
    {
        auto r = block().rain.write();
        r->drift[0] = {512.0f, 0.0f, 0.0f};
        r->streak_limit = 1024.0f;
    }
    block().frame.write()->running_copy = 0;
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(block().rain.read()->streak, (marks::Vec3f{1024.0f, 0.0f, 0.0f}));
}

TEST_F(Weather, AFarEndAtOrNearer131072IsNotDrawn) {
    drops_ahead();
    set_word(ms::rain_drop_count, 1);
    // Setting the active word by hand skips the empty first frame, so a single call is enough to
    // draw.
    block().rain.write()->active = 1;
    block().frame.write()->running_copy = 0;
    // The drop's box point at depth exactly 0x20000, the streak reaching no further.
    block().rain.write()->offsets[2].fill(0x3FFFF);
    block().rain.write()->drift[0] = {};
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(block().rain.read()->far_end[2], 131072.0f);
    EXPECT_EQ(fans(), 0u);
    // A streak of length 1 lies under the threshold of 2, so it is not stretched to the limit, and
    // one unit of drift is enough to get the drop drawn.
    block().rain.write()->drift[0] = {0.0f, 0.0f, -1.0f};
    block().rain.write()->streak_threshold = 2.0f;
    ASSERT_TRUE(rain().ok());
    EXPECT_EQ(fans(), 1u);
}

TEST_F(Weather, GustIntervalsLieIn320To1595) {
    marks::RainState r;
    std::set<std::uint32_t> seen;
    std::uint32_t seed = 1;
    for (int k = 0; k < 2000; ++k) {
        // Each call returns the seed for the next, so the loop walks one chain of draws. Both 320
        // and 1595 must turn up among them, which shows that the bounds are reached and not merely
        // kept.
        seed = rain_parts::draw_gust(r, seed, k);
        EXPECT_GE(r.gust_interval, 320u);
        EXPECT_LE(r.gust_interval, 1595u);
        seen.insert(r.gust_interval);
    }
    EXPECT_TRUE(seen.count(320) && seen.count(1595));
}

TEST_F(Weather, SnowDrawsAtMost2048InTheAmbientColour) {
    set_word(ms::snowflake_count, 5000);
    {
        auto f = block().snow_flakes.write();
        f->c.fill(0x7FFFF);
        f->d.fill(0);
        f->e.fill(0x7FFFF);
    }
    block().snow_curve.write()->fill(0);
    block().snow_box.write()->phase = 0;
    set_word(ms::running_switch, 0);
    ASSERT_TRUE(snow().ok());
    EXPECT_EQ(block().snow_box.read()->count, 2048);
    EXPECT_EQ(fans(), 2048u);
    EXPECT_EQ(block().snow_box.read()->drawn, 2048u);
    // An assertion that ends the test is used here, as one wrong colour would otherwise be
    // reported for thousands of vertices.
    for (const auto& v : drawn().drawing.vertices) ASSERT_EQ(v.diffuse, 0xFF102030u);
    EXPECT_EQ(drawn().states.values[draw_calls::state::depth_write], 1);
}

TEST_F(Weather, AFlakeNearerThan65537IsNeitherDrawnNorLit) {
    set_word(ms::snowflake_count, 1);
    block().frame.write()->lamp_copy = 1;
    // With this gain a flake that reached the lighting would run past the fade table and refuse.
    // An ok status thus shows that the depth check comes before the lamp.
    block().weather.write()->lamp_gain = 1000.0f;  // any lit flake would refuse
    {
        auto f = block().snow_flakes.write();
        f->c[0] = 0x7FFFF;
        f->d[0] = 0x7FFFF;
        f->e[0] = 0x8FFFF;  // depth 0x10000
    }
    block().snow_curve.write()->fill(0);
    set_word(ms::running_switch, 0);
    ASSERT_TRUE(snow().ok());
    EXPECT_EQ(fans(), 0u);
}

TEST_F(Weather, AFlakeDownTheLampAxisPastTheTableRefuses) {
    set_word(ms::snowflake_count, 1);
    block().frame.write()->lamp_copy = 1;
    block().snow_curve.write()->fill(0);
    {
        auto f = block().snow_flakes.write();
        f->c[0] = 0x7FFFF;
        f->d[0] = 0x7FFFF;
        f->e[0] = 0x7FFFF;  // on the axis, at depth 0x100000
    }
    block().snow_box.write()->phase = 0;
    set_word(ms::running_switch, 0);
    // The lamp at the camera, along +z: dot = 16 (the unit), 16 * 16 * g.
    block().weather.write()->lamp_gain = 16.6f / 256.0f;
    Status s = snow();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, snow_fade_past);
    EXPECT_EQ(drawn().states.values[draw_calls::state::depth_write], 0) << "depth writes stay off";
    block().weather.write()->lamp_gain = 16.0f / 256.0f;
    ASSERT_TRUE(snow().ok());
    EXPECT_EQ(drawn().drawing.vertices.back().diffuse, block().snow_lamp.read()->fade[16]);
}

TEST_F(Weather, ACurveIndexPastTheTableRefuses) {
    set_word(ms::snowflake_count, 1);
    block().snow_flakes.write()->a[0] = 4095;
    block().snow_flakes.write()->d[0] = 0;
    block().snow_box.write()->phase = 0;
    set_word(ms::running_switch, 0);
    const Status s = snow();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, snow_curve_past);
}

TEST_F(Weather, FadeColoursRiseFromTheAmbient) {
    // The step 0.0625 is 1/16, so entry 0 is the ambient colour with full alpha and entry 16 has
    // reached white.
    const auto fade = make_fade_colours(0x00102030, 0.0625f);
    EXPECT_EQ(fade[0], 0xFF102030u);
    EXPECT_EQ(fade[16], 0xFFFFFFFFu);
    for (std::size_t k = 1; k < fade.size(); ++k) EXPECT_GE(fade[k] & 0xFF, fade[k - 1] & 0xFF);
}

TEST_F(Weather, TheMaskSwapCopiesThePictureTheNumberNames) {
    make_mask(128);
    ASSERT_TRUE(swap_mask(block(), view().mask, 0).ok());
    // Picture row r lands on texture row 128 + r, so texel (5, 131) holds the word of row 3,
    // column 5: 3 * 256 + 5 = 773 under the picture's tag. Rows 0 to 125 are copied, ending at
    // texture row 253.
    EXPECT_EQ(mask_texel(5, 128 + 3), 0xA0000000u | (3 * 256 + 5));
    EXPECT_EQ(mask_texel(127, 253), 0xA0000000u | (125 * 256 + 127));
    EXPECT_EQ(mask_texel(5, 254), 0u) << "row 126 of the picture is not copied";
    EXPECT_EQ(wanted[7], -1);
    // The -1 left by the first swap is overwritten, so that a second write to the slot would be
    // seen.
    wanted[7] = 0;
    ASSERT_TRUE(swap_mask(block(), view().mask, 0).ok());
    EXPECT_EQ(wanted[7], 0) << "the same number does nothing";
    ASSERT_TRUE(swap_mask(block(), view().mask, 3).ok());
    EXPECT_EQ(mask_texel(5, 128 + 3), 0xB0000000u | (3 * 256 + 5));
    ASSERT_TRUE(swap_mask(block(), view().mask, 0).ok());
    EXPECT_EQ(mask_texel(5, 128 + 3), 0xA0000000u | (3 * 256 + 5));
}

TEST_F(Weather, AMaskSwapRefusalPutsTheStateBack) {
    // Picture B has 125 rows, one short of the 126 a swap copies. The refusal must come before the
    // first pixel is written.
    make_mask(256, 128, 125);
    ASSERT_TRUE(swap_mask(block(), view().mask, 0).ok());
    const std::uint32_t kept = mask_texel(9, 130);
    Status s = swap_mask(block(), view().mask, 1);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, mask_pixel_past);
    EXPECT_EQ(mask_texel(9, 130), kept) << "no pixel written";
    EXPECT_EQ(block().mask_swap.read()->last, 0u);
    EXPECT_EQ(block().mask_swap.read()->done, 1u);

    make_mask(257);
    // With done still set, number 0 would count as already shown and the call would return before
    // it looked at the texture's width.
    block().mask_swap.write()->done = 0;
    s = swap_mask(block(), view().mask, 0);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, mask_texture_wider);
    EXPECT_EQ(block().mask_swap.read()->done, 0u);

    make_mask(256);
    // The table has 0x401 entries, so slot 0x400 exists in it and the refusal comes from the slot
    // limit itself. It is set after make_mask, which puts the fixture's 16-entry array back.
    std::array<std::int32_t, 0x401> table{};
    mask_textures.wanted = table;
    mask_textures.mask_wanted = 0x400;
    s = swap_mask(block(), view().mask, 0);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, texture_slot_past);
}

}  // namespace
}  // namespace zelk::effects
