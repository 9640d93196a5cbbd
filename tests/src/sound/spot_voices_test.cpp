// The spot voices: matching spots to voices, the nearest of a line moved onto the line, one of a
// group picked at random, plays limited by kind, the stop of a vanished spot and the limits.
#include "sound/car/spot_voices.hpp"

#include <gtest/gtest.h>

#include "sound_rig.hpp"

namespace zelk::sound {
namespace {

void hand_over(race::RaceSounds& sounds, const std::vector<SharedSpot>& spots) {
    sounds.spot_count = static_cast<std::uint32_t>(spots.size());
    for (std::size_t k = 0; k < spots.size() && k < sounds.spots.size(); ++k) sounds.spots[k] = spots[k];
}

const SpotVoice* voice_of(const race::RaceSounds& sounds, std::int32_t id) {
    for (const SpotVoice& voice : sounds.spot_voices)
        if (voice.id == id) return &voice;
    return nullptr;
}

TEST(SpotVoices, TheNearestOfALineMovesToThePointOfTheLineNearestTheListener) {
    struct Case {
        float second_x;
        float first_x;
        std::array<float, 3> heard_at;
    };
    // Kind 7 spots sound sample 439, a line sound.
    for (const Case& c : {Case{10.0f, 0.0f, {0.0f, 0.0f, 10.0f}}, Case{10.0f, -10.0f, {0.0f, 0.0f, 10.0f}}}) {
        SoundRig rig;
        test::load_test_sample(*rig.shared, 439);
        hand_over(*rig.sounds, {{1, {c.first_x, 0.0f}, 10, 7}, {2, {c.second_x, 0.0f}, 10, 7}});
        ASSERT_TRUE(play_spot_voices(rig.step).ok());
        const auto sent = rig.sent();
        ASSERT_EQ(sent.size(), 1u) << c.first_x;
        EXPECT_EQ(sent[0][1], 439u);
        EXPECT_EQ(voice_of(*rig.sounds, 1)->position, c.heard_at);
        EXPECT_EQ(voice_of(*rig.sounds, 2)->playing, 0);
    }
}

TEST(SpotVoices, OneOfTheTwoNearestOfAGroupIsPickedByTheRandomWord) {
    struct Case {
        std::uint32_t word;  // its next step's bit 0: 1 the nearest, 0 the second
        std::int32_t heard;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 3}}) {
        SoundRig rig;
        rig.random_word = c.word;
        test::load_test_sample(*rig.shared, 433);
        // Kind 1 spots sound sample 433; spot 3 is the nearest, spot 1 the second.
        hand_over(*rig.sounds, {{1, {0.0f, 0.0f}, 20, 1}, {2, {0.0f, 0.0f}, 30, 1}, {3, {0.0f, 0.0f}, 10, 1}});
        ASSERT_TRUE(play_spot_voices(rig.step).ok());
        std::vector<std::int32_t> playing;
        for (const SpotVoice& voice : rig.sounds->spot_voices)
            if (voice.playing) playing.push_back(voice.id);
        EXPECT_EQ(playing, (std::vector<std::int32_t>{c.heard})) << c.word;
        EXPECT_EQ(rig.sent().size(), 1u);
    }
    // A single spot of such a sound is not heard.
    SoundRig rig;
    hand_over(*rig.sounds, {{1, {0.0f, 0.0f}, 20, 1}});
    ASSERT_TRUE(play_spot_voices(rig.step).ok());
    EXPECT_TRUE(rig.sent().empty());
}

TEST(SpotVoices, AVoiceRestartsAfterItsPauseButKind19PlaysOnce) {
    for (std::int32_t kind : {13, 19}) {  // samples 445 (no pause) and 451 (at most one play)
        SoundRig rig;
        rig.random_word = 0x2545F491u;
        const std::uint32_t sample = static_cast<std::uint32_t>(spot_kinds[static_cast<std::size_t>(kind)].sample);
        test::load_test_sample(*rig.shared, sample, 22050, 2205);  // 100 ms
        // Sample 451 is picked one of two, so it needs two spots to be heard at all.
        hand_over(*rig.sounds, {{5, {0.0f, 0.0f}, 3, kind}, {6, {0.0f, 0.0f}, 4, kind}});
        std::size_t starts = 0;
        for (std::uint32_t now = 1000; now < 30000; now += 20) {
            rig.at(now);
            ASSERT_TRUE(play_spot_voices(rig.step).ok());
            for (const auto& form : rig.sent())
                if (form[1] == sample && form[2] != 0) ++starts;  // a start or an update of a looping voice
        }
        if (kind == 19) {
            // Each voice plays at most once, however often it is picked again.
            const std::int32_t plays = voice_of(*rig.sounds, 5)->plays + voice_of(*rig.sounds, 6)->plays;
            EXPECT_EQ(starts, static_cast<std::size_t>(plays));
            EXPECT_GE(plays, 1);
            for (std::int32_t id : {5, 6}) EXPECT_LE(voice_of(*rig.sounds, id)->plays, 1);
        } else {
            EXPECT_GT(starts, 100u);
        }
    }
}

TEST(SpotVoices, AVanishedPlayingSpotSendsOneStopAndFreesItsVoice) {
    SoundRig rig;
    test::load_test_sample(*rig.shared, 445);
    hand_over(*rig.sounds, {{9, {1.0f, 0.0f}, 3, 13}});
    ASSERT_TRUE(play_spot_voices(rig.step).ok());
    rig.sent();
    hand_over(*rig.sounds, {});
    ASSERT_TRUE(play_spot_voices(rig.step).ok());
    EXPECT_EQ(rig.sent(), (std::vector<audio::TraceForm>{test::stop_form(445)}));
    EXPECT_EQ(voice_of(*rig.sounds, 9), nullptr);
    ASSERT_TRUE(play_spot_voices(rig.step).ok());
    EXPECT_TRUE(rig.sent().empty());
}

TEST(SpotVoices, LimitsOfSpotsAndVoices) {
    SoundRig rig;
    rig.sounds->spot_count = 37;
    EXPECT_EQ(play_spot_voices(rig.step).error().text, "more than 36 shared spots");

    // Every voice taken: a new spot is dropped silently.
    for (std::size_t k = 0; k < spot_voice_count; ++k) rig.sounds->spot_voices[k].id = static_cast<std::int32_t>(100 + k);
    hand_over(*rig.sounds, {{5, {0.0f, 0.0f}, 3, 13}});
    ASSERT_TRUE(play_spot_voices(rig.step).ok());
    EXPECT_EQ(voice_of(*rig.sounds, 5), nullptr);

    SoundRig silent;
    hand_over(*silent.sounds, {{5, {0.0f, 0.0f}, 3, 12}});  // kind 12 has no sound
    EXPECT_EQ(play_spot_voices(silent.step).error().text, "a heard spot voice without a sound");
}

}  // namespace
}  // namespace zelk::sound
