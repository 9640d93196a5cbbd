// The software mix: channels added into the output ring behind its play position, the
// conversions to the output format, and a sample played end to end in software-mix mode.
#include "audio/mixer.hpp"

#include <gtest/gtest.h>

#include "audio/commands.hpp"
#include "audio/device.hpp"
#include "sound_folder.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;

class SoftwareMixTest : public SoundFolder {
protected:
    // An output ring of 16-bit stereo at 44,100 Hz, playing, with a chunk of 4,096 bytes.
    void make_output() {
        open_in(0x2041220);
        state->output_buffer = ps::create_primary_buffer(11024, {2, 8, 22050});
        ASSERT_EQ(ps::set_primary_format(state->output_buffer, {2, 16, 44100}), ps::Code::Done);
        state->output_format = format_of(0x220, 44100).value();
        state->mix.ring_bytes = ps::size(state->output_buffer).value();
        state->mix.chunk = 4096;
        state->mix.frame_shift = 2;
        ASSERT_EQ(ps::play(state->output_buffer, true), ps::Code::Done);
    }
    void TearDown() override {
        release_primary_buffer(*state);
        SoundFolder::TearDown();
    }
    // A channel on its own data of 16-bit mono frames of one value, stepping a frame a frame.
    MixerChannel& channel(SoundKind kind, std::uint32_t frames, std::int16_t value = 1000) {
        const std::vector<std::uint8_t> bytes = test::constant16(value, frames);
        MixerChannel& c = channel_at(*state, 1);
        c = {kind, 0, 0x120, add_sample_data(*state, bytes), frames, 0, 0, 1, 0, 4096, 4096, 1};
        return c;
    }
    // The output ring's bytes.
    std::vector<std::uint8_t> ring() {
        std::vector<std::uint8_t> bytes;
        ps::write_block(state->output_buffer, 0, state->mix.ring_bytes,
                        [&](std::span<std::uint8_t> all) { bytes.assign(all.begin(), all.end()); });
        return bytes;
    }
};

TEST_F(SoftwareMixTest, ALoopingSampleWrapsAndAnOverlappingOneEndsItsVoice) {
    make_output();
    MixerChannel& looping = channel(SoundKind::Looping, 100);
    ps::mix(250);  // the output plays 250 frames: 1,000 bytes consumed
    ASSERT_TRUE(mixer_turn(*state).ok());
    EXPECT_EQ(looping.in_use, 1);
    EXPECT_EQ(looping.position, 50u);  // wrapped at 100 and 200

    MixerChannel& once = channel(SoundKind::Overlapping, 100);
    Voice& voice = voice_at(*state, 1);
    voice.kind = SoundKind::Overlapping;
    voice.state = VoiceState::Sounding;
    voice.channel = 1;
    voice.clear_marks();
    state->pool.playing = 1;
    shared->device.busy_channels = 1;
    ps::mix(250);
    ASSERT_TRUE(mixer_turn(*state).ok());
    EXPECT_EQ(once.in_use, 0);
    EXPECT_EQ(state->pool.playing, 0u);  // moved in the same turn
    EXPECT_EQ(state->pool.stopping, 1u);
    EXPECT_EQ(shared->device.busy_channels.load(), 0u);
}

TEST_F(SoftwareMixTest, MoreThanAChunkConsumedWritesOneChunkAChunkAhead) {
    make_output();
    channel(SoundKind::Looping, 4000);
    ps::mix(1500);  // 6,000 bytes
    ASSERT_TRUE(mixer_turn(*state).ok());
    const std::vector<std::uint8_t> bytes = ring();
    const std::size_t from = 6000 + 4096;
    EXPECT_EQ(bytes[from - 1], 0);
    std::int16_t left;
    std::memcpy(&left, &bytes[from], 2);
    EXPECT_EQ(left, 1000 * 4096 >> 14);
    std::memcpy(&left, &bytes[from + 4092], 2);
    EXPECT_EQ(left, 1000 * 4096 >> 14);
    EXPECT_EQ(bytes[from + 4096], 0);
    EXPECT_EQ(state->mix.write_position, (from + 4096) % state->mix.ring_bytes);
}

