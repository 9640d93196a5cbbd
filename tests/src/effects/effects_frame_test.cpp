/*
 * Runs the effects frame with five recording passes and, on its own, the frame clock, then checks
 * what they leave in the marks block, the recorded states and the returned Status. The passes
 * write down their name and the states at that moment, so the order of calls, the states before
 * each pass and the point where a refusal stops the frame can all be read afterwards. The clock
 * tests pass their own readings, so the elapsed time and the figures derived from it are exact.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "effects/init_marks.hpp"
#include "effects/weather/effects_clock.hpp"
#include "weather_fixture.hpp"
#include "zelk/base/memory/object_tables.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace st = draw_calls::state;
using test::WeatherTest;

// The frame with recording fakes of the five particle passes: each notes its name and the states
// it found; the one named in `refuse` refuses.
class EffectsFrame : public WeatherTest {
  protected:
    void SetUp() override {
        WeatherTest::SetUp();
        // 256 is a width the mask swap takes; the refusal test below replaces it with 257.
        make_mask(256);
    }
    ParticlePasses passes() {
        const auto pass = [this](std::string name) {
            // The name is captured by copy because the closure outlives the call that made it. A
            // pass records itself before it refuses, so the refusing pass is the last entry in
            // calls.
            return [this, name]() -> Status {
                calls.push_back(name);
                seen.push_back(drawn().states.values);
                if (name == refuse) return Error::bad_input("the " + name + " refused");
                return ok();
            };
        };
        return {pass("cars"), pass("ribbons"), pass("flare"), pass("slots"), pass("particles")};
    }
    Status run() { return run_effects_frame(*session, view(), passes()); }

    std::vector<std::string> calls;
    std::vector<draw_calls::StateValues> seen;
    std::string refuse;
};

TEST_F(EffectsFrame, StepsRunInOrderWithTheirStates) {
    // A value the frame does not leave in place: the 1 found by the first pass must have been
    // written by the frame itself.
    drawn().states.values[st::addressing] = 7;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"cars", "ribbons", "flare", "slots", "particles"}));
    const auto& cars = seen[0];
    EXPECT_EQ(cars[st::texture_blend], 4);
    EXPECT_EQ(cars[st::fog], 0);
    EXPECT_EQ(cars[st::source_blend], 5);
    EXPECT_EQ(cars[st::destination_blend], 6);
    EXPECT_EQ(cars[st::blending], 1);
    EXPECT_EQ(cars[st::addressing], 1);
    EXPECT_EQ(seen[2][st::destination_blend], 2) << "the lens flare adds";
    const auto& end = drawn().states.values;
    EXPECT_EQ(end[st::depth_test], 1);
    EXPECT_EQ(end[st::depth_write], 1);
    EXPECT_EQ(end[st::depth_compare], 4);
    EXPECT_EQ(block().mask_swap.read()->done, 1u) << "the mask swap ran";
    EXPECT_EQ(block().frame.read()->this_frame, 1000) << "the clock ran";
}

TEST_F(EffectsFrame, ARefusingPassEndsTheFrameWithIt) {
    for (const std::string name : {"cars", "ribbons", "flare", "slots", "particles"}) {
        // calls grows over runs, so it is emptied to make back() speak for this round alone.
        calls.clear();
        refuse = name;
        const Status s = run();
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().text, "the " + name + " refused");
        EXPECT_EQ(calls.back(), name);
    }
}

// Three refusals told apart by how far the frame got: a bad view part stops it after the states
// but before the passes, and a bad stage stops it after all five. Stage 51 is accepted, 52 is not.
TEST_F(EffectsFrame, ItsOwnChecksRefuse) {
    set_word(ms::view_part, 5);
    Status s = run();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, rain_view_past);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(drawn().states.values[st::source_blend], 5) << "the states were set first";

    set_word(ms::view_part, 0);
    session->race.settings.write()->set_u32(race::settings_cell::stage, 52);
    s = run();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, session::stage_past);
    EXPECT_EQ(calls.size(), 5u) << "the stage check comes after the passes";
    session->race.settings.write()->set_u32(race::settings_cell::stage, 51);
    EXPECT_TRUE(run().ok());

    block().handover.write()->handed = 0;
    s = run();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, no_marks_settings);
}

TEST_F(EffectsFrame, AMaskSwapRefusalEndsTheFrameBeforeTheClock) {
    make_mask(257);
    // A run that reaches the clock stores 1000 here, so a 5 that survives proves the clock did not
    // run.
    block().frame.write()->this_frame = 5;
    const Status s = run();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, mask_texture_wider);
    EXPECT_EQ(block().frame.read()->this_frame, 5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EffectsFrame, TheProfilerSharesAreWrittenOnlyWhileItIsOn) {
    block().frame.write()->frame_length = 4000;
    // Negative shares serve as a marker, so an untouched array can be told from one filled with
    // zeros.
    block().frame.write()->profile_shares = {-1.0f, -1.0f, -1.0f};
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().frame.read()->profile_shares, (std::array<float, 3>{-1.0f, -1.0f, -1.0f}));
    shown = true;  // each reading of the timer moves it 1,000 ns on
    ASSERT_TRUE(run().ok());
    const auto shares = block().frame.read()->profile_shares;
    // One timer step is 1,000 ns against a frame length of 4,000, hence 25 percent.
    EXPECT_FLOAT_EQ(shares[0], 25.0f);
    EXPECT_FLOAT_EQ(shares[1], 25.0f);
    EXPECT_GT(shares[2], shares[1]);
}

// The clock over the frame state: the set-up's first run, then the frames that follow.
class EffectsClock : public WeatherTest {
  protected:
    Status tick(std::int32_t now) { return setup::frame_clock(block(), now); }
};

TEST_F(EffectsClock, TheFirstRunOnlyTakesTheReading) {
    {
        // These values differ from what a computed frame would give, so their survival shows that
        // the first run skips the derived figures.
        auto clock = block().frame.write();
        clock->spin = 3.0f;
        clock->quarter = 7;
        clock->sixteenth = 9;
        clock->scaled_rate = 5.0f;
        clock->elapsed = 40;
    }
    block().handover.write()->clock_started = 0;
    ASSERT_TRUE(tick(500).ok());
    const marks::FrameState c = *block().frame.read();
    EXPECT_EQ(c.elapsed, 0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.rate), 0x358637BDu);
    EXPECT_EQ(c.spin, 3.0f);
    EXPECT_EQ(c.quarter, 7u);
    EXPECT_EQ(c.sixteenth, 9u);
    EXPECT_EQ(c.scaled_rate, 5.0f);
    EXPECT_EQ(c.this_frame, 500);
    EXPECT_EQ(c.previous, 500);
    EXPECT_EQ(block().handover.read()->clock_started, 1);
    ASSERT_TRUE(tick(600).ok());
    EXPECT_EQ(block().frame.read()->elapsed, 100u) << "measured from the first run";
}

TEST_F(EffectsClock, ElapsedAndItsFigures) {
    block().frame.write()->this_frame = 900;
    block().frame.write()->clock_factor = 2.0f;
    ASSERT_TRUE(tick(1000).ok());
    const marks::FrameState c = *block().frame.read();
    EXPECT_EQ(c.elapsed, 100u);
    EXPECT_EQ(c.quarter, 25u);
    EXPECT_EQ(c.sixteenth, 6u);
    // 100 is 0x64, which read as an f32 is the denormal 100 x 2^-149. A tenth of that is 10 x
    // 2^-149, or bits 0x0A. A plain integer conversion would give 10.0f instead.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.spin), 0x0000000Au) << "100's bits as an f32, times 0.1";
    EXPECT_FLOAT_EQ(c.rate, 0.01f);
    EXPECT_FLOAT_EQ(c.scaled_rate, 0.02f);
    EXPECT_EQ(c.previous, 900);
    EXPECT_EQ(c.now_copy, 1000);
}

TEST_F(EffectsClock, PausedTheReadingsStillAdvance) {
    set_word(ms::running_switch, 0);
    block().frame.write()->this_frame = 900;
    ASSERT_TRUE(tick(1000).ok());
    const marks::FrameState c = *block().frame.read();
    EXPECT_EQ(c.elapsed, 0u);
    EXPECT_EQ(c.quarter, 0u);
    EXPECT_EQ(c.sixteenth, 0u);
    // The rate is one over the elapsed time, and with nothing elapsed the division gives infinity
    // rather than a refusal.
    EXPECT_TRUE(std::isinf(c.rate));
    // The reading moves on during a pause, so the next running frame measures from 1000 and does
    // not count the paused time.
    EXPECT_EQ(c.this_frame, 1000);
    EXPECT_EQ(c.previous, 900);
}

TEST_F(EffectsClock, WithoutSettingsTheReadingStays) {
    block().frame.write()->this_frame = 900;
    block().handover.write()->handed = 0;
    const Status s = tick(1000);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, no_marks_settings);
    // The new reading is stored before the settings are looked up, so it is kept even though the
    // call refuses.
    EXPECT_EQ(block().frame.read()->this_frame, 1000);
}

}  // namespace
}  // namespace zelk::effects
