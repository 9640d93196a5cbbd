// The stage sounds: flagged one-shots, the delayed stage sound, the duel sounds' volumes and the
// random sounds' volume, pan and pitch from the shared random word.
#include "sound/car/stage_sounds.hpp"

#include <gtest/gtest.h>

#include "sound_rig.hpp"

namespace zelk::sound {
namespace {

using test::play_form;

// The commands past the two duel sounds that every step sends.
std::vector<audio::TraceForm> without_duels(std::vector<audio::TraceForm> forms) {
    // The second word of a command is its sample. The duel sounds go out in every step, so tests
    // of other sounds drop them before comparing.
    std::erase_if(forms, [](const audio::TraceForm& f) { return f[1] == 453 || f[1] == 454; });
    return forms;
}

// The first and third stage flags count and send 427 and 429; the 2 and the 3 are no valid
// settings and send nothing. In the commands, -111 stands for the sample's own volume and rate.
TEST(StageSounds, FlaggedSoundsPlayOnceAndTheFlagsClear) {
    SoundRig rig;
    rig.sounds->stage.stage_flags = {8, 2, 1};  // the first counts when non-zero, the others at 1
    rig.sounds->stage.random_flags = {0, 3};    // 3 does not count
    ASSERT_TRUE(stage_sounds(rig.step).ok());
    EXPECT_EQ(without_duels(rig.sent()),
              (std::vector<audio::TraceForm>{play_form(427, -111, 0, -111), play_form(429, -111, 0, -111)}));
    // The flags that did not count are cleared as well, so a bad value cannot linger into later
    // steps.
    EXPECT_EQ(rig.sounds->stage.stage_flags, (std::array<std::uint8_t, 3>{}));
    EXPECT_EQ(rig.sounds->stage.random_flags, (std::array<std::uint8_t, 2>{}));
    ASSERT_TRUE(stage_sounds(rig.step).ok());
    EXPECT_TRUE(without_duels(rig.sent()).empty());
}

// Just the first level is halved: 40 goes out as 20 for sample 453, while the same 40 stays 40 for
// 454. That is why the first level needs -222 to arrive at -111, where the second is given -111
// directly.
TEST(StageSounds, DuelVolumesAreHalvedAndMinus111IsTheSamplesOwn) {
    struct Case {
        std::int32_t a, b;
        std::int32_t sent_a, sent_b;
    };
    for (const Case& c : {Case{40, 40, 20, 40}, Case{-222, -111, -111, -111}, Case{0, 64, 0, 64}}) {
        SoundRig rig;
        rig.sounds->stage.duel_level_a = c.a;
        rig.sounds->stage.duel_level_b = c.b;
        ASSERT_TRUE(stage_sounds(rig.step).ok());
        EXPECT_EQ(rig.sent(), (std::vector<audio::TraceForm>{play_form(453, c.sent_a, 0, -111),
                                                            play_form(454, c.sent_b, 0, -111)}))
            << c.a;
    }
}

// One word feeds three values. The low five bits add to 33, so 7 gives 40 and 31 gives 64. The
// next nine bits less 256, over 100, give the pan. The nine bits from bit 14, less 256, times the
// rate and shifted right by 12, shift the rate. The middle case has 256 in both nine-bit fields,
// so pan and shift are 0.
TEST(StageSounds, RandomSoundsTakeVolumePanAndPitchFromTheRandomWord) {
    struct Case {
        std::uint32_t x;
        std::int32_t volume, pan, rate;
    };
    // x = 0: volume 33, pan -2.56 truncated to -2, rate 44,100 - 2,757.
    const Case cases[] = {{0, 33, -2, 41343}, {0xFFFFFFFFu, 64, 2, 44100 + ((255 * 44100) >> 12)},
                          {(256u << 14) | (256u << 5) | 7, 40, 0, 44100}};
    for (const Case& c : cases) {
        const audio::TraceForm form = audio::command_trace_form(random_stage_sound(430, c.x, 44100));
        EXPECT_EQ(form, play_form(430, c.volume, c.pan, c.rate)) << c.x;
    }
    SoundRig rig;
    // Nothing is loaded, so both sounds start from 44,100 Hz. The zero word gives each the same
    // draw, and they differ only in their sample.
    rig.sounds->stage.random_flags = {1, 1};
    ASSERT_TRUE(stage_sounds(rig.step).ok());
    EXPECT_EQ(rig.random_word, 0u);  // the zero word stays zero
    const auto sent = without_duels(rig.sent());
    EXPECT_EQ(sent, (std::vector<audio::TraceForm>{play_form(430, 33, -2, 41343), play_form(431, 33, -2, 41343)}));
}

TEST(StageSounds, TheDelayedSoundPlaysOnceItsDelayHasPassed) {
    for (std::int32_t delay : {0, 300}) {
        SoundRig rig;
        // The sample lasts a full second, longer than the 400 ms the loop covers, so a second
        // start could not be explained by the first one having ended.
        test::load_test_sample(*rig.shared, 452, 11025, 11025);
        StageSounds& stage = rig.sounds->stage;
        stage.delay = delay;
        // The start flag is set once, before the loop. The delay runs from the first step that
        // sees it, at 1000, not from the moment it was set.
        stage.start = 1;
        std::vector<std::uint32_t> played_at;
        for (std::uint32_t now = 1000; now <= 1400; now += 20) {
            rig.at(now);
            ASSERT_TRUE(stage_sounds(rig.step).ok());
            if (!without_duels(rig.sent()).empty()) played_at.push_back(now);
        }
        // A single entry proves one play. With a delay of 300 it falls on 1300 itself and not on
        // 1320, so the delay counts as passed as soon as it is reached.
        EXPECT_EQ(played_at, (std::vector<std::uint32_t>{1000u + static_cast<std::uint32_t>(delay)})) << delay;
    }
}

TEST(StageSounds, HeldSoundsSendNothingButTheStateMovesOn) {
    SoundRig rig;
    // Holding stops the duel sounds too, so the queue is checked without the filter used
    // elsewhere.
    rig.shared->device.race_sounds_held = 1;
    rig.sounds->stage.stage_flags = {1, 1, 1};
    rig.sounds->stage.random_flags = {1, 0};
    // The word must not be 0 here: a zero word stays zero when stepped, and the check below could
    // not tell whether it had moved.
    rig.random_word = 5;
    ASSERT_TRUE(stage_sounds(rig.step).ok());
    EXPECT_TRUE(rig.sent().empty());
    // The flags clear although nothing was heard, so sounds flagged while held are lost and do not
    // burst out when the hold ends.
    EXPECT_EQ(rig.sounds->stage.stage_flags, (std::array<std::uint8_t, 3>{}));
    EXPECT_NE(rig.random_word, 5u);
}

}  // namespace
}  // namespace zelk::sound
