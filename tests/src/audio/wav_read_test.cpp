// Reading sample files: the WAV shapes the reader takes, and the files that leave a sample silent.
#include <gtest/gtest.h>

#include "audio/sample_data.hpp"
#include "sound_folder.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::audio {
namespace {

constexpr std::size_t move_sample = 455;  // files\d\snd\misc\move.wav

// The audio engine's own lines of the program log.
std::vector<std::string> audio_lines(const test::ProgramLog& log) {
    std::vector<std::string> lines;
    // Asking rfind to look from position 0 makes it a test of the line's start, so a line with
    // "audio: " further in is left out.
    for (const std::string& line : log.lines())
        if (line.rfind("audio: ", 0) == 0) lines.push_back(line);
    return lines;
}

// Unlike the stream and voice fixtures this one calls no open_in: the tests call load_sample
// directly and read what it leaves in state->wav.
class WavRead : public SoundFolder {
protected:
    // Loads the move sample from these bytes; gives whether it loaded.
    bool load(const std::vector<std::uint8_t>& file) {
        // Each call writes the same sample's file again, so one test can try several contents in
        // turn. A file that cannot be used comes back as false, not as an error.
        write_sample(move_sample, file);
        return load_sample(*state, move_sample).value();
    }
};

TEST_F(WavRead, TheShapesOfFileTheReaderTakes) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        std::uint32_t bytes, format, rate, frames;
    };
    std::vector<std::uint8_t> raw(1003, 7);
    // In the expected format the first hex digit is the channel count and the second the bytes of
    // a sample, so 0x220 is 16-bit stereo and its 400 bytes make 400 / 4 = 100 frames. Both the
    // 1,003 raw bytes and the 1,002 data bytes come out as 1,000, even where a frame is a single
    // byte.
    const Case cases[] = {
        {"plain", test::wav_file(test::constant16(5, 100, 2), {2, 16, 44100}), 400, 0x220, 44100, 100},
        {"12-byte fmt", test::wav_file(std::vector<std::uint8_t>(64, 128), {1, 8, 11025, 1, true}), 64, 0x110, 11025, 64},
        {"a chunk before fmt", test::wav_file(test::constant16(1, 8), {1, 16, 8000, 1, false, true}), 16, 0x120, 8000, 8},
        {"no RIFF", raw, 1000, 0x120, 22050, 500},
        {"a data chunk longer than the file", test::wav_file(std::vector<std::uint8_t>(1002, 128), {1, 8, 22050, 1, false, false, 5000}),
         1000, 0x110, 22050, 1000},
        {"a rate held to 100", test::wav_file(test::constant16(1, 8), {1, 16, 50}), 16, 0x120, 100, 8},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(load(c.file)) << c.what;
        const WavInfo& wav = state->wav;
        EXPECT_EQ(wav.bytes, c.bytes) << c.what;
        EXPECT_EQ(wav.format, c.format) << c.what;
        EXPECT_EQ(wav.rate, c.rate) << c.what;
        EXPECT_EQ(wav.frames, c.frames) << c.what;
        EXPECT_NE(wav.data_id, 0u) << c.what;
    }
}

TEST_F(WavRead, AFileWithNoPlayableSampleStaysSilentWithOneNotice) {
    test::ProgramLog log;
    const std::vector<std::uint8_t> files[] = {
        test::wav_file(std::vector<std::uint8_t>(30, 0), {1, 24, 22050}),
        test::wav_file(test::constant16(0, 10, 3), {3, 16, 22050}),
        test::wav_file(test::constant16(0, 10), {1, 16, 22050, 3}),
    };
    // Every failed load writes its log line again, so three loads give three equal lines but only
    // one waiting notice.
    for (const auto& file : files) EXPECT_FALSE(load(file));
    const std::string line = "audio: the sound move.wav cannot be used: the file holds no sample the mixer can play";
    EXPECT_EQ(audio_lines(log), std::vector<std::string>(3, line));
    const auto notices = error_dialog::waiting_notices();
    ASSERT_EQ(notices.size(), 1u);  // once per name
    EXPECT_EQ(error_dialog::notice_text(notices[0]), "The sound move.wav could not be read and stays silent.");
}

TEST_F(WavRead, AMissingFileIsLoggedWithoutANotice) {
    test::ProgramLog log;
    EXPECT_FALSE(load_sample(*state, move_sample).value());
    // The whole log is compared here, not just the audio lines, so anything else written during
    // the load would fail the test.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"audio: the sound move.wav is not there"});
    EXPECT_TRUE(error_dialog::waiting_notices().empty());
    shared->name_keys[move_sample] = 0;  // no name: nothing to load, nothing said
    EXPECT_FALSE(load_sample(*state, move_sample).value());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(WavRead, AShortFileReadsPastTheWorkBuffer) {
    test::ProgramLog log;
    // Three bytes end inside the RIFF tag, and the 14 of the next file end halfway through a
    // chunk's name. Neither is taken as raw sound, as the longer file without RIFF is.
    EXPECT_FALSE(load({'R', 'I', 'F'}));
    EXPECT_FALSE(load({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'}));
    EXPECT_EQ(audio_lines(log), std::vector<std::string>(2, "audio: the sound move.wav cannot be used: a sample file read past the work buffer"));
}

}  // namespace
}  // namespace zelk::audio
