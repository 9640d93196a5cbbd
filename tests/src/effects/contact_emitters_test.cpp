// What a car's ground contacts throw through the switchboard: grit bursts and the dust cloud on
// loose ground, the rolling dust and the rated rolling particles on surface 1, the slip spray and
// the snow cloud.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

#include "car_pass_fixture.hpp"
#include "effects/particles/body_contact.hpp"
#include "effects/particles/car_marks.hpp"
#include "effects/particles/contact/grit_bursts.hpp"
#include "effects/particles/emitters.hpp"
#include "zelk/test/panic_text.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace cw = marks_settings::contact_word;
namespace rw = marks::ring_word;
using test::ring_f32;

// The first word x from `from` on whose next draw passes the test.
template <typename Test>
std::int32_t seed_whose_draw(Test test, std::int32_t from = 0) {
    // The search ends only when a draw passes, so the test must be one that some draw can meet. It
    // returns the word before the draw, ready to be stored as a seed, and passes the draw as
    // unsigned so that masks and remainders never see a negative number.
    for (std::int32_t x = from;; ++x)
        if (test(static_cast<std::uint32_t>(next_draw(x)))) return x;
}

// Car 0 of a running race (identity matrix at the origin, colour 0x112233) and one contact.
class ContactEmitters : public test::CarPassTest {
  protected:
    // The emitter is called directly, without the car pass that would fill in the current car and
    // its direction vectors, so they are set here by hand.
    void SetUp() override {
        CarPassTest::SetUp();
        set_cars(1);
        auto pass = block().car_pass.write();
        pass->car = marks::car_handle_base;
        pass->car_tag = 0;
        pass->side_cross = {1.0f, 0.0f, 0.0f};
        pass->turned_side = {0.0f, 0.0f, -1.0f};
    }
    // Group 0 stands for a wheel's contact and group 1 for the fifth one; on surface 3 this
    // decides which grit record is used.
    Status emit(std::int32_t surface, std::int32_t group = 0) {
        const auto record = session->car_records.read();
        return emit_body_contact_particles(*session, group, surface, contact, CarMarksC(record->data()));
    }
    // Words are counted in fours of bytes, so word n is written at byte 4n.
    void set_contact(std::size_t word, float value) { contact.set_f32(4 * word, value); }
    void set_contact_word(std::size_t word, std::uint32_t value) { contact.set_u32(4 * word, value); }
    // The same counter word is read in two ways: the rolling dust on surface 1 keeps a float in
    // it, while the dust cloud and the rated particles keep an integer. A test has to use the
    // reading of the emitter it drives.
    float counter_f32() const { return contact.f32(4 * cw::counter); }
    std::int32_t counter() const { return contact.i32(4 * cw::counter); }
    void set_car(std::size_t at, std::int32_t value) { set_word(part(0) + at, static_cast<std::uint32_t>(value)); }
    void null_matrix() { set_word(part(0) + ms::matrix_car, 0); }
    // Returns a copy, so values must be fetched again after each emit.
    marks::RingVariables vars() { return *block().ring.variables.read(); }
    std::set<std::uint32_t> kinds() {
        std::set<std::uint32_t> out;
        for (const marks::RingEntry& e : live_entries()) out.insert(e[rw::kind]);
        return out;
    }
    // SetUp in this class does not clear the contact. A test that calls SetUp again in a loop
    // carries its words over, so each case must set the ones it depends on.
    WheelContact contact{};
};

// A particle due from the rolling dust, the spray or the snow cloud of a car whose block handle
// names no car block stops the program with the blocks store's refusal, before any entry is taken.
TEST_F(ContactEmitters, ADueParticleOfAHandleThatNamesNoCarBlockIsRefused) {
    struct Case {
        std::int32_t surface;
        std::size_t word;  // the contact's speed that makes the particle due
        float value;
    };
    for (const Case& c : {Case{1, cw::roll_speed, 32.0f}, Case{5, cw::ground_speed, 5.0f}, Case{11, cw::ground_speed, 5.0f}}) {
        SCOPED_TRACE(c.surface);
        SetUp();
        // 24 is the measure at which the rolling dust of surface 1 falls due; the other two
        // surfaces go by the ground speed.
        set_contact(cw::counter, 24.0f);
        set_contact(c.word, c.value);
        set_word(part(0) + ms::matrix_car, 0xCB000009u);
        EXPECT_EQ(test::panic_text([&] { (void)emit(c.surface); }),
                  "race::blocks_store::block_of: refused: BadInput(\"a car block's handle that names none\")");
        EXPECT_EQ(live(), 0);
    }
}

