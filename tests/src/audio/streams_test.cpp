// The speech and tune streams: tune files by number and the rotation of tune 10, a stream's run
// to its file's end and the silence after it.
#include "audio/streams.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sound_folder.hpp"
#include "zelk/platform/sound/sound_buffers.hpp"

namespace zelk::audio {
namespace {

namespace ps = platform_sound;

class Streams : public SoundFolder {
protected:
    void SetUp() override {
        SoundFolder::SetUp();
        open_in(modes::standard);
    }
    void TearDown() override {
        EXPECT_TRUE(stop_and_release_streams(*state).ok());
        SoundFolder::TearDown();
    }
    void write_tune(int number) {
        write_file(fmt::format(";3files\\music\\{:02}.wav", number), test::wav_file(test::constant16(100, 64)));
    }
    std::string tune_path() const { return std::string(state->tune_path.data()); }
    bool tune_playing() {
        std::lock_guard hold(shared->device.tune_stream.lock);
        return shared->device.tune_stream.value.playing != 0;
    }
    bool speech_playing() {
        std::lock_guard hold(shared->device.speech_stream.lock);
        return shared->device.speech_stream.value.playing != 0;
    }
};

TEST_F(Streams, ATuneNumberNamesItsFileByItsLastTwoDigits) {
    write_tune(23);
    ASSERT_TRUE(tune_command(*state, 123, 0, 50, 2).ok());
    EXPECT_EQ(tune_path(), ";3files\\music\\23.wav");
    EXPECT_TRUE(tune_playing());
    // A start at volume 0 stops the music and starts nothing.
    ASSERT_TRUE(tune_command(*state, 123, 0, 0, 2).ok());
    EXPECT_FALSE(tune_playing());
    // Nor does a tune start while the music is off.
    shared->device.nomusic = 1;
    ASSERT_TRUE(tune_command(*state, 123, 0, 50, 2).ok());
    EXPECT_FALSE(tune_playing());
}

TEST_F(Streams, TuneTenTurnsThroughTheRaceTunesOnDisk) {
    for (int number : {10, 11, 13}) write_tune(number);
    shared->device.tune_turn = 1;
    const std::pair<const char*, std::uint32_t> plays[] = {
        {";3files\\music\\11.wav", 2}, {";3files\\music\\13.wav", 4}, {";3files\\music\\10.wav", 1}};
    for (auto [path, turn] : plays) {
        ASSERT_TRUE(tune_command(*state, 10, 0, 64, 2).ok());
        EXPECT_EQ(tune_path(), path);
        EXPECT_EQ(shared->device.tune_turn.load(), turn);
        EXPECT_TRUE(tune_playing());
    }
}

TEST_F(Streams, SpeechEndsOnlyAfterAChunkOfSilenceFollowsItsFile) {
    write_file(";3files\\%speech\\rally\\st1.wav", test::wav_file(std::vector<std::uint8_t>(1000, 1)));
    ASSERT_TRUE(play_stream_sample(*state, rally_speech_key, 64, 2).ok());
    ASSERT_TRUE(speech_playing());
    // Each turn the buffer has played 4,096 bytes (16-bit mono at 22,050 Hz), which are refilled:
    // the first refill takes the file's 1,000 bytes, each later one 4,096 bytes of silence.
    for (int turn = 1; turn <= 10; ++turn) {
        ps::mix(4096);
        ASSERT_TRUE(play_stream_sample(*state, 0, 0, 1).ok());
        EXPECT_EQ(speech_playing(), turn < 10) << turn;  // 9 × 4,096 is the first past 32,768
    }
}

TEST_F(Streams, ANameKeyOffTheNamesFailsInEveryMode) {
    for (std::uint8_t mode = 0; mode <= 3; ++mode) {
        EXPECT_EQ(play_stream_sample(*state, 0xFFFFFFFFu, 64, mode).error().text, "a sample record's name key off the names");
    }
    // A missing file starts nothing.
    ASSERT_TRUE(play_stream_sample(*state, rally_speech_key, 64, 2).ok());
    EXPECT_FALSE(speech_playing());
}

}  // namespace
}  // namespace zelk::audio
