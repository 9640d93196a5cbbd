// A heard car's sound step: revs carried between physics samples, the throttle smoothing, the
// blow-off, the voices' samples, distance attenuation and the Doppler factor.
#include "sound/car/speed_sound.hpp"

#include <gtest/gtest.h>

#include "sound_rig.hpp"

namespace zelk::sound {
namespace {

// Car 0 gets voice 0 and stands one unit from the origin, where distance does not lower the
// volume. Each step works on state kept in the object, so consecutive steps in one test build on
// each other.
class SpeedSound : public ::testing::Test {
protected:
    SoundRig rig;
    void SetUp() override {
        auto object = rig.sounds->objects[0].write();
        object->car_voice = 0;
        object->position = {1.0f, 0.0f, 0.0f};
    }
    RaceSoundObject& object() { return *rig.sounds->objects[0].write(); }  // released at once
    Status step() { return speed_sound(0, rig.step); }
};

// Without a new sample the revs follow the line through the last two: newer + (newer - older) x
// (now - time1) / (time1 - time0). For 3000 and 4000 at 1500 that is 4000 + 1000 x 500 / 1000 =
// 4500. For 9000 and 2000 at 1900 it is 2000 - 6300 = -4300, which is held at 1000.
TEST_F(SpeedSound, RevsCarryOnInAStraightLineBetweenSamplesNeverBelowAThousand) {
    struct Case {
        std::int32_t older, newer;
        std::uint32_t now;
        std::int32_t revs;
    };
    const Case cases[] = {{3000, 4000, 1500, 4500}, {5000, 4000, 1500, 3500}, {9000, 2000, 1900, 1000},
                          {3000, 4000, 1000, 4000}};
    for (const Case& c : cases) {
        {
            RaceSoundObject& o = object();
            o.revs_time0 = 0;
            o.revs_time1 = 1000;
            o.revs0 = c.older;
            o.revs1 = c.newer;
            // The value fits none of the expected results, so it shows that the step replaces the
            // revs instead of keeping them.
            o.revs = 7777;
        }
        rig.at(c.now);
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(object().revs, c.revs) << c.older << " " << c.newer;
    }
    // A new sample moves the history on instead.
    {
        RaceSoundObject& o = object();
        // With the flag set, the object's revs are an input: they become the newest sample,
        // stamped with the current clock, and the former newest time moves down to revs_time0. No
        // time has passed since that sample, so the line adds nothing and the revs stay 6000.
        o.new_revs_sample = 1;
        o.revs = 6000;
    }
    rig.at(2000);
    ASSERT_TRUE(step().ok());
    const RaceSoundObject& o = object();
    EXPECT_EQ(o.revs_time0, 1000);
    EXPECT_EQ(o.revs_time1, 2000);
    EXPECT_EQ(o.revs1, 6000);
    EXPECT_EQ(o.revs, 6000);
    // The flag must clear, or the next step would store its own carried-on revs as a measured
    // sample.
    EXPECT_EQ(o.new_revs_sample, 0);
}

// The clock is not moved here, so the throttle advances per call and not per elapsed time. From 0
// it moves by 5 and then by 4 a step.
TEST_F(SpeedSound, TheThrottleRisesAndFallsTowardItsTargetNeverPastIt) {
    object().throttle_target = 256;
    std::vector<std::int32_t> rising;
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(step().ok());
        rising.push_back(object().throttle);
    }
    EXPECT_EQ(rising, (std::vector<std::int32_t>{5, 9, 13, 17}));
    {
        RaceSoundObject& o = object();
        o.throttle = 256;
        o.throttle_target = 252;
    }
    std::vector<std::int32_t> falling;
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(step().ok());
        falling.push_back(object().throttle);
    }
    // The first step falls by 3, from 256 to 253. The next one has a gap of 1 left and lands on
    // the target instead of passing it, and the third stays there.
    EXPECT_EQ(falling, (std::vector<std::int32_t>{253, 252, 252}));
    EXPECT_EQ(object().throttle_direction, 0);
}

