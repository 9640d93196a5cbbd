// The car effects of a race pass by pass: the vibration by surface or engine, the spring and
// damper by the surface's row, the jolt, the landing shake and the road push, in each of the
// four rounding modes of the emulated x87 unit.
#include "input/car_effects.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "input/effects.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk {
namespace {

using input::CarEffectValues;

// The two operands of one decoded request. An empty optional in Words means that no request was
// written, which is not the same as Word{0, 0}, a request that sets the effect to zero.
struct Word {
    std::int32_t a, b;
    friend bool operator==(const Word&, const Word&) = default;
};
using Words = std::array<std::optional<Word>, 6>;

// A car's sound object, its player's device with force feedback on, and the input on.
struct CarEffectsRig {
    input::InputStore store;
    // This refers into the rig's own store, so the store must be declared first, and a copied rig
    // would still point at the old one.
    input::PlayerDevice& player = store.players[0];
    sound::RaceSoundObject object;
    std::optional<float> angle;
    bool input_on = true;
    CarEffectsRig() { player.force_feedback_on = 1; }
    Status pass(const CarEffectValues& car, bool engine_vibration = true) {
        return input::update_car_effects(store.car_effects, input_on, car, object, player, engine_vibration, angle);
    }
    // The words written, taken.
    Words taken() {
        Words words;
        for (std::size_t k = 0; k < 6; ++k) {
            // Taking a word leaves 0 behind, so the next pass shows its own words alone; 0 stands
            // for nothing written.
            const std::uint32_t word = player.effect_commands[k].exchange(0);
            if (word == 0) continue;
            const auto request = input::effects::decode(word);
            EXPECT_TRUE(request && request->operation == input::effects::operation::set) << k;
            if (request) words[k] = Word{request->a, request->b};
        }
        return words;
    }
};

constexpr CarEffectValues still_car{0.0f, 0.0f, 0.0f, 0};

// One step of a case. The passes of a case run on the same rig, so what one leaves is what the
// next starts from, and an empty arrange keeps the surface and values as they were.
struct Pass {
    std::function<void(CarEffectsRig&)> arrange;
    CarEffectValues car = still_car;
    // As the cases use them: 0 the spring, 1 the vibration as row and strength, 2 the landing
    // shake, 3 the jolt, 4 the damper and 5 the road push.
    Words words;
    std::function<void(CarEffectsRig&, int mode)> check = {};
};
struct Case {
    const char* name;
    std::vector<Pass> passes;
};

void on_surface(CarEffectsRig& rig, std::uint32_t kind, std::int32_t value) {
    rig.object.car_surface = kind;
    rig.object.surface_rumble = value;
}

// Strengths stop at 256 and lose their sign: a rumble of 300 gives 256 and one of -40 gives 40.
// The road push is half the change of the forward speed times ten. In the last case that goes from
// 100 to -700, a change of -800, which is held to -512 and gives -256.
std::vector<Case> car_effect_cases() {
    const auto engine = [](std::int32_t revs) {
        // revs is captured by value because the returned function runs after this call has ended.
        // The expected strengths fit revs squared over 524,288 with the fraction dropped: 8192
        // gives 128, 11585 gives 255 and 11586 gives 256.
        return [revs](CarEffectsRig& rig) {
            on_surface(rig, 6, 5);
            rig.object.revs = revs;
        };
    };
    return {
        {"surface kind 6 at v 10: row 4 at full blend and a full spring",
         {{[](CarEffectsRig& rig) { on_surface(rig, 6, 300); }, {0.5f, 1.0f, 0.5f, 0},
           Words{Word{256, 0}, Word{4, 256}, {}, {}, Word{0, 0}, Word{5, 0}}}}},
        {"row 1 at v 30, 270 and 280",
         {{[](CarEffectsRig& rig) { on_surface(rig, 1, -40); }, {0.5f, 1.0f, 1.5f, 0},
           Words{Word{246, 0}, Word{1, 40}, {}, {}, Word{0, 0}, Word{5, 0}}},
          {{}, {6.5f, 1.0f, 1.5f, 0}, Words{Word{6, 0}, Word{1, 40}, {}, {}, Word{0, 0}, Word{0, 0}}},
          {{}, {7.0f, 1.0f, 1.0f, 0}, Words{Word{0, 0}, Word{1, 40}, {}, {}, Word{0, 0}, Word{0, 0}}}}},
        {"the engine's vibration on row 0",
         {{engine(8192), still_car, Words{Word{0, 0}, Word{0, 128}, {}, {}, Word{256, 0}, Word{0, 0}}},
          {engine(11585), still_car, Words{Word{0, 0}, Word{0, 255}, {}, {}, Word{256, 0}, Word{0, 0}}},
          {engine(11586), still_car, Words{Word{0, 0}, Word{0, 256}, {}, {}, Word{256, 0}, Word{0, 0}}}}},
        {"row 7 holds spring and damper at a third",
         {{[](CarEffectsRig& rig) { on_surface(rig, 11, 100); }, still_car,
           Words{Word{85, 0}, Word{7, 100}, {}, {}, Word{85, 0}, Word{0, 0}}}}},
        // A still car on surface 0 with its engine off vibrates on row 0 at blend 0.
        {"an impact along +x jolts once; the next within four passes does not",
         {{[](CarEffectsRig& rig) {
               rig.object.effects.hit = {1.0f, 0.0f, 0.0f};
               // Strength 10 comes to just over 256, so the mode that rounds up stores a kick of
               // 257. The word sent is 256 in all four modes, as it is held to full strength.
               rig.object.effects.hit_strength = 10.0f;
           },
           still_car, Words{Word{0, 0}, Word{0, 0}, {}, Word{256, 0}, Word{256, 0}, Word{0, 0}},
           [](CarEffectsRig& rig, int mode) {
               // 2,560 x 0.1 as f32 lies just above 256.
               EXPECT_EQ(rig.object.effects.kick, mode == 2 ? 257 : 256);
               EXPECT_EQ(rig.object.effects.kick_count, 1u);
               EXPECT_EQ(rig.angle, 0.0f);
               // The strength is cleared once used, so the same impact is not taken again on the
               // next pass.
               EXPECT_EQ(rig.object.effects.hit_strength, 0.0f);
           }},
          {[](CarEffectsRig& rig) {
               rig.object.effects.hit = {-1.0f, 0.0f, 0.0f};
               rig.object.effects.hit_strength = 10.0f;
           },
           still_car, Words{Word{0, 0}, Word{0, 0}, {}, {}, Word{256, 0}, Word{0, 0}},
           [](CarEffectsRig& rig, int) {
               // The second hit is as strong as the first but comes one pass later, so it gives no
               // kick. The count still moves on from 1 to 2.
               EXPECT_EQ(rig.object.effects.kick, 0);
               EXPECT_EQ(rig.object.effects.kick_count, 2u);
           }}}},
        {"off the ground the vibration stops; the first pass back lands",
         {{[](CarEffectsRig& rig) { on_surface(rig, 1, 300); }, {0.0f, 0.0f, 0.0f, 1},
           Words{Word{0, 0}, Word{0, 256}, {}, {}, Word{0, 0}, Word{0, 0}},
           [](CarEffectsRig& rig, int) {
               // The car's fourth value, 1 in this pass, puts it off the ground and sets the
               // latch. The next pass has 0 there, finds the latch set, sends the landing shake at
               // 256 and clears it.
               EXPECT_EQ(rig.object.effects.landing_latch, 1);
               EXPECT_EQ(rig.object.effects_flag, 1);
           }},
          {{}, still_car, Words{Word{256, 0}, Word{1, 256}, Word{256, 0}, {}, Word{0, 0}, Word{0, 0}},
           [](CarEffectsRig& rig, int) { EXPECT_EQ(rig.object.effects.landing_latch, 0); }}}},
        {"the road push follows the forward speed's change, held to half of 512",
         {{[](CarEffectsRig& rig) { rig.object.effects.previous_q = 100; }, {0.0f, -70.0f, -70.0f, 0},
           Words{Word{0, 0}, Word{0, 0}, {}, {}, Word{256, 0}, Word{-256, 0}},
           [](CarEffectsRig& rig, int) { EXPECT_EQ(rig.object.effects.previous_q, -700); }}}},
    };
}

class CarEffects : public ::testing::TestWithParam<int> {
  protected:
    // Bits 10 and 11 of the x87 control word choose the rounding; the rest masks the exceptions
    // and sets 53-bit precision. Mode 2, rounding up, gives 0x0A7F.
    void SetUp() override { x87::load_control_word(static_cast<std::uint16_t>(0x027F | (GetParam() << 10))); }
    // The control word would otherwise stay in force for the tests that run after this one.
    void TearDown() override { x87::load_control_word(x87::initial_control_word); }
};

TEST_P(CarEffects, EachPassWritesTheWordsOfItsCase) {
    for (const Case& c : car_effect_cases()) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no latch or count passes from one case to another.
        CarEffectsRig rig;
        for (std::size_t n = 0; n < c.passes.size(); ++n) {
            const Pass& pass = c.passes[n];
            if (pass.arrange) pass.arrange(rig);
            ASSERT_TRUE(rig.pass(pass.car).ok());
            EXPECT_EQ(rig.taken(), pass.words) << "pass " << n;
            if (pass.check) pass.check(rig, GetParam());
        }
    }
}