// ---- grit bursts (surface 2 takes the first grit record, 3 on a wheel the second)

class GritBursts : public ContactEmitters {
  protected:
    // A strong sideways slide: burst 0's strength |s| gain is far past any chance byte.
    void slide() { set_contact(cw::side_speed, 100.0f); }
    marks::GritParams grit_a() { return *block().grit_params_a.read(); }
};

// The word is tested before the first draw, so the random sequence is the same as if the contact
// had not been there.
TEST_F(GritBursts, AGritWordBelow64ThrowsNothingAndMovesNoWord) {
    slide();
    set_contact_word(cw::grit_word, 63);
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(grit_a().burst_seeds[0][0], 0) << "the chance word stays";
    EXPECT_EQ(*block().grit_seed.read(), 0);
}

// Each of the two bursts throws at most three particles, which gives the limit of six a call.
TEST_F(GritBursts, AGritWordOf64GivesUpToThreeAParticleBurst) {
    slide();
    set_contact(cw::roll_speed, 100.0f);  // burst 1 slips too
    set_contact_word(cw::grit_word, 64);
    for (int frame = 0; frame < 200; ++frame) {
        const std::int32_t before = live();
        ASSERT_TRUE(emit(2).ok());
        EXPECT_LE(live() - before, 6) << frame;
        // 200 calls could pass the ring's 1022 entries, so it is emptied in time and a full ring
        // never hides a burst.
        if (live() > 900) fill_ring(0);
    }
    EXPECT_GT(live(), 0);
}

// Each burst has two random words: the first decides whether it fires and moves on even when the
// strength is zero, the second gives the number of particles and is drawn only after the burst has
// fired.
TEST_F(GritBursts, StillWheelsFireNoBurstButTheChanceWordsAdvance) {
    set_contact_word(cw::grit_word, 0x100);
    // Nonzero values are planted so that the zeros found afterwards are known to have been written
    // by the call.
    block().ring.variables.write()->grit_strength = {5.0f, 5.0f};
    block().ring.variables.write()->ring_scratch = 77;
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(grit_a().burst_seeds[0][0], 93);
    EXPECT_EQ(grit_a().burst_seeds[1][0], 93);
    EXPECT_EQ(grit_a().burst_seeds[0][1], 0) << "no count draw without a chance";
    EXPECT_EQ(vars().grit_strength[0], 0.0f);
    EXPECT_EQ(vars().grit_strength[1], 0.0f);
    EXPECT_EQ(vars().ring_scratch, 0);
}

// One slot is left while burst 0 wants three particles. It places one, finds no more room and ends
// the whole call, so burst 1 does not even make its chance draw.
TEST_F(GritBursts, ANearlyFullRingTakesOneAndEndsTheCall) {
    slide();
    set_contact(cw::roll_speed, 100.0f);
    set_contact_word(cw::grit_word, 64);
    // The number of particles is the low twelve bits of the draw modulo 4, so this seed asks for
    // the largest number, three.
    block().grit_params_a.write()->burst_seeds[0][1] =
        seed_whose_draw([](std::uint32_t v) { return (v & 0xFFF) % 4 == 3; });
    fill_ring(1021);
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(live(), 1022);
    EXPECT_EQ(grit_a().burst_seeds[1][0], 0) << "burst 1 never ran";
}

