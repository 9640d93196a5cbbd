// The placed car sound: the level byte of the arming word, the step pattern's levels, one firing
// a level, the probe refresh by car kind and an error of the probe leaving its threshold.
#include "sound/place_car_sound.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelk::sound {
namespace {

// Runs the placed car sound one step at a time from a state in which a sound is due, then changes
// one input per case. Step holds the words, the inputs and the sound object, which keep their
// values between runs, so a second run shows what the first left behind. The probe is a callback
// that records its number and returns a result chosen by the test. Bits 1 to 8 of the arming word
// are the armed ones, hence 0x1FE.
constexpr std::uint32_t all_armed = 0x1FE;

struct Step {
    PlacedCarWords words;
    PlacedCarInputs in;
    RaceSoundObject object;
    std::vector<std::uint32_t> probes;
    Status probe_result = ok();
    Step() {
        words.arming = all_armed;
        // Progress 5 lies below all thresholds of 10, so the first level is due at once; 20 is the
        // value a fired level's sound threshold takes next.
        words.probe_thresholds = words.sound_thresholds = {10, 10, 10, 10};
        in.progress = 5;
        in.next_threshold = 20;
        // An identity matrix leaves the position unturned, so the expected point is the position
        // times its scale.
        for (int k = 0; k < 4; ++k) in.listener_matrix.at(k, k) = 1.0f;
    }
    Status run() {
        return place_car_sound(words, in, object, [this](std::uint32_t probe, std::uint32_t) {
            probes.push_back(probe);
            return probe_result;
        });
    }
};

TEST(PlaceCarSound, TheLevelByteNamesTheFirstClearArmingBit) {
    const struct {
        int cleared;
        std::uint8_t level;
    } cases[] = {{1, 1}, {2, 1}, {5, 1}, {6, 1}, {3, 2}, {4, 2}, {7, 2}, {8, 2}, {0, 0}};
    for (const auto& c : cases) {
        Step s;
        // Clearing bit 5, for example, leaves 0x1DE and level 1. The 0 in the table means that
        // nothing is cleared, not bit 0, which is not in the mask.
        if (c.cleared != 0) s.words.arming &= ~(1u << c.cleared);
        ASSERT_TRUE(s.run().ok());
        EXPECT_EQ(s.words.level, c.level) << c.cleared;
        if (c.cleared != 0) {
            EXPECT_TRUE(s.probes.empty()) << "a clear bit: only the level byte";
        }
    }
}

TEST(PlaceCarSound, ThePatternPicksTheLevel) {
    const std::array<float, 4> t{10, 10, 10, 10};
    EXPECT_EQ(placed_level(0, 5, t), 0u);
    EXPECT_EQ(placed_level(128, 5, t), 1u);
    // Progress 5 is not below the threshold 1 of level 1, so the search goes on to level 2, where
    // 5 is below 10.
    EXPECT_EQ(placed_level(128, 5, {1, 1, 10, 10}), 2u);
    EXPECT_EQ(placed_level(128, 5, {1, 1, 1, 10}), std::nullopt) << "128 never passes level 3";
    // A NaN compares false with each threshold, so no level is picked.
    EXPECT_EQ(placed_level(0, NAN, t), std::nullopt);
}

TEST(PlaceCarSound, ALevelFiresOnceAndTheKindDecidesWhatRuns) {
    Step s;
    s.in.position = {14, 0, 0};
    s.in.position_scale = 0.5f;
    ASSERT_TRUE(s.run().ok());
    EXPECT_EQ(s.probes, std::vector<std::uint32_t>{5});
    EXPECT_EQ(s.object.slots[8].trigger & 1, 1);
    // 14 times the scale 0.5 gives 7.
    EXPECT_EQ(s.object.second_point, (std::array<float, 3>{7, 0, 0}));
    EXPECT_EQ(s.words.sound_thresholds[0], 20.0f);
    EXPECT_EQ(s.words.arming, all_armed & ~2u) << "the level's bit is cleared";
    // The trigger is cleared by hand so that a second firing would show.
    s.object.slots[8].trigger = 0;
    ASSERT_TRUE(s.run().ok());
    EXPECT_EQ(s.object.slots[8].trigger, 0) << "nothing more until the bit is armed again";

    // Kind 33 skips the probe but still fires the sound; kind 25 below does neither.
    Step kind33;
    kind33.words.car_kind = 33;
    ASSERT_TRUE(kind33.run().ok());
    EXPECT_TRUE(kind33.probes.empty());
    EXPECT_EQ(kind33.object.slots[8].trigger & 1, 1);

    Step kind25;
    kind25.words.car_kind = 25;
    ASSERT_TRUE(kind25.run().ok());
    EXPECT_TRUE(kind25.probes.empty());
    EXPECT_EQ(kind25.object.slots[8].trigger, 0);

    Step failing;
    failing.probe_result = Error::bad_input("no probe");
    EXPECT_FALSE(failing.run().ok());
    EXPECT_EQ(failing.words.probe_thresholds[0], 10.0f) << "the threshold stays";
}

}  // namespace
}  // namespace zelk::sound