TEST_P(CarEffects, WithoutTheEngineFlagAStillCarIdlesOnRowEight) {
    CarEffectsRig rig;
    // The same surface and rumble put a still car on row 0 when the engine's vibration is on; with
    // it off the row is 8 at strength 0.
    on_surface(rig, 6, 5);
    ASSERT_TRUE(rig.pass(still_car, false).ok());
    EXPECT_EQ(rig.taken()[1], (Word{8, 0}));
}

TEST_P(CarEffects, ASurfacePastSixteenIsRefusedAndChangesNothing) {
    CarEffectsRig rig;
    // Sixteen is the first number refused, as the kinds run from 0 to 15.
    on_surface(rig, 16, 300);
    // These marks would not survive a pass that ran: the speed 1.0 would store 10 here, and the
    // hit's strength would be cleared. The refusal must therefore come before any field is
    // written.
    rig.object.effects.previous_q = 7;
    rig.object.effects.hit_strength = 3.0f;
    EXPECT_EQ(rig.pass({1.0f, 1.0f, 1.0f, 1}).error().text, "a surface number past the effect kinds' 16");
    EXPECT_EQ(rig.taken(), Words{});
    EXPECT_EQ(rig.object.effects.previous_q, 7);
    EXPECT_EQ(rig.object.effects.hit_strength, 3.0f);
    EXPECT_EQ(rig.object.effects_flag, 0);
}

TEST_P(CarEffects, NoWordIsWrittenUnlessForceFeedbackAndInputAreBothOn) {
    for (const bool force_feedback : {false, true}) {
        CarEffectsRig rig;
        rig.player.force_feedback_on = force_feedback ? 1 : 0;
        // Each round has one switch on and the other off, so neither is enough alone.
        rig.input_on = !force_feedback;
        on_surface(rig, 6, 300);
        ASSERT_TRUE(rig.pass({0.0f, 3.0f, 3.0f, 0}).ok());
        EXPECT_EQ(rig.taken(), Words{});
        EXPECT_EQ(rig.object.effects.previous_q, 30);  // the fields change all the same
    }
}

std::string rounding_mode_name(const ::testing::TestParamInfo<int>& info) {
    // Indexed by the mode's number, so the order must follow the x87 rounding bits: 0 nearest, 1
    // down, 2 up, 3 toward zero. GoogleTest wants such names unique and made of letters, digits
    // and underscores.
    static const char* const names[] = {"Nearest", "Down", "Up", "TowardZero"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(RoundingModes, CarEffects, ::testing::Values(0, 1, 2, 3), rounding_mode_name);

}  // namespace
}  // namespace zelk