TEST_F(GritBursts, EachParticleIsSizedPlacedAndTimedByItsBurst) {
    slide();
    set_contact(cw::roll_speed, 100.0f);
    // The upper digits of 0xFC5 are 0xFC, or 252, the largest chance bound used here, and the low
    // digit 5 selects cell row 80. The particles then pick among cells 80 to 83.
    set_contact_word(cw::grit_word, 0xFC5);  // bound 252, cell row 80
    for (int k = 0; k < 3; ++k) set_contact(cw::contact_point + k, 10.0f * static_cast<float>(k + 1));
    {
        // The inner braces end the write handle before the emitter is called.
        auto pass = block().car_pass.write();
        pass->box_x = 11;
        pass->box_z = 22;
    }
    for (int frame = 0; frame < 20; ++frame) ASSERT_TRUE(emit(2).ok());
    // Enough particles are needed for both bursts to show up in the set of kinds below.
    ASSERT_GT(live(), 20);
    std::set<std::uint32_t> seen;
    for (const marks::RingEntry& e : live_entries()) {
        const std::uint32_t kind = e[rw::kind];
        seen.insert(kind);
        const float size = ring_f32(e, rw::size);
        if (kind == 17) {
            // The two kinds share a middle size but not a spread: 1024 plus up to 2047 for kind
            // 17, and 1536 plus up to 1023 for kind 16.
            EXPECT_GE(size, 1024.0f);
            EXPECT_LE(size, 3071.0f);
        } else {
            ASSERT_EQ(kind, 16u);
            EXPECT_GE(size, 1536.0f);
            EXPECT_LE(size, 2559.0f);
        }
        EXPECT_EQ(e[rw::floor_y], e[rw::pos_y]);
        EXPECT_GE(e[rw::cell], 80u);
        EXPECT_LE(e[rw::cell], 83u);
        EXPECT_EQ(e[rw::life], 2000u);
        // The first two words of the entry carry the car's box, planted above as 11 and 22.
        EXPECT_EQ(e[0], 11u);
        EXPECT_EQ(e[1], 22u);
        EXPECT_EQ(e[rw::car], marks::car_handle_base);
        EXPECT_EQ(e[rw::rgb], 0x112233u);
    }
    EXPECT_EQ(seen, (std::set<std::uint32_t>{16, 17}));
}

TEST_F(GritBursts, TheFirstGritOfTheSessionTakesT71) {
    slide();
    set_contact_word(cw::grit_word, 64);
    // A remainder of 1 gives exactly one particle, so the shared grit seed moves a single step and
    // the velocity can be worked out from it.
    block().grit_params_a.write()->burst_seeds[0][1] =
        seed_whose_draw([](std::uint32_t v) { return (v & 0xFFF) % 4 == 1; });
    ASSERT_TRUE(emit(2).ok());
    ASSERT_EQ(live(), 1);
    EXPECT_EQ(*block().grit_seed.read(), 71 << 8);
    const marks::RingEntry e = live_entries().front();
    const float gz = vars().grit_velocity[2];
    // The expected value goes through the same helper as the emitter, with the drawn 71 and the z
    // velocity that the burst left in the ring variables, so the comparison can be exact.
    EXPECT_EQ(ring_f32(e, rw::vel_z), grit_bursts::jitter_component(71, 1.0 / 2147483648.0, gz, 0.5f));
    // Burst 0 pushes along the side cross (1, 0, 0): e = 100 x -0.25, times -65.536.
    EXPECT_FLOAT_EQ(vars().grit_velocity[0], -25.0f * std::bit_cast<float>(0xC283126Fu));
}

// The null matrix is found before the chance draw is stored, so a refused call can be repeated
// without having shifted the random sequence.
TEST_F(GritBursts, ADueParticleWithANullMatrixChangesNothing) {
    slide();
    set_contact_word(cw::grit_word, 0xFC0);
    null_matrix();
    const Status s = emit(2);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "a null object, car or matrix");
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(grit_a().burst_seeds[0][0], 0);
}

// 93 is the first draw from a seed of 0, so it marks the record that was used, and the 0 in the
// other shows that it was left alone.
TEST_F(GritBursts, Surface3TakesTheSecondRecordOnAWheelAndTheFirstOnTheFifth) {
    slide();
    set_contact_word(cw::grit_word, 64);
    ASSERT_TRUE(emit(3, 0).ok());
    EXPECT_EQ(block().grit_params_b.read()->burst_seeds[0][0], 93);
    EXPECT_EQ(grit_a().burst_seeds[0][0], 0);
    ASSERT_TRUE(emit(3, 1).ok());
    EXPECT_EQ(grit_a().burst_seeds[0][0], 93);
}

// ---- the wheel dust cloud, after the grit (rate 0: rolling and ground speed alike)