TEST_F(SpeedSound, AFastGearChangeArmsTheBlowOffAboveFirstGear) {
    rig.sounds->car_sound_sets[0][set_words::engine_flags] = set_words::blow_off;
    for (std::int32_t gear : {3, 1}) {
        {
            RaceSoundObject& o = object();
            // The reset puts the gear and the throttle back to their defaults, so both passes see
            // a fresh gear change and the same gap of 60 between throttle and target.
            o = RaceSoundObject{};
            o.car_voice = 0;
            o.throttle_target = 60;  // gap 60
            o.gear = gear;
        }
        rig.at(1007);
        ASSERT_TRUE(step().ok());
        const RaceSoundObject& o = object();
        // A change into first gear counts as a gear change and starts the settle countdown, but
        // leaves the blow-off unarmed.
        EXPECT_EQ(o.blow_off_armed, gear == 3 ? 1 : 0) << gear;
        EXPECT_EQ(o.gear_settle, 6) << gear;  // 7 for the change, less the step's one
        if (gear == 3) {
            // 15 / 60 is 0.25, so the pitch is 1.0 here; the gap is the divisor, and a larger gap
            // gives a lower pitch.
            EXPECT_FLOAT_EQ(o.blow_off_pitch, 0.75f + 15.0f / 60.0f);
        }
        EXPECT_EQ(o.neutral, 0);
    }
}

TEST_F(SpeedSound, VoicesPlayTheirOwnSamplesOfTheLayers) {
    struct Case {
        std::int32_t voice;
        std::uint32_t first;
    };
    // The first command of a step shows which set of layers the voice uses. Voices 0 to 3 and the
    // two negative ones each start with a different sample. Nothing is loaded, yet the plays are
    // still queued.
    const Case cases[] = {{0, 100}, {1, 101}, {2, 561}, {3, 562}, {-1, 131}, {-2, 130}};
    for (const Case& c : cases) {
        {
            RaceSoundObject& o = object();
            o.car_voice = c.voice;
            o.revs = 3000;
            // Equal times leave no span to draw a line through, so the step must cope with a
            // history of zero length.
            o.revs_time0 = o.revs_time1 = 0;
        }
        ASSERT_TRUE(step().ok());
        const auto sent = rig.sent();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0][1], c.first) << c.voice;
    }
}

TEST_F(SpeedSound, DistanceGivesTheAttenuationAndClosingMovesTheDoppler) {
    struct Case {
        float distance, attenuation;
    };
    // Both values fit one over the distance, held to at most 1: 0.5 would give 2 but stays at 1.0,
    // and 4.0 gives 0.25.
    for (const Case& c : {Case{0.5f, 1.0f}, Case{4.0f, 0.25f}}) {
        object().position = {0.0f, 0.0f, c.distance};
        ASSERT_TRUE(step().ok());
        EXPECT_EQ(object().attenuation, c.attenuation);
        EXPECT_EQ(rig.sounds->placed.volume_factor, c.attenuation);
    }
    {
        RaceSoundObject& o = object();
        // The loop above left a distance of 4.0. Without this reset the car would seem to move
        // away, not closer.
        o.distance = 10.0f;
        o.doppler = 1.0f;
        // The speed is the distance lost in one step times 50: 10 - 9.32496 = 0.67504, and 0.67504
        // x 50 = 33.752. Closing raises the Doppler factor, here from 1.0 to 1.01.
        o.position = {0.0f, 0.0f, 10.0f - 33.752f / 50.0f};
    }
    ASSERT_TRUE(step().ok());
    EXPECT_NEAR(object().approach_speed, 33.752f, 1e-3f);
    EXPECT_NEAR(object().doppler, 1.01f, 1e-6f);
    // The step leaves both factors in the placed record, where the slot sounds that follow pick
    // them up.
    EXPECT_EQ(rig.sounds->placed.rate_factor, object().doppler);
}

TEST_F(SpeedSound, RefusalsOfTheObjectAndItsTables) {
    EXPECT_EQ(speed_sound(8, rig.step).error().text, "a car's sound object past 7");
    object().car_kind = 36;
    EXPECT_EQ(step().error().text, "a sound kind past the 36 of the table");
    // 35 is the last valid kind, so the first check passes and the lookup goes on to the set
    // number, which is then refused by a check of its own.
    object().car_kind = 35;
    rig.sounds->kind_to_set[35] = 34;
    EXPECT_EQ(step().error().text, "a sound table's entry off its piece");
}

}  // namespace
}  // namespace zelk::sound
