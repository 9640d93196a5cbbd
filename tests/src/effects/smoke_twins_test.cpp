/*
 * Runs the exhaust smoke emitter, the twin particle emitter and the closing steps of a view, and
 * checks what they leave in a shared marks block. The emitter tests write words into the car part,
 * emit, and read the newest particle back from the ring at its head. The random states and the
 * seed live in that same block and carry over from one call to the next, so a test that predicts a
 * draw has to copy the state before it emits. The view tests change the view matrix or a frame
 * field between runs, because motion is measured against the place the previous run stored.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <set>

#include "car_pass_fixture.hpp"
#include "draw_calls/states/records.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/particles/exhaust.hpp"
#include "effects/particles/twins.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace rw = marks::ring_word;
using test::CarPassTest;
using test::ring_f32;

// Car 0 of a running race, its emitters called one at a time.
class Emitters : public CarPassTest {
  protected:
    void SetUp() override {
        CarPassTest::SetUp();
        set_cars(1);
    }
    // The read handle stays in a local so that the view built from its data remains backed for the
    // whole emitter call.
    Status smoke() {
        const auto record = session->car_records.read();
        return emit_exhaust_smoke(*session, CarMarksC(record->data()));
    }
    // The number picks both the descriptor and, in the checks, the record block().twins[number].
    // It is used as an index without a range check.
    Status twin(std::uint32_t number) {
        const auto record = session->car_records.read();
        return emit_twin_particle_first(*session, twin_descriptors[number], CarMarksC(record->data()));
    }
    // Returns a copy, so a value taken before an emission does not follow later changes in the
    // block.
    marks::Exhaust exhaust() { return *block().exhaust.read(); }
    marks::TwinParticle twin_record(std::uint32_t n) { return *block().twins[n].read(); }
};

TEST_F(Emitters, OneSmokeParticleStartsAtTheExhaust) {
    set_word(ms::car_part(0) + ms::car_model, 4);
    set_f32(ms::car_part(0) + ms::smoke_input, 5000.0f);
    block().car_pass.write()->car = 0xCC000000;
    ASSERT_TRUE(smoke().ok());
    ASSERT_EQ(live(), 1);
    const marks::RingEntry e = entry(head());
    EXPECT_EQ(e[rw::kind], 13u);
    EXPECT_EQ(e[rw::cell], 63u);
    EXPECT_EQ(e[rw::life], 250u);
    // With no elapsed time the start is the exhaust place itself: (a z, a (y - lift), -a x) for
    // model 4's mark point (2204.0, 275.5, 427.5), relative to the car.
    const x87::Matrix4 m = [] {
        x87::Matrix4 i;
        i.at(0, 0) = i.at(1, 1) = i.at(2, 2) = i.at(3, 3) = 1.0f;
        return i;
    }();
    // Worked through: x is 427.5 * 65.536 = 28016.64, y is (275.5 - 700) * 65.536, about
    // -27820.03, and z is -2204 * 65.536, about -144441.34.
    const LoweredPoint at = rotate_offset({2204.0f, 275.5f, 427.5f}, m, 65.536f, 700.0f, 65536.0f);
    // The ring must match the helper bit for bit. The hand-written products below get the few
    // units of float tolerance instead, since they may round differently.
    EXPECT_EQ(ring_f32(e, rw::pos_x), at.x);
    EXPECT_EQ(ring_f32(e, rw::pos_y), at.y);
    EXPECT_EQ(ring_f32(e, rw::pos_z), at.z);
    EXPECT_FLOAT_EQ(at.x, 427.5f * 65.536f);
    EXPECT_FLOAT_EQ(at.z, -2204.0f * 65.536f);
    // The floor lies 65536 below the start. The difference is taken in x87::Value and narrowed
    // once at the end, because an extra rounding on the way could break the exact match.
    EXPECT_EQ(ring_f32(e, rw::floor_y), (x87::Value(at.y) - x87::Value(65536.0)).f32());
    // The third matrix row times the drop and factor: 2048 units a millisecond back along it.
    EXPECT_EQ(ring_f32(e, rw::vel_z), -2048.0f);
    // Negative and positive zero compare equal, so these two lines accept either sign.
    EXPECT_EQ(ring_f32(e, rw::vel_x), -0.0f);
    EXPECT_EQ(ring_f32(e, rw::vel_y), -0.0f);
    // The strength 1 - 1 / (0.5 + 1) = 1/3 drives the fade, alpha and size.
    const float s = fade_term(5000.0f, exhaust().level_gain, 1.0f);
    EXPECT_NEAR(s, 1.0f / 3, 1e-6);
    EXPECT_EQ(ring_f32(e, rw::alpha), (x87::Value(s) * x87::Value(256.0f)).f32());
    // With a strength of 1/3 this is 21845.33 + 2048 = 23893.33, which rounds to 23893. The 1e-6
    // tolerance on the strength is too small to move it to another integer.
    EXPECT_EQ(e[rw::size_goal], static_cast<std::uint32_t>(std::lround(65536.0 * s + 2048.0)));
    EXPECT_EQ(e[rw::car], 0xCC000000u);
    // The ring holds unsigned words, so a spin of -32 would read as 4294967264 without the cast.
    const auto spin = static_cast<std::int32_t>(e[rw::spin]);
    EXPECT_GE(spin, -32);
    EXPECT_LE(spin, 31);
    // 93 is what a single draw leaves in a random state that began at 0, so one particle takes one
    // draw from random_a.
    EXPECT_EQ(exhaust().random_a, 93);
}

// The strength is the range less 1 / (input * gain + 1). An input of 0 gives 1 - 1 = 0, yet the
// particle is still added, with alpha 0; a range of 2.5 gives 2.5 - 1 = 1.5.
TEST_F(Emitters, NoSmokeInputGivesNoStrength) {
    ASSERT_TRUE(smoke().ok());
    EXPECT_EQ(block().ring.variables.read()->ring_scratch, 0);
    EXPECT_EQ(ring_f32(entry(head()), rw::alpha), 0.0f);
    EXPECT_EQ(fade_term(0.0f, 0.0001f, 2.5f), 1.5f) << "the range less 1";
}

TEST_F(Emitters, AFullRingTakesNoSmokeButTheCarIsStillChecked) {
    // At 1022 live entries the emitter succeeds without adding a particle, and it leaves both
    // random states where they were.
    fill_ring(1022);
    ASSERT_TRUE(smoke().ok());
    EXPECT_EQ(live(), 1022);
    EXPECT_EQ(exhaust().random_a, 0);
    EXPECT_EQ(exhaust().random_b, 0);
    // Indexes 0 to 33 are valid, so 34 is the first one refused. The ring is still full here,
    // which shows that the model is checked before the early return for a full ring.
    set_word(ms::car_part(0) + ms::car_model, 34);
    EXPECT_EQ(smoke().error().text, "a car model past flt_769312's 34 entries");
    fill_ring(0);
    EXPECT_EQ(smoke().error().text, "a car model past flt_769312's 34 entries");
    EXPECT_EQ(live(), 0) << "refused before any entry";
    // The model goes back to a valid value first, or its refusal would hide the one for the null
    // car.
    set_word(ms::car_part(0) + ms::car_model, 0);
    set_word(ms::car_part(0) + ms::matrix_car, 0);
    EXPECT_EQ(smoke().error().text, "a null g_marksCar or matrix");
}

TEST_F(Emitters, TheSpinAndAngleStayInTheirRanges) {
    std::set<std::int32_t> spins;
    // The 200 particles stay well below the 1022 at which emission stops, so each pass really adds
    // one and the head entry is a new one.
    for (int k = 0; k < 200; ++k) {
        ASSERT_TRUE(smoke().ok());
        const marks::RingEntry e = entry(head());
        spins.insert(static_cast<std::int32_t>(e[rw::spin]));
        EXPECT_LT(e[rw::angle], 4096u);
    }
    // The set is sorted, so its first and last elements are the extremes. Both ends have to turn
    // up, which fixes the range at exactly 64 values.
    EXPECT_EQ(*spins.begin(), -32);
    EXPECT_EQ(*spins.rbegin(), 31);
}

TEST_F(Emitters, TheTwinLevelIsTheChanceInEighths) {
    // The draws of random_a whose bits 16..18 lie below the level add a particle.
    for (const std::int32_t level : {0, 4, 8}) {
        set_word(ms::car_part(0) + ms::twin_levels, static_cast<std::uint32_t>(level));
        const std::int32_t before = live();
        // The prediction starts from the stored state, not from 0, because the levels share one
        // fixture and the previous level has already advanced it by 64 draws.
        std::int32_t expected = 0, random = twin_record(0).random_a;
        for (int frame = 0; frame < 64; ++frame) {
            random = next_draw(random);
            // The masked bits give 0 to 7, so level 0 admits no draw, level 8 admits each one and
            // level 4 admits about half. The inner parentheses matter because < binds tighter than
            // &.
            expected += ((random >> 16) & 7) < level;
            ASSERT_TRUE(twin(0).ok());
        }
        EXPECT_EQ(live() - before, expected) << level;
        if (level == 0) {
            EXPECT_EQ(expected, 0);
        } else if (level == 8) {
            EXPECT_EQ(expected, 64);
        } else {
            EXPECT_GT(expected, 16);
            EXPECT_LT(expected, 48);
        }
        EXPECT_EQ(block().twin.read()->level, level);
    }
}

TEST_F(Emitters, ATwinLevelPastTheTableIsRefusedFirst) {
    // Each twin has a four-byte level word, so + 4 addresses twin 1. The table's entries are 0 to
    // 8, which makes 9 the first level refused, before a draw is taken or the level is stored.
    set_word(ms::car_part(0) + ms::twin_levels + 4, 9);
    EXPECT_EQ(twin(1).error().text, "a level past the level table's 9 entries");
    EXPECT_EQ(twin_record(1).random_a, 0);
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(block().twin.read()->level, 0);
}

TEST_F(Emitters, AFullRingAdvancesOnlyTheChanceDraw) {
    // Level 8 passes the chance test on any draw, so the full ring alone is what stops this
    // particle.
    set_word(ms::car_part(0) + ms::twin_levels, 8);
    fill_ring(1022);
    const std::int32_t seed = block().handover.read()->marks_seed;
    ASSERT_TRUE(twin(0).ok());
    EXPECT_EQ(twin_record(0).random_a, 93);
    EXPECT_EQ(twin_record(0).random_b, 0);
    EXPECT_EQ(block().handover.read()->marks_seed, seed);
    EXPECT_EQ(live(), 1022);
}

TEST_F(Emitters, ATwinParticlesSizeLifeAndPush) {
    set_word(ms::car_part(0) + ms::twin_levels + 4, 8);
    std::set<float> sizes;
    for (int k = 0; k < 32; ++k) {
        ASSERT_TRUE(twin(1).ok());
        const marks::RingEntry e = entry(head());
        sizes.insert(ring_f32(e, rw::size));
        EXPECT_EQ(e[rw::kind], 22u);
        EXPECT_EQ(e[rw::cell], 51u);
        EXPECT_EQ(e[rw::life], 0u) << "level 8 lives 0 ms";
    }
    // Comparing whole sets proves two things: both sizes occurred within 32 particles, and no
    // third size did.
    EXPECT_EQ(sizes, (std::set<float>{16384.0f, 32768.0f}));

    // A car at rest: the velocity is the jittered push alone, along its second matrix row (0, 1, 0).
    set_word(ms::car_part(0) + ms::twin_levels, 4);
    block().twins[0].write()->random_a = 0x7FFF0000;  // a draw of 0 in bits 16..18: below 4
    // A copy, because jitter_point advances the seed it is given. The emitter then starts from the
    // same untouched seed in the block and must arrive at the same three values.
    std::int32_t seed = block().handover.read()->marks_seed;
    const Jittered j = jitter_point(seed, 128.0f, 0.0, 256.0, 0.0);
    ASSERT_TRUE(twin(0).ok());
    const marks::RingEntry e = entry(head());
    ASSERT_EQ(e[rw::kind], 19u);
    EXPECT_EQ(e[rw::life], 655u);
    // The quotient is about 0.392. Over 655 steps it adds up to 257, slightly more than the
    // starting alpha of 255.
    EXPECT_EQ(ring_f32(e, rw::fade), 257.0f / 655.0f);
    EXPECT_EQ(ring_f32(e, rw::alpha), 255.0f);
    EXPECT_EQ(ring_f32(e, rw::vel_x), j.values[0]);
    EXPECT_EQ(ring_f32(e, rw::vel_y), j.values[1]);
    EXPECT_EQ(ring_f32(e, rw::vel_z), j.values[2]);
    // The jitter is a remainder by 128 and so stays strictly between -128 and 128. Added to the
    // push of 256, it leaves more than 128.
    EXPECT_GT(ring_f32(e, rw::vel_y), 128.0f);
    EXPECT_EQ(ring_f32(e, rw::pos_y), 8192.0f);
    EXPECT_EQ(ring_f32(e, rw::floor_y), 8192.0f - 65536.0f);
}

TEST(TwinHelpers, TheJitterGoesFromTheLastValueToTheFirst) {
    std::int32_t seed = 1;
    const Jittered j = jitter_point(seed, 1000.0f, 0.0, 0.0, 0.0);
    std::int32_t s = 1;
    // The step is computed unsigned because signed overflow is undefined. From 1 the states are
    // 228, 35867 and 5631190; shifted right by 12 they are 0, 8 and 1374, so the values come out
    // as (374, 8, 0) and last is 1374, before the remainder.
    s = static_cast<std::int32_t>(static_cast<std::uint32_t>(s) * 157u + 71u);
    EXPECT_EQ(j.values[2], static_cast<float>(std::fmod(s >> 12, 1000.0))) << "the first draw to c";
    s = static_cast<std::int32_t>(static_cast<std::uint32_t>(s) * 157u + 71u);
    EXPECT_EQ(j.values[1], static_cast<float>(std::fmod(s >> 12, 1000.0)));
    s = static_cast<std::int32_t>(static_cast<std::uint32_t>(s) * 157u + 71u);
    EXPECT_EQ(j.values[0], static_cast<float>(std::fmod(s >> 12, 1000.0)));
    EXPECT_EQ(j.last, s >> 12);
    EXPECT_EQ(seed, s);
    EXPECT_EQ(product_sum(2.0f, 3.0f, 4.0f, 1.0f), 25.0f);
    // The shorter array sets the length: 2 * 4 and 3 * 5 are formed, and the 6 has no partner.
    EXPECT_EQ(products_to_extended(std::array<float, 2>{2.0f, 3.0f}, std::array<float, 3>{4.0f, 5.0f, 6.0f}),
              (std::vector<double>{8.0, 15.0}));
    // The divisor comes first: 1.0 / 4 is 0.25.
    EXPECT_EQ(f32_over_int(4, 1.0f), 0.25f);
    EXPECT_EQ(int_times_f32(3, 0.5f), 1.5f);
}

// The closing steps over a view of the test's own.
class ViewClosing : public CarPassTest {};

TEST_F(ViewClosing, TheQuadStatesAndBlock) {
    // The quads take the effects texture, not the one the scene left in force; without the frame's
    // texture switch that one stays.
    recorder.states.texture = 7;
    effects_texture = {0, 42};
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(recorder.states.texture, 7);
    effects_texture = {1, 42};
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(recorder.states.texture, 42);
    const auto& values = recorder.states.values;
    namespace st = draw_calls::state;
    EXPECT_EQ(values[st::depth_test], 1);
    EXPECT_EQ(values[st::depth_compare], 4);
    EXPECT_EQ(values[st::texture_blend], 4);
    EXPECT_EQ(values[st::source_blend], 5);
    EXPECT_EQ(values[st::destination_blend], 6);
    EXPECT_EQ(values[st::fog], 0);
    EXPECT_EQ(values[st::blending], 1);
    EXPECT_EQ(values[st::depth_write], 1) << "depth writes back on at the end";
    // Given as a bit pattern, about 0.46445, so that the exact comparison does not depend on how a
    // decimal literal is rounded.
    const float b = std::bit_cast<float>(0x3EEDCCCDu);
    // The corners go around the quad in order, as a triangle fan needs. Swapping two neighbours
    // would make its triangles overlap.
    const std::array<std::array<float, 2>, 4> corners{{{0.001953125f, 0.001953125f}, {b, 0.001953125f}, {b, b}, {0.001953125f, b}}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(recorder.fan[k].rhw, 256.0f);
        EXPECT_EQ(recorder.fan[k].diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(recorder.fan[k].specular, 0u);
        EXPECT_EQ(recorder.fan[k].u, corners[k][0]);
        EXPECT_EQ(recorder.fan[k].v, corners[k][1]);
    }
    EXPECT_EQ(fan_vertices, 4u);
    EXPECT_EQ(block().view_close.read()->inverse_scale, 0.5f);
}

TEST_F(ViewClosing, TheViewsMotionAndAlong) {
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->along, 0.0f) << "a still view";
    EXPECT_EQ(block().view_close.read()->motion, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    // Motion is the change of the matrix's fourth row since the previous run, so the first run
    // above serves as the starting place.
    view.at(3, 2) = 10.0f;  // forward along the view's third row
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->motion, (std::array<float, 3>{0.0f, 0.0f, 10.0f})) << "0 ms: undivided";
    // A step of 10 still gives 1, so along tells the direction of the motion and not its speed.
    EXPECT_EQ(block().view_close.read()->along, 1.0f);
    block().frame.write()->elapsed = 5;
    // Only x changes since the last run, by -10 over 5 ms, hence -2. The z of 10 remains part of
    // the place but no longer of the motion.
    view.at(3, 0) = -10.0f;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->motion, (std::array<float, 3>{-2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(block().view_close.read()->along, 0.0f) << "sideways";
    EXPECT_EQ(block().view_close.read()->place, (std::array<float, 3>{-10.0f, 0.0f, 10.0f}));
}

TEST_F(ViewClosing, TheHeadingBySignOfItsX) {
    block().view_close.write()->heading = 1.25f;
    // With both components at 0 there is no direction to take a heading from, so the stored 1.25
    // must survive the run.
    view.at(0, 2) = 0.0f;
    view.at(2, 2) = 0.0f;  // straight down
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->heading, 1.25f);

    view.at(2, 2) = 1.0f;
    // The two zeros compare equal and differ in the sign bit alone, so a plain test for less than
    // zero would not tell this run from the next.
    view.at(0, 2) = -0.0f;
    ASSERT_TRUE(run().ok());
    const float kept = block().view_close.read()->heading;
    EXPECT_LT(kept, 0.01f);
    view.at(0, 2) = 0.0f;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->heading, x87::angle_complement(kept));
    view.at(0, 2) = -1.0f;
    view.at(2, 2) = 0.0f;
    ASSERT_TRUE(run().ok());
    EXPECT_NEAR(block().view_close.read()->heading, std::numbers::pi / 2, 1e-3) << "a quarter turn";
}

TEST_F(ViewClosing, TheTimingsOnlyWhileTheWindowIsShown) {
    // Marker values: if a run wrote the timings while the window is hidden, 7 and 8 would be lost.
    block().view_close.write()->timing_a = 7.0f;
    block().view_close.write()->timing_b = 8.0f;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->timing_a, 7.0f);
    EXPECT_EQ(block().view_close.read()->timing_b, 8.0f);
    shown = true;
    block().frame.write()->frame_length = 10000;
    ASSERT_TRUE(run().ok());
    EXPECT_EQ(block().view_close.read()->timing_a, 10.0f) << "1,000 ns of 10,000, times 100";
    EXPECT_EQ(block().view_close.read()->timing_b, 10.0f);
}

}  // namespace
}  // namespace zelk::effects