TEST(MixConversion, SumsTakeTheOutputsFormatHeldToItsRange) {
    MixAccumulator sums{};
    sums[0] = {0x3F8000, 0x3F8000};
    sums[1] = {1 << 30, 1 << 30};  // past the 16-bit range on both sides
    sums[2] = {-(1 << 30), 16384 * 5};
    std::vector<std::uint8_t> mono(3);
    convert_mix(sums, 1, mono, 0);
    EXPECT_EQ(mono[0], 255);
    std::vector<std::uint8_t> stereo16(12);
    convert_mix(sums, 4, stereo16, 0);
    std::int16_t v[6];
    std::memcpy(v, stereo16.data(), 12);
    EXPECT_EQ(v[2], 32767);
    EXPECT_EQ(v[3], 32767);
    EXPECT_EQ(v[4], -32768);
    EXPECT_EQ(v[5], 5);
    std::vector<std::uint8_t> stereo8(6);
    convert_mix(sums, 2, stereo8, 0);
    EXPECT_EQ(stereo8[4], 0);
    EXPECT_EQ(stereo8[5], 133);
}

TEST(MixConversion, FramesReadByFormatAndAReadPastTheData) {
    const std::vector<std::uint8_t> data = {200, 10, 0x34, 0x12};
    std::string error;
    EXPECT_EQ(read_sample_frame(0x110, 1, data, error), (std::array<std::int32_t, 2>{-118, -118}));
    EXPECT_EQ(read_sample_frame(0x210, 0, data, error), (std::array<std::int32_t, 2>{72, -118}));
    EXPECT_EQ(read_sample_frame(0x120, 1, data, error), (std::array<std::int32_t, 2>{0x1234, 0x1234}));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(read_sample_frame(0x110, 4, data, error)[0], -128);
    EXPECT_EQ(error, "a channel read past its sample data");
}

TEST_F(SoftwareMixTest, ASampleCommandIsHeardWithItsVolumeAndPan) {
    test::SoundListener heard;
    open_in(0x2041221);
    ASSERT_TRUE(set_up_output(*state, 0x2041221).ok());
    EXPECT_EQ(state->mix.chunk, 3528u);  // a twenty-fifth of a second at 22,050 Hz
    EXPECT_EQ(state->mix.frame_shift, 2u);
    ASSERT_EQ(ps::play(state->output_buffer, true), ps::Code::Done);
    write_sample(455, test::wav_file(test::constant16(16384, 4000)));
    ASSERT_TRUE(carry(sound_set(ListKind::OneSample, 0, 455, 0)).ok());
    AudioCommand play = play_sample(455, 32);
    play.set_i32(play_fields::pan, -32);
    ASSERT_TRUE(carry(play).ok());
    ASSERT_TRUE(mixer_turn(*state).ok());  // nothing consumed yet
    ps::mix(1000);                          // 500 frames of the 22,050 Hz output: 2,000 bytes
    ASSERT_TRUE(mixer_turn(*state).ok());
    heard.clear();
    ps::mix(2000);
    const std::vector<std::int16_t> samples = heard.samples();
    // The written region sounds: a channel at full volume reaches a quarter of full scale;
    // amplification 32 halves the data, volume 32 halves it again, and pan -32 halves the
    // right side once more.
    const auto loud = std::max_element(samples.begin(), samples.end());
    ASSERT_NE(loud, samples.end());
    EXPECT_NEAR(*loud, 1024, 2);
    const std::size_t at = static_cast<std::size_t>(loud - samples.begin()) & ~std::size_t{1};
    EXPECT_NEAR(samples[at + 1], 512, 2);
}

}  // namespace
}  // namespace zelk::audio
