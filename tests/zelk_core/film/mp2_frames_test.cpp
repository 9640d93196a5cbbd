/*
 * Tests how MPEG audio header words are read, how a stream is cut into frame ranges, and which
 * Layer II allocation table a header selects. Shared helpers build the words and frames from field
 * sets, so a case states the fields and the values expected from them. The splitting tests join
 * frames, junk and tags and expect ranges that follow each other without gaps, with a full tag at
 * the end left out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zelk/core/film/mp2_frames.hpp"
#include "zelk/test/mpeg_audio.hpp"

namespace zelk::film {
namespace {

using test::MpegAudioFields;
using test::mpeg_audio_frame;
using test::mpeg_audio_header_word;

TEST(AudioFrameHeaders, FieldsRatesAndFrameLengths) {
    struct Case {
        MpegAudioFields fields;
        std::uint32_t rate, bit_rate, length, layer, channels;
        bool low;
    };
    const Case cases[] = {
        {{3, 2, false, 8, 0, false, 0, 0}, 44100, 128000, 417, 2, 2, false},
        {{3, 2, false, 8, 0, true, 3, 0}, 44100, 128000, 418, 2, 1, false},
        {{3, 2, false, 14, 1, false, 2, 0}, 48000, 384000, 1152, 2, 2, false},
        {{3, 2, false, 1, 2, false, 3, 0}, 32000, 32000, 144, 2, 1, false},
        {{3, 1, false, 14, 0, false, 0, 0}, 44100, 448000, 484, 1, 2, false},
        {{3, 3, false, 9, 0, false, 0, 0}, 44100, 128000, 417, 3, 2, false},
        {{2, 2, false, 8, 0, false, 0, 0}, 22050, 64000, 417, 2, 2, true},
        {{2, 2, false, 14, 2, false, 0, 0}, 16000, 160000, 1440, 2, 2, true},
        {{2, 3, false, 8, 1, false, 0, 0}, 24000, 64000, 192, 3, 2, true},
        {{0, 2, false, 4, 2, false, 3, 0}, 8000, 32000, 576, 2, 1, true},
    };
    for (const Case& c : cases) {
        const auto header = parse_audio_frame_header(mpeg_audio_header_word(c.fields));
        ASSERT_TRUE(header) << c.rate;
        EXPECT_EQ(header->sample_rate, c.rate);
        EXPECT_EQ(header->bit_rate, c.bit_rate) << c.rate;
        EXPECT_EQ(header->frame_length, c.length) << c.rate << " " << c.bit_rate;
        EXPECT_EQ(header->layer, c.layer);
        EXPECT_EQ(header->channels, c.channels);
        EXPECT_EQ(header->low_sampling, c.low);
    }
    // Mode 1 is joint stereo and the last field holds its extension bits; the true in third place
    // asks for a CRC.
    MpegAudioFields joint{3, 2, true, 8, 0, false, 1, 2};
    const auto header = parse_audio_frame_header(mpeg_audio_header_word(joint));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->joint_stereo);
    EXPECT_TRUE(header->crc_present);
    EXPECT_EQ(header->mode_extension, 2u);
}

TEST(AudioFrameHeaders, ReservedAndFreeFormatWordsAreNoHeader) {
    // Apart from the final zero, each word below spoils one field of a word that parses, so the
    // refusal comes from that field alone.
    const std::uint32_t good = mpeg_audio_header_word({});
    EXPECT_FALSE(parse_audio_frame_header(good & ~0x00200000u));  // a sync bit missing
    // The mask clears both version bits before the lower one is set; setting it alone could leave
    // the upper bit on.
    EXPECT_FALSE(parse_audio_frame_header((good & ~0x00180000u) | 0x00080000u));  // version 01
    EXPECT_FALSE(parse_audio_frame_header(good & ~0x00060000u));                // layer 00
    EXPECT_FALSE(parse_audio_frame_header(good & ~0x0000F000u));                // free format
    EXPECT_FALSE(parse_audio_frame_header(good | 0x0000F000u));                 // index 15
    EXPECT_FALSE(parse_audio_frame_header(good | 0x00000C00u));                 // sampling 3
    EXPECT_FALSE(parse_audio_frame_header(0));
}

std::vector<std::uint8_t> joined_audio(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::uint8_t> tag_tail(std::size_t length) {
    // The length must be at least 3 to hold the letters. The filler, 0x78, can't pass for the 0xFF
    // that starts a header.
    std::vector<std::uint8_t> tail(length, 'x');
    tail[0] = 'T', tail[1] = 'A', tail[2] = 'G';
    return tail;
}

TEST(AudioFrameSplitting, RangesRunFromFrameEndToFrameEnd) {
    const auto frame = mpeg_audio_frame({}, 417);
    const std::vector<std::uint8_t> junk{0x12, 0x00, 0x34};
    const auto stream = joined_audio({frame, junk, frame, frame});
    // The junk belongs to the range of the frame after it: 417 + 3 + 417 = 837, and the last range
    // ends at 837 + 417 = 1254.
    EXPECT_EQ(split_audio_frames(stream),
              (std::vector<AudioByteRange>{{0, 417}, {417, 837}, {837, 1254}}));

    // A cut last frame ends at the stream's end; plain tail bytes are a range of their own.
    const std::vector<std::uint8_t> cut(frame.begin(), frame.begin() + 100);
    EXPECT_EQ(split_audio_frames(joined_audio({frame, cut})),
              (std::vector<AudioByteRange>{{0, 417}, {417, 517}}));
    EXPECT_EQ(split_audio_frames(joined_audio({frame, junk})),
              (std::vector<AudioByteRange>{{0, 417}, {417, 420}}));
    // Bytes without a header still make one range, while an empty stream makes none.
    EXPECT_TRUE(split_audio_frames(std::vector<std::uint8_t>(1000, 0)).size() == 1);
    EXPECT_TRUE(split_audio_frames({}).empty());
}

TEST(AudioFrameSplitting, ATagTailOf128BytesIsDroppedAShorterOneIsKept) {
    const auto frame = mpeg_audio_frame({}, 417);
    EXPECT_EQ(split_audio_frames(joined_audio({frame, tag_tail(128)})),
              (std::vector<AudioByteRange>{{0, 417}}));
    EXPECT_EQ(split_audio_frames(joined_audio({frame, tag_tail(100)})),
              (std::vector<AudioByteRange>{{0, 417}, {417, 517}}));
}

TEST(AllocationTables, PickedByRateAndBitRateAChannel) {
    struct Case {
        std::uint32_t version, bit_rate_index, sampling_index, mode;
        AllocationTable table;
    };
    // The bit rate of one channel decides, so mode 3, with its single channel, keeps the whole
    // rate. The sampling rate counts too: index 12 in stereo gives b2b at 44.1 kHz but b2a at 48
    // kHz. The last two rows are low sampling rate versions, which expect b1.
    const Case cases[] = {
        {3, 8, 0, 0, AllocationTable::b2a},   // 44.1 kHz, 128 / 2 = 64 a channel
        {3, 12, 0, 0, AllocationTable::b2b},  // 256 / 2 = 128 > 95
        {3, 10, 0, 0, AllocationTable::b2b},  // 192 / 2 = 96
        {3, 5, 0, 3, AllocationTable::b2a},   // 80 mono
        {3, 6, 0, 3, AllocationTable::b2b},   // 96 mono
        {3, 2, 0, 3, AllocationTable::b2c},   // 48 mono
        {3, 2, 2, 3, AllocationTable::b2d},   // 48 mono at 32 kHz
        {3, 8, 1, 0, AllocationTable::b2a},   // 48 kHz, 64 a channel
        {3, 12, 1, 0, AllocationTable::b2a},  // 48 kHz, 128 a channel
        {3, 2, 1, 3, AllocationTable::b2c},   // 48 kHz, 48 mono
        {3, 3, 2, 3, AllocationTable::b2a},   // 56 mono at 32 kHz
        {3, 12, 2, 0, AllocationTable::b2b},  // 128 a channel at 32 kHz
        {2, 8, 0, 0, AllocationTable::b1},
        {0, 8, 1, 0, AllocationTable::b1},
    };
    for (const Case& c : cases) {
        const MpegAudioFields fields{c.version, 2, false, c.bit_rate_index, c.sampling_index, false, c.mode, 0};
        const auto header = parse_audio_frame_header(mpeg_audio_header_word(fields));
        ASSERT_TRUE(header);
        EXPECT_EQ(allocation_table_of(*header), c.table)
            << header->sample_rate << " Hz " << header->bit_rate << " " << header->channels;
    }
    // Layer II divides the sound into 32 sub-bands; a table covers only the lowest of them, as
    // many as counted here.
    EXPECT_EQ(allocation_sub_bands(AllocationTable::b2a), 27u);
    EXPECT_EQ(allocation_sub_bands(AllocationTable::b2d), 12u);
    EXPECT_EQ(allocation_sub_bands(AllocationTable::b1), 30u);
}

}  // namespace
}  // namespace zelk::film
