// Voices in own-buffer mode end to end (files loaded by sound-set commands, played by sample
// commands, heard through the sound layer's mix), and the voice pool's choices.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/buffer_voices.hpp"
#include "audio/commands.hpp"
#include "sound_folder.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::audio {
namespace {

constexpr std::size_t whoosh = 430;  // four voices
constexpr std::size_t move = 455;    // one voice, amplification 32, full-volume group

AudioCommand play(std::int16_t sample, std::int32_t volume, std::int32_t pan, std::int32_t rate) {
    AudioCommand command = play_sample(sample, volume);
    command.set_i32(play_fields::pan, pan);
    command.set_u32(play_fields::rate_choice, 2);
    command.set_i32(play_fields::rate, rate);
    return command;
}

class OwnBuffers : public SoundFolder {
protected:
    test::SoundListener heard;
    void SetUp() override {
        SoundFolder::SetUp();
        open_in(modes::standard);
    }
};

TEST_F(OwnBuffers, FourVoicesOfOneFileShareOneReadAndOneBlock) {
    write_sample(whoosh, test::wav_file(test::constant16(8192, 1000)));
    ASSERT_TRUE(carry(sound_set(ListKind::OneSample, 0, whoosh, 0)).ok());
    EXPECT_EQ(shared->device.voices_created.load(), 4u);
    EXPECT_EQ(shared->first_voice[whoosh].load(), 1u);
    EXPECT_EQ(state->sample_data.entries.size(), 2u);  // the file's bytes and the one prepared block
    std::set<std::uint32_t> buffers;
    for (std::uint32_t id = 1; id <= 4; ++id) {
        const Voice& voice = voice_at(*state, id);
        EXPECT_EQ(voice.ready, 1);
        EXPECT_EQ(voice.data_id, voice_at(*state, 1).data_id) << id;
        EXPECT_EQ(voice.shared_from, id == 1 ? 0u : 1u) << id;
        buffers.insert(voice.buffer);
    }
    EXPECT_EQ(buffers.size(), 4u);
    EXPECT_EQ(buffers.count(0), 0u);
    // The first voice published the facts: prepared at half rate for the 22,050 Hz output.
    EXPECT_EQ(shared->facts[whoosh].known, 1u);
    EXPECT_EQ(shared->facts[whoosh].frames, 500u);
    EXPECT_EQ(shared->facts[whoosh].format, 0x121u);
    // It sounds four times at once; a fifth finds no free voice.
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(carry(play_sample(whoosh, 64)).ok());
    EXPECT_EQ(voice_list_set(*state, state->pool.playing).size(), 4u);
    EXPECT_EQ(shared->device.busy_channels.load(), 4u);
    ASSERT_TRUE(buffer_voices_pass(*state).ok());
    for (std::uint32_t handle : buffers) EXPECT_TRUE(platform_sound::is_playing(handle));
}

TEST_F(OwnBuffers, WhatIsHeardCarriesTheCommandsVolumePanAndRate) {
    write_sample(move, test::wav_file(test::constant16(16384, 1000)));
    ASSERT_TRUE(carry(sound_set(ListKind::SampleRun, 0, move, 1)).ok());
    ASSERT_TRUE(carry(play(move, 32, -32, 30000)).ok());
    ASSERT_TRUE(buffer_voices_pass(*state).ok());
    heard.clear();
    platform_sound::mix(1600);
    const std::vector<std::int16_t> samples = heard.samples();
    ASSERT_EQ(samples.size(), 3200u);
    // Amplification 32 halves the data; volume 32 and pan -32 are both -6.02 dB.
    const double level = 8192.0 / 32768.0 * 0.25 * 32767.0 * std::pow(10.0, -602.0 / 2000.0);
    EXPECT_NEAR(samples[0], level, 1.0);
    EXPECT_NEAR(samples[1], level * std::pow(10.0, -602.0 / 2000.0), 1.0);
    // 500 prepared frames at 30,000 >> 1 Hz last 1,470 frames of the 44,100 Hz output (the
    // position's sum of steps may land a frame either side).
    EXPECT_NE(samples[2 * 1468], 0);
    EXPECT_EQ(samples[2 * 1472], 0);
    // Its buffer stopped: the next pass moves the voice to the stopping list and frees it.
    ASSERT_TRUE(buffer_voices_pass(*state).ok());
    EXPECT_EQ(state->pool.playing, 0u);
    EXPECT_EQ(voice_at(*state, 1).state, VoiceState::Free);
    EXPECT_EQ(shared->device.busy_channels.load(), 0u);
}

TEST_F(OwnBuffers, VolumeZeroStopsAPlayingSampleAndUpdateOnlyStartsNothing) {
    write_sample(move, test::wav_file(test::constant16(16384, 1000)));
    ASSERT_TRUE(carry(sound_set(ListKind::OneSample, 0, move, 0)).ok());
    AudioCommand update = play(move, 40, 0, 22050);
    update.set_u8(play_fields::update_only, 1);
    ASSERT_TRUE(carry(update).ok());
    EXPECT_EQ(state->pool.playing, 0u);
    ASSERT_TRUE(carry(play_sample(move, 0)).ok());  // not playing: nothing
    EXPECT_EQ(state->pool.stopping, 0u);
    ASSERT_TRUE(carry(play_sample(move, 64)).ok());
    ASSERT_TRUE(carry(update).ok());  // playing: it takes the new volume
    EXPECT_EQ(voice_at(*state, 1).volume, 40u);
    ASSERT_TRUE(carry(play_sample(move, 0)).ok());
    EXPECT_EQ(state->pool.playing, 0u);
    EXPECT_EQ(state->pool.stopping, 1u);
}

TEST_F(OwnBuffers, ARunOfSpeechLoadsEverySampleAndAQuitLoadsNothing) {
    for (std::size_t sample = 1085; sample <= 1274; ++sample) write_sample(sample, test::wav_file(test::constant16(100, 64)));
    system->window.quit = 1;
    ASSERT_TRUE(carry(sound_set(ListKind::SampleRun, 0, 1085, 190)).ok());
    EXPECT_EQ(shared->device.voices_created.load(), 0u);
    system->window.quit = 0;
    ASSERT_TRUE(carry(sound_set(ListKind::SampleRun, 0, 1085, 190)).ok());
    EXPECT_EQ(shared->device.voices_created.load(), 190u);
    for (std::size_t sample = 1085; sample <= 1274; ++sample) EXPECT_NE(shared->first_voice[sample].load(), 0u) << sample;
    // Speech is prepared at a quarter of its rate.
    EXPECT_EQ(shared->facts[1085].frames, 16u);
    EXPECT_EQ(shared->facts[1085].format & 0xF, 2u);
}

TEST_F(OwnBuffers, ASampleNeverLoadedPlaysNothingAndListsKnowTheirEnds) {
    ASSERT_TRUE(carry(play_sample(move, 64)).ok());
    EXPECT_EQ(state->pool.playing, 0u);
    EXPECT_TRUE(carry(sound_set(ListKind::None, 0, move, 0)).ok());
    EXPECT_EQ(carry(play_sample(1275, 64)).error().text, "a sound past the sample records");
    EXPECT_EQ(carry(sound_set(ListKind::SetsEntry, 11, 0, 0)).error().text, "a sound list off the race's sets");
    sounds->ten_list.fill(0xFFFFFFFEu);  // only skipped entries: the list has no end
    EXPECT_EQ(carry(sound_set(ListKind::TenEntryList, 0, 0, 0)).error().text,
              "a list of sounds without its end in its field");
    sounds->ten_list[0] = 1275;
    EXPECT_EQ(carry(sound_set(ListKind::TenEntryList, 0, 0, 0)).error().text,
              "a sound past the sample records in the list");
}

// A pool laid out by hand: voices with their priorities and channels on the playing list.
class VoicePoolTest : public SoundFolder {
protected:
    void lay(std::vector<std::pair<std::uint32_t, std::int32_t>> playing) {
        std::uint32_t channel = 1, before = 0;
        for (auto [id, priority] : playing) {
            Voice& voice = voice_at(*state, id);
            voice.state = VoiceState::Sounding;
            voice.priority = priority;
            voice.channel = channel;
            channel_at(*state, channel++).in_use = 1;
            if (before == 0) state->pool.playing = id; else voice_at(*state, before).next = id;
            before = id;
        }
        shared->device.busy_channels = static_cast<std::uint32_t>(playing.size());
        state->pool.channel_limit = static_cast<std::uint32_t>(playing.size());
    }
};

TEST_F(VoicePoolTest, AStealTakesOnlyAStrictlyLowerPriorityTheEarliestOfEquals) {
    lay({{10, 2}, {11, 1}, {12, 1}});
    voice_at(*state, 20).priority = 2;
    const TakenVoice steal = take_voice(*state, 20).value();
    EXPECT_EQ(steal.kind, TakenVoice::Kind::Steal);
    EXPECT_EQ(steal.victim, 11u);
    EXPECT_EQ(steal.predecessor, 10u);
    voice_at(*state, 20).priority = 1;  // equal to the lowest: nothing is stolen
    EXPECT_EQ(take_voice(*state, 20).value().kind, TakenVoice::Kind::None);
    voice_at(*state, 20).state = VoiceState::Started;  // no free voice in the chain
    voice_at(*state, 20).priority = 9;
    EXPECT_EQ(take_voice(*state, 20).value().kind, TakenVoice::Kind::None);
}

TEST_F(VoicePoolTest, ChannelsFollowTheirVoices) {
    EXPECT_EQ(VOLUME_TABLE[22], -926);
    EXPECT_EQ(VOLUME_TABLE[46], -288);
    lay({{1, 0}});
    state->pool.mixing_rate = 44100;
    Voice& voice = voice_at(*state, 1);
    voice.state = VoiceState::Started;
    voice.rate = 22050;
    voice.rate_changed = voice.pan_changed = 1;
    voice.pan = 64;
    voice.volume = 64;
    update_channels(*state, true);
    const MixerChannel& channel = channel_at(*state, 1);
    EXPECT_EQ(channel.step, 0u);
    EXPECT_EQ(channel.step_fraction, 0x80000000u);
    EXPECT_EQ(channel.left, 0);
    EXPECT_EQ(channel.right, 4096);
    EXPECT_EQ(voice.state, VoiceState::Sounding);
    // A looping voice whose channel ran out stays; any other goes to the stopping list.
    voice.kind = SoundKind::Looping;
    channel_at(*state, 1).in_use = 0;
    update_channels(*state, false);
    EXPECT_EQ(state->pool.playing, 1u);
    voice.kind = SoundKind::Single;
    update_channels(*state, false);
    EXPECT_EQ(state->pool.playing, 0u);
    EXPECT_EQ(state->pool.stopping, 1u);
}

}  // namespace
}  // namespace zelk::audio