class DustCloud : public ContactEmitters {
  protected:
    // The counter and the speed add up to 6200, just past the step of 6144, so one call is enough
    // for a cloud. The side speed keeps the contact from counting as still, and the dust word 0x45
    // holds a life in bits 6 and 7 and cell 5 below them.
    void SetUp() override {
        ContactEmitters::SetUp();
        set_car(ms::speed_figure, 4096);
        set_car(ms::speed, 200);
        contact.set_i32(4 * cw::counter, 6000);
        set_contact(cw::side_speed, 1.0f);
        set_contact_word(cw::dust_word, 0x45);
    }
};

// 0x3F fills the bits below and 0x100 lies above; neither touches bits 6 and 7, so the emitter
// returns before it adds the speed to the counter.
TEST_F(DustCloud, DustWordsWithoutBits6And7ChangeNothing) {
    for (std::uint32_t dust : {0x3Fu, 0x100u}) {
        set_contact_word(cw::dust_word, dust);
        ASSERT_TRUE(emit(2).ok());
        EXPECT_EQ(counter(), 6000);
        EXPECT_EQ(live(), 0);
    }
}

TEST_F(DustCloud, TheSumPastItsStepThrowsOneCloudAndKeepsTheRest) {
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(counter(), 56) << "6200 mod 6144";
    ASSERT_EQ(live(), 1);
    const marks::RingEntry e = live_entries().front();
    EXPECT_EQ(e[rw::kind], 6u);
    EXPECT_EQ(e[rw::cell], 5u);
    EXPECT_EQ(e[rw::life], 250u);
    EXPECT_EQ(static_cast<std::int32_t>(e[rw::size_goal]), 4096);
    EXPECT_EQ(static_cast<std::int32_t>(e[rw::word31]), 200);
    // The starting size is 4096 x 0.3 + 8192 = 9420.8, while the size goal is the speed figure
    // itself.
    EXPECT_FLOAT_EQ(ring_f32(e, rw::size), 4096.0f * 0.3f + 8192.0f);
    EXPECT_EQ(ring_f32(e, rw::alpha), 255.0f);

    // Below the step the sum is kept and nothing is thrown.
    contact.set_i32(4 * cw::counter, 0);
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(counter(), 200);
    EXPECT_EQ(live(), 1);
    // A speed figure of 4095 keeps the counter as it is.
    set_car(ms::speed_figure, 4095);
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(counter(), 200);
}

// A negative zero counts as movement although it equals 0.0f as a float: both speeds must have all
// bits clear for the contact to be still. The counter is reduced from 6200 to 56 even when no
// cloud is thrown.
TEST_F(DustCloud, OnlyAPositiveZeroContactStaysStill) {
    struct Case {
        float side, ground;
        std::int32_t added;
    };
    const Case cases[] = {{0.0f, 0.0f, 0}, {-0.0f, 0.0f, 1}, {0.0f, -0.0f, 1}};
    for (const Case& c : cases) {
        SetUp();
        set_contact(cw::side_speed, c.side);
        set_contact(cw::ground_speed, c.ground);
        ASSERT_TRUE(emit(2).ok());
        EXPECT_EQ(counter(), 56) << "the counter moves on either way";
        EXPECT_EQ(live(), c.added) << c.side << " " << c.ground;
    }
}

// The two bits pick one of three lives, each twice the one before.
TEST_F(DustCloud, TheLifeComesFromBits6And7) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0x40, 250}, {0x80, 500}, {0xC0, 1000}};
    for (const auto& [dust, life] : cases) {
        SetUp();
        set_contact_word(cw::dust_word, dust);
        ASSERT_TRUE(emit(2).ok());
        ASSERT_EQ(live(), 1);
        const marks::RingEntry e = live_entries().front();
        EXPECT_EQ(e[rw::life], life);
        // The fade is worked out from 257, not from the starting alpha of 255.
        EXPECT_EQ(ring_f32(e, rw::fade), f32_over_int(static_cast<std::int32_t>(life), 257.0f));
    }
}

