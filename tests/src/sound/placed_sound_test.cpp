// Placing a sound: its volume from loudness, volume and attenuation, its pan from its direction,
// the rear mark, its rate, and the cases that send nothing.
#include "sound/car/placed_sound.hpp"

#include <gtest/gtest.h>

#include "zelk/test/race_sounds.hpp"

namespace zelk::sound {
namespace {

using test::play_form;

// Places one sound at a time and compares the command sent with the fields filled in on the
// PlacedSound. A placed sound starts from the sample's loudness and the caller's volume, position
// and rate; the results are written back to it and, unless sounds are held, queued as a play
// command. In the sent form, word 1 is the sound, word 2 the volume, word 3 the pan. The default
// sample 2 at volume 4 gives 6 * 4 = 24, the volume seen through most of these tests.
class Placed : public ::testing::Test {
protected:
    std::unique_ptr<audio::AudioShared> shared = std::make_unique<audio::AudioShared>();
    // Sample 2's record has loudness 6, sample 0's loudness 3.
    PlacedSound sound(float x, float z, float volume = 4.0f, std::uint32_t sample = 2) {
        PlacedSound placed;
        placed.sound = sample;
        placed.rate = 22050.0f;
        placed.volume = volume;
        placed.x = x;
        placed.z = z;
        return placed;
    }
};

TEST_F(Placed, PanFollowsTheDirectionAndTheRearMarkInvertsBehind) {
    struct Case {
        float x, z;
        bool rear_mark;
        std::int32_t pan_sent;
    };
    // The pan grows with the angle from straight ahead: 90 degrees gives 64 and 45 degrees gives
    // 32. With the mark set, a sound behind has its pan XORed with 0xFF00, so 32 goes out as
    // 0xFF20 and a centred 0 as 0xFF00. A negative zero in x must still give the centre.
    const Case cases[] = {
        {5.0f, 0.0f, false, 64},  {-5.0f, 0.0f, false, -64}, {0.0f, 7.0f, false, 0},  {-0.0f, -7.0f, false, 0},
        {0.0f, -7.0f, true, 0xFF00}, {0.001f, 50.0f, false, 0}, {5.0f, -5.0f, true, 32 ^ 0xFF00},
        {5.0f, 5.0f, true, 32},
    };
    for (const Case& c : cases) {
        // Set for each case, so the mark of one case does not reach the next.
        shared->device.flags = c.rear_mark ? audio::modes::invert_right : 0;
        PlacedSound placed = sound(c.x, c.z);
        ASSERT_TRUE(play_placed_sound(placed, *shared).ok());
        const auto sent = test::sent_forms(*shared);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(static_cast<std::int32_t>(sent[0][3]), c.pan_sent) << c.x << " " << c.z;
    }
}

TEST_F(Placed, VolumeIsLoudnessTimesVolumeTimesAttenuationHeldToSixtyFour) {
    struct Case {
        std::uint32_t sample;
        float volume, factor;
        std::int32_t sent;
    };
    // Sample 0 gives 3 * 4 * 0.5 = 6, and 6 * 16 = 96 is held to 64. The last product is far too
    // large for a float and ends at 0, not at 64.
    const Case cases[] = {{2, 4.0f, 1.0f, 24}, {2, 16.0f, 1.0f, 64}, {2, 4.0f, 0.0f, 0}, {0, 4.0f, 0.5f, 6},
                          {2, 0.15f, 1.0f, 0},  // 0.9: below 1 is silent
                          {2, -3.0f, 1.0f, 0}, {2, 1e30f, 1e30f, 0}};
    for (const Case& c : cases) {
        PlacedSound placed = sound(1.0f, 1.0f, c.volume, c.sample);
        placed.volume_factor = c.factor;
        ASSERT_TRUE(play_placed_sound(placed, *shared).ok());
        EXPECT_EQ(placed.volume_sent, c.sent) << c.volume << " " << c.factor;
        // A silent sound is still sent, with volume 0.
        EXPECT_EQ(static_cast<std::int32_t>(test::sent_forms(*shared).at(0)[2]), c.sent);
    }
}

TEST_F(Placed, RateTakesTheDopplerFactorAndKeepsItsMarks) {
    PlacedSound placed = sound(1.0f, 0.0f);
    placed.rate_factor = 1.5f;
    ASSERT_TRUE(play_placed_sound(placed, *shared).ok());
    // 22050 * 1.5 = 33075.
    EXPECT_EQ(placed.rate_sent, 33075);
    // A fresh sound drops the factor 1.5. The rates -111 and -112 are marks, not frequencies, and
    // must reach the command unchanged.
    placed = sound(1.0f, 0.0f);
    placed.rate = -111.0f;
    ASSERT_TRUE(play_placed_sound(placed, *shared).ok());
    placed.rate = -112.0f;
    ASSERT_TRUE(play_placed_sound(placed, *shared).ok());
    const auto sent = test::sent_forms(*shared);
    EXPECT_EQ(sent[0], play_form(2, 24, 64, 33075));
    EXPECT_EQ(sent[1], play_form(2, 24, 64, -111));
    EXPECT_EQ(sent[2], play_form(2, 24, 64, -112));
}

TEST_F(Placed, NoSoundHeldSoundsAndSamplesPastTheRecords) {
    PlacedSound none = sound(1.0f, 1.0f);
    // Bit 0x8000 means no sound: the call succeeds but leaves the volume and pan fields as they
    // were, unlike a held sound, whose fields are filled in.
    none.sound = 0x8000 | 2;
    const PlacedSound before = none;
    ASSERT_TRUE(play_placed_sound(none, *shared).ok());
    EXPECT_EQ(none.volume_sent, before.volume_sent);
    EXPECT_EQ(none.pan, before.pan);

    shared->device.race_sounds_held = 1;
    PlacedSound held = sound(5.0f, 0.0f);
    ASSERT_TRUE(play_placed_sound(held, *shared).ok());
    EXPECT_EQ(held.volume_sent, 24);  // completed all the same
    EXPECT_EQ(held.pan, 64);
    EXPECT_EQ(held.rate_sent, 22050);
    // A stop is withheld as well while the race sounds are held.
    send_stop(*shared, 7);
    EXPECT_TRUE(test::sent_forms(*shared).empty());
    shared->device.race_sounds_held = 0;

    PlacedSound past = sound(1.0f, 1.0f, 4.0f, 1275);
    EXPECT_EQ(play_placed_sound(past, *shared).error().text, "a sound past the sample records");
    send_stop(*shared, 0x8000 | 7);
    send_stop(*shared, 7);
    // One stop in the queue proves that neither the refused sample nor the stop with bit 0x8000
    // sent anything.
    EXPECT_EQ(test::sent_forms(*shared), (std::vector<audio::TraceForm>{test::stop_form(7)}));

    PlacedSound update = sound(1.0f, 0.0f);
    // The top bit is kept in the command, while the sample record is still found as number 2.
    update.sound = 0x80000000u | 2;
    ASSERT_TRUE(play_placed_sound(update, *shared).ok());
    EXPECT_EQ(test::sent_forms(*shared).at(0)[1], 0x80000002u);
}

}  // namespace
}  // namespace zelk::sound
