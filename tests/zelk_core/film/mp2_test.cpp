/*
 * Tests decode_mp2 on streams from real encoders and on silent frames built by hand. Encoded
 * streams are checked twice, against ffmpeg's decode with a tolerance of one step and against a
 * stored hash of the exact samples. The silent streams show which frames are kept, by counting
 * samples, and where decoding fails. The encoder tests need ffmpeg and twolame to be installed and
 * work in a temporary folder that the encoding and the reference decode share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "zelk/core/film/mp2.hpp"
#include "zelk/core/film/mp2_frames.hpp"
#include "zelk/test/mpeg_audio.hpp"
#include "zelk/demo/files/mpeg_audio_tools.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::film {
namespace {

// Samples a channel in one Layer II frame, the same at the low sampling rates.
constexpr std::size_t mp2_frame_samples = 1152;

// FNV-1a, but fed 16 bits at a time instead of bytes. The cast to unsigned keeps a negative sample
// to its 16 bits: -1 enters as 0xFFFF and not as 64 set bits. Changing either detail invalidates
// the stored hashes.
std::uint64_t mp2_samples_hash(const std::vector<std::int16_t>& samples) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (std::int16_t s : samples) {
        hash = (hash ^ static_cast<std::uint16_t>(s)) * 0x100000001B3u;
    }
    return hash;
}

AllocationTable first_frame_table(const std::vector<std::uint8_t>& stream) {
    // Needs four bytes and a valid header at the very start. Each byte is widened to unsigned
    // before its shift, since 0xFF << 24 would not fit a signed int.
    const std::uint32_t word = std::uint32_t{stream[0]} << 24 | std::uint32_t{stream[1]} << 16 |
                               std::uint32_t{stream[2]} << 8 | stream[3];
    return allocation_table_of(parse_audio_frame_header(word).value());
}

// Our decode against ffmpeg's fixed-point one. ffmpeg's reader passes over leading frames it
// takes for junk (twolame's first), so its samples line up with ours that many frames on; its
// first frame then lacks the history ours has and is left out of the comparison.
void expect_close_to_ffmpeg(const test::TempDir& folder, const std::vector<std::uint8_t>& stream,
                            const DecodedSound& ours) {
    const auto reference = test::ffmpeg_decode_mp2(folder.path(), stream);
    ASSERT_TRUE(reference) << "ffmpeg could not decode the stream";
    const std::size_t frame = mp2_frame_samples * ours.channels;
    // Has to come before the subtractions, which are unsigned and would wrap if our decode were
    // the shorter one.
    ASSERT_GE(ours.samples.size(), reference->size());
    ASSERT_EQ((ours.samples.size() - reference->size()) % frame, 0u);
    const std::size_t skipped = ours.samples.size() - reference->size();
    // With nothing past the first frame the loop would not run, and worst would pass at 0 without
    // a comparison.
    ASSERT_GT(reference->size(), frame);
    int worst = 0;
    for (std::size_t i = frame; i < reference->size(); ++i)
        worst = std::max(worst, std::abs(int{ours.samples[skipped + i]} - int{(*reference)[i]}));
    EXPECT_LE(worst, 1) << "the largest difference from ffmpeg's decode, in 16-bit steps";
}

TEST(Mp2Decoding, MatchesFfmpegWithinOneStepForEachTableRateAndMode) {
    struct Case {
        const char* tool;  // "ffmpeg", or twolame's mode letter
        std::uint32_t rate, channels, kbits;
        AllocationTable table;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"ffmpeg", 48000, 2, 128, AllocationTable::b2a, 0xF3BBAE318D76AAF6ULL},
        {"ffmpeg", 44100, 2, 256, AllocationTable::b2b, 0x7DCB76679009C168ULL},
        {"ffmpeg", 48000, 1, 48, AllocationTable::b2c, 0x1CF9E1BEABC2ECE9ULL},
        {"ffmpeg", 44100, 1, 32, AllocationTable::b2c, 0x51A6CF803E59B29AULL},
        {"ffmpeg", 32000, 1, 48, AllocationTable::b2d, 0x08335CBD1ADF33A2ULL},
        {"ffmpeg", 32000, 2, 192, AllocationTable::b2b, 0xA854BB7D5C0346A1ULL},
        {"j", 44100, 2, 192, AllocationTable::b2b, 0xB1749062BF84D6A4ULL},
        {"d", 48000, 2, 160, AllocationTable::b2a, 0x4CE66E7AE912C88AULL},
        {"j", 16000, 2, 64, AllocationTable::b1, 0x3B2F01E6CCC9271EULL},
        {"m", 22050, 1, 32, AllocationTable::b1, 0xCA79BF74683598A8ULL},
        {"s", 24000, 2, 96, AllocationTable::b1, 0x4F83C4B77F4836E5ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.rate << " Hz " << c.channels << " ch " << c.kbits);
        test::TempDir folder;
        const auto signal = test::mpeg_test_signal(c.rate, c.channels, 1.0);  // frozen below by hash
        // The std::string makes this a comparison of text; == on two char pointers would compare
        // addresses.
        const auto stream = std::string(c.tool) == "ffmpeg"
                                ? test::ffmpeg_mp2(folder.path(), signal, c.rate, c.channels, c.kbits)
                                : test::twolame_mp2(folder.path(), signal, c.rate, c.channels, c.kbits, c.tool);
        // The size check guards first_frame_table, which reads four bytes without looking at the
        // length.
        ASSERT_TRUE(stream && stream->size() > 4) << "the encoder failed (tools/packages/film.txt)";
        EXPECT_EQ(first_frame_table(*stream), c.table);
        const auto sound = decode_mp2(*stream);
        ASSERT_TRUE(sound) << sound.error().text;
        EXPECT_EQ(sound.value().sample_rate, c.rate);
        EXPECT_EQ(sound.value().channels, c.channels);
        EXPECT_EQ(sound.value().samples.size() % (mp2_frame_samples * c.channels), 0u);
        expect_close_to_ffmpeg(folder, *stream, sound.value());
        // The comparison above lets a difference of one step through; the hash does not. It also
        // changes when the test signal or the encoder's output does.
        EXPECT_EQ(mp2_samples_hash(sound.value().samples), c.hash);
    }
}

TEST(Mp2Decoding, LoudInputSaturatesInsteadOfWrapping) {
    test::TempDir folder;
    const auto signal = test::mpeg_test_signal(44100, 2, 0.5, 4.0);  // clipped hard at full scale
    const auto stream = test::ffmpeg_mp2(folder.path(), signal, 44100, 2, 256);
    ASSERT_TRUE(stream);
    const auto sound = decode_mp2(*stream);
    ASSERT_TRUE(sound);
    // Reaching both limits doesn't prove clamping, since a sum of 32768 would wrap to -32768 and
    // reach one as well. The comparison with ffmpeg below tells the two apart, as a wrapped sample
    // would be far off.
    const auto [low, high] = std::minmax_element(sound.value().samples.begin(), sound.value().samples.end());
    EXPECT_EQ(*low, -32768);
    EXPECT_EQ(*high, 32767);
    expect_close_to_ffmpeg(folder, *stream, sound.value());
}

std::vector<std::uint8_t> mp2_joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Silent Layer II frames: MPEG-1 44.1 kHz stereo at 128 kbit/s (417 bytes), and others.
std::vector<std::uint8_t> silent_frame(test::MpegAudioFields fields = {}) {
    // The frame length comes from the parsed header, so the fields must form a valid one.
    const auto header = parse_audio_frame_header(test::mpeg_audio_header_word(fields)).value();
    return test::mpeg_audio_frame(fields, header.frame_length);
}

TEST(Mp2Decoding, WhichFramesAStreamKeeps) {
    test::MpegAudioFields at48k;
    at48k.sampling_index = 1;
    // Both copies take the 48 kHz index. When they lead a stream, the expected 44100 shows that
    // frames of other layers don't set the rate.
    test::MpegAudioFields layer1 = at48k, layer3 = at48k;
    layer1.layer = 1;
    layer3.layer = 3;
    std::vector<std::uint8_t> tag(128, 'x'), short_tag(100, 'x');
    tag[0] = short_tag[0] = 'T', tag[1] = short_tag[1] = 'A', tag[2] = short_tag[2] = 'G';
    const auto frame = silent_frame();
    // Sixty of 417 bytes keep the header but not the whole frame, yet the case below expects a
    // full frame of samples for it.
    const std::vector<std::uint8_t> cut(frame.begin(), frame.begin() + 60);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        std::size_t frames;
    };
    // The first kept frame fixes the rate, and later frames of another rate are dropped. Non-zero
    // junk costs the frame behind it, so that case counts 1, while zeros in the same place cost
    // nothing. Neither tag adds samples, whatever its length, and three bytes are too few for a
    // four-byte header.
    const Case cases[] = {
        {"two frames", mp2_joined({frame, frame}), 2},
        {"48 kHz frames after the first 44.1 kHz one", mp2_joined({frame, silent_frame(at48k), frame}), 2},
        {"junk before a frame", mp2_joined({frame, {0x12, 0x34}, frame}), 1},
        {"zeros before a frame", mp2_joined({{0, 0, 0, 0, 0}, frame, {0, 0}, frame}), 2},
        {"a 128-byte tag", mp2_joined({frame, tag}), 1},
        {"a 100-byte tag", mp2_joined({frame, short_tag}), 1},
        {"a cut last frame", mp2_joined({frame, cut}), 2},
        {"layers I and III first", mp2_joined({silent_frame(layer1), silent_frame(layer3), frame}), 1},
        {"a tail of three bytes", mp2_joined({frame, {0xFF, 0xFD, 0x80}}), 1},
    };
    for (const Case& c : cases) {
        const auto sound = decode_mp2(c.stream);
        ASSERT_TRUE(sound) << c.name << ": " << sound.error().text;
        EXPECT_EQ(sound.value().samples.size(), c.frames * mp2_frame_samples * 2) << c.name;
        EXPECT_EQ(sound.value().sample_rate, 44100u) << c.name;
        EXPECT_EQ(sound.value().channels, 2u) << c.name;
        EXPECT_TRUE(std::all_of(sound.value().samples.begin(), sound.value().samples.end(),
                                [](std::int16_t s) { return s == 0; }))
            << c.name;
    }
}

TEST(Mp2Decoding, StreamsWithoutAKeptFrameAndOverlongOnesFail) {
    for (const auto& stream : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(5000, 0),
                               silent_frame({3, 1}), silent_frame({3, 3})}) {
        const auto sound = decode_mp2(stream);
        ASSERT_FALSE(sound);
        EXPECT_EQ(sound.error().text, "no sound frame decoded");
    }

    // 8 kHz mono at 8 kbit/s: 144 bytes and 0.144 s a frame; 600 s is 4166.67 frames.
    test::MpegAudioFields slow{0, 2, false, 1, 2, false, 3, 0};
    const auto frame = silent_frame(slow);
    ASSERT_EQ(frame.size(), 144u);
    std::vector<std::uint8_t> stream;
    // 4166 frames last 4166 * 0.144 = 599.904 s, just within the limit.
    for (int i = 0; i < 4166; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    const auto longest = decode_mp2(stream);
    ASSERT_TRUE(longest) << longest.error().text;
    EXPECT_EQ(longest.value().samples.size(), 4166u * mp2_frame_samples);
    EXPECT_EQ(longest.value().sample_rate, 8000u);
    // One more frame makes 600.048 s, and the whole decode fails instead of returning the first
    // 600 seconds.
    stream.insert(stream.end(), frame.begin(), frame.end());
    const auto overlong = decode_mp2(stream);
    ASSERT_FALSE(overlong);
    EXPECT_EQ(overlong.error().text, "a sound longer than 600 seconds");
}

}  // namespace
}  // namespace zelk::film