// 0x1C5 has bits 6 and 7 set and bit 8 as well, which would index past the lives. 0x100 alone is
// passed over, because without bits 6 and 7 no life is looked up.
TEST_F(DustCloud, AWheelFlagPastTheLivesIsRefusedBeforeAnythingChanges) {
    set_contact_word(cw::dust_word, 0x1C5);
    const Status s = emit(2);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "wheel flags of 0x100 or more: the life read past its table");
    EXPECT_EQ(counter(), 6000);
    EXPECT_EQ(live(), 0);
    set_contact_word(cw::dust_word, 0x45);
    // The dust word is valid again, so it is the null matrix that gets refused, and again before
    // the counter moves.
    null_matrix();
    const Status null = emit(2);
    ASSERT_FALSE(null.ok());
    EXPECT_EQ(null.error().text, "a null car object or matrix");
    EXPECT_EQ(counter(), 6000);
}

// Room is asked for after the counter and the rate have been updated but before the random draws.
// A car on loose ground with a full ring keeps its rhythm, and the cloud's seed stays where it
// was.
TEST_F(DustCloud, AFullRingStillMovesTheCounterAndTheRate) {
    fill_ring(1022);
    block().ring.variables.write()->rated_rate = 99;
    ASSERT_TRUE(emit(2).ok());
    EXPECT_EQ(counter(), 56);
    EXPECT_EQ(vars().rated_rate, 0);
    EXPECT_EQ(block().cloud_params.read()->side_seed, 0);
}

// ---- the rolling dust (rated switch clear) on surface 1

class RollingDust : public ContactEmitters {};

// The measure is the counter plus the contact's speeds. It is rounded to decide whether it has
// reached 24, and then the remainder is kept: 30 leaves 6, whether it comes from the counter or
// from the roll speed.
TEST_F(RollingDust, TheMeasureGrowsUntil24AndKeepsItsRest) {
    struct Case {
        float counter, slip;
        float kept;
    };
    // All speeds 0: A is the counter. 23.5 rounds to 24 (to even), leaving 0.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 20.0f}, {23.5f, 0.0f, 0.0f}, {30.0f, 0.0f, 6.0f},
                          {0.0f, 30.0f, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        SetUp();
        set_contact(cw::counter, c.counter);
        set_contact(cw::roll_speed, c.slip);
        ASSERT_TRUE(emit(1).ok());
        EXPECT_EQ(counter_f32(), c.kept);
    }
}

// The counter of 24 makes a particle due in each case, so the slip alone decides. At 8, U is 0.25,
// which gives a life of 600 and an alpha of 63.75. At 4 the slip is too weak and nothing is
// thrown, and 100 is clamped to the values of 32.
TEST_F(RollingDust, TheSlipSetsTheLifeAndOpacity) {
    struct Case {
        float slip;
        std::int32_t live, life;
        float alpha;
    };
    // U = (|side| 0.3 + |slip|) / 32, clamped to 1: life U 2000 + 100, alpha U 255.
    const Case cases[] = {{4.0f, 0, 0, 0.0f}, {8.0f, 1, 600, 63.75f}, {32.0f, 1, 2100, 255.0f}, {100.0f, 1, 2100, 255.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slip);
        SetUp();
        set_contact(cw::counter, 24.0f);
        set_contact(cw::roll_speed, c.slip);
        ASSERT_TRUE(emit(1).ok());
        ASSERT_EQ(live(), c.live);
        if (c.live == 0) continue;
        EXPECT_EQ(vars().dust_life, c.life);
        const marks::RingEntry e = live_entries().front();
        EXPECT_EQ(e[rw::kind], 1u);
        EXPECT_EQ(static_cast<std::int32_t>(e[rw::life]), c.life);
        EXPECT_EQ(ring_f32(e, rw::alpha), c.alpha);
        EXPECT_EQ(ring_f32(e, rw::fade), f32_over_int(c.life, c.alpha));
        EXPECT_EQ(e[rw::size_goal], 0x10000u);
        // 0x3E4CCCCD is 0.2f, so the particle starts at a fifth of its goal of 65536.
        EXPECT_EQ(ring_f32(e, rw::size), int_times_f32(0x10000, std::bit_cast<float>(0x3E4CCCCDu)));
        // The floor lies 65536 below the particle, unlike the grit's, which is at the particle's
        // own height.
        EXPECT_EQ(ring_f32(e, rw::floor_y), ring_f32(e, rw::pos_y) - 65536.0f);
    }
}

// The life is worked out and the counter reduced before the ring is asked for room, so both change
// although no entry is added.
TEST_F(RollingDust, AFullRingAddsNothingButTheCounterMovesOn) {
    fill_ring(1022);
    set_contact(cw::counter, 30.0f);
    set_contact(cw::roll_speed, 32.0f);
    ASSERT_TRUE(emit(1).ok());
    EXPECT_EQ(live(), 1022);
    EXPECT_EQ(counter_f32(), 14.0f) << "62 rem 24";
    EXPECT_EQ(vars().dust_life, 2100);
}

// The counter still holds 24 afterwards, so the particle remains due.
TEST_F(RollingDust, ADueParticleWithANullMatrixIsRefused) {
    null_matrix();
    set_contact(cw::counter, 24.0f);
    set_contact(cw::roll_speed, 32.0f);
    const Status s = emit(1);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "a null car object or matrix");
    EXPECT_EQ(counter_f32(), 24.0f);
}

// ---- the rated rolling particles (rated switch set); rolling speed 0 gives the rate 0

class RatedRolling : public ContactEmitters {
  protected:
    // With the rated switch set, surface 1 takes this path in place of the rolling dust, and the
    // counter is an integer again. The speed of 0 adds nothing, so each case's counter is the
    // whole distance.
    void SetUp() override {
        ContactEmitters::SetUp();
        block().ribbons.write()->rated_switch = 1;
        set_car(ms::speed_figure, 4096);
        set_car(ms::speed, 0);
        set_contact(cw::side_speed, 1.0f);
    }
};

// The step of 6144 is reached when the distance equals it, which leaves 0; 6143 is kept as it is
// and 6150 leaves 6. A figure of 4095 leaves even a counter of 100000 alone.
TEST_F(RatedRolling, TheDistancePastItsStepThrowsOne) {
    struct Case {
        std::int32_t figure, counter, kept, added;
    };
    const Case cases[] = {{4095, 100000, 100000, 0}, {4096, 6143, 6143, 0}, {4096, 6144, 0, 1}, {4096, 6150, 6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        SetUp();
        set_car(ms::speed_figure, c.figure);
        contact.set_i32(4 * cw::counter, c.counter);
        ASSERT_TRUE(emit(1).ok());
        EXPECT_EQ(counter(), c.kept);
        ASSERT_EQ(live(), c.added);
        if (c.added == 0) continue;
        const marks::RingEntry e = live_entries().front();
        EXPECT_EQ(e[rw::kind], 21u);
        EXPECT_EQ(ring_f32(e, rw::size), int_times_f32(4096, std::bit_cast<float>(0x3E4CCCCDu)))
            << "the final size, not the random one";
        EXPECT_EQ(e[rw::life], 1000u);
        EXPECT_EQ(e[rw::cell], 52u);
        EXPECT_EQ(static_cast<std::int32_t>(e[rw::size_goal]), 4096);
    }
}

// The check for a still contact comes after the counter has been reduced, so a due particle is
// used up without being thrown.
TEST_F(RatedRolling, AStillContactReducesTheCounterButThrowsNothing) {
    set_contact(cw::side_speed, 0.0f);
    contact.set_i32(4 * cw::counter, 6150);
    ASSERT_TRUE(emit(1).ok());
    EXPECT_EQ(counter(), 6);
    EXPECT_EQ(live(), 0);
}

// ---- the slip spray (surface 5) and the snow cloud (surface 11)

class SlipSpray : public ContactEmitters {
  protected:
    float slip() { return block().car_pass.read()->slip; }
};

// Both zeros count as no ground speed here, unlike in the dust cloud, where a negative zero is
// movement. The slip of 9 is planted to show that it is cleared even when there is no spray.
TEST_F(SlipSpray, NoGroundSpeedNoSprayAndNoSlip) {
    for (float g : {0.0f, -0.0f}) {
        block().car_pass.write()->slip = 9.0f;
        set_contact(cw::ground_speed, g);
        ASSERT_TRUE(emit(5).ok());
        EXPECT_EQ(live(), 0);
        EXPECT_EQ(slip(), 0.0f);
    }
    // A negative speed sprays too: the magnitude decides, not the direction.
    set_contact(cw::ground_speed, -3.0f);
    ASSERT_TRUE(emit(5).ok());
    ASSERT_EQ(live(), 1);
    const marks::RingEntry e = live_entries().front();
    EXPECT_EQ(e[rw::kind], 5u);
    EXPECT_EQ(e[rw::life], 5000u);
    // The alpha is held here as an integer colour word and not as a float, and the size below is
    // an integer as well.
    EXPECT_EQ(e[rw::alpha], 0xFF000000u);
    EXPECT_EQ(e[rw::floor_y], e[rw::pos_y]);
    EXPECT_GE(static_cast<std::int32_t>(e[rw::size]), 30720);
    EXPECT_LE(static_cast<std::int32_t>(e[rw::size]), 30720 + 0xFFF);
}

// 1.4 adds nothing although it is above 1, while 1.5 does. The slip is set to the ground speed's
// magnitude in either case, so it does not tell whether a particle was thrown.
TEST_F(SlipSpray, SnowNeedsAGroundSpeedAbove1) {
    struct Case {
        float ground;
        std::int32_t added;
    };
    const Case cases[] = {{1.4f, 0}, {1.5f, 1}, {-1.5f, 1}};
    for (const Case& c : cases) {
        SetUp();
        set_contact(cw::ground_speed, c.ground);
        ASSERT_TRUE(emit(11).ok());
        EXPECT_EQ(live(), c.added) << c.ground;
        EXPECT_EQ(slip(), std::fabs(c.ground)) << "before the particle's own slip";
        if (c.added) {
            EXPECT_EQ(live_entries().front()[rw::life], 2000u);
        }
    }
}

// The side speed is taken off the ground speed on even wheels and added on odd ones: 5 - 2 = 3 and
// 5 + 2 = 7. The spin changes sign with the side, and -64 is stored as its unsigned bit pattern.
TEST_F(SlipSpray, EvenWheelsThrowToOneSideOddWheelsToTheOther) {
    for (std::int32_t wheel = 0; wheel < 4; ++wheel) {
        SetUp();
        block().car_pass.write()->wheel = wheel;
        set_contact(cw::ground_speed, 5.0f);
        set_contact(cw::side_speed, 2.0f);
        ASSERT_TRUE(emit(5).ok());
        const marks::CarPass pass = *block().car_pass.read();
        EXPECT_EQ(pass.spray_side, wheel % 2 == 0 ? -1 : 1) << wheel;
        EXPECT_EQ(pass.slip, wheel % 2 == 0 ? 3.0f : 7.0f) << wheel;
        EXPECT_EQ(live_entries().front()[rw::spin], static_cast<std::uint32_t>(wheel % 2 == 0 ? 64 : -64));
    }
}

// The low 14 bits of the draw choose the starting offset along the car's rows; 0x2000 gives 0
// along one and 8192 along the other.
TEST_F(SlipSpray, ASideSeedOf0x2000StartsAlongRow2) {
    block().spray_params.write()->side_seed = seed_whose_draw([](std::uint32_t v) { return (v & 0x3FFF) == 0x2000; });
    place_car(0, {100.0f, 200.0f, 300.0f});
    set_contact(cw::ground_speed, 5.0f);
    for (int k = 0; k < 3; ++k) set_contact(cw::contact_point + k, 1000.0f);
    ASSERT_TRUE(emit(5).ok());
    EXPECT_EQ(block().car_pass.read()->side_pick, (std::array<std::int32_t, 2>{0, 8192}));
    // The entry is placed at the contact point minus the car's place, 1000 - 100 = 900 in x, and
    // the offset then adds to z alone: 700 + 8192 = 8892.
    const marks::RingEntry e = live_entries().front();
    // Row 2 of the identity is (0, 0, 1).
    EXPECT_EQ(ring_f32(e, rw::pos_x), 900.0f);
    EXPECT_EQ(ring_f32(e, rw::pos_y), 800.0f);
    EXPECT_EQ(ring_f32(e, rw::pos_z), 700.0f + 8192.0f);
}

// The matrix is checked before the side draw, so the refusal leaves the seed at 0.
TEST_F(SlipSpray, ANullMatrixIsRefusedInTheCheck) {
    null_matrix();
    set_contact(cw::ground_speed, 5.0f);
    const Status s = emit(5);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().text, "a null car object or matrix");
    EXPECT_EQ(live(), 0);
    EXPECT_EQ(block().spray_params.read()->side_seed, 0);
}

}  // namespace
}  // namespace zelk::effects
