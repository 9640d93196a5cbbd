/*
 * Builds small MPEG streams byte by byte and checks the steps of reading them.
 * demux_program_stream strips packs and packet headers from a file and leaves bare video and audio
 * bytes; mpeg_picture_rate and index_video_pictures work on such bare video. Damage is met in
 * different ways: a file without video or with a broken packet header gives an error text, while
 * an unreadable picture rate falls back to 25.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zelk/core/film/mpeg_film.hpp"
#include "zelk/test/mpeg_video_bits.hpp"

namespace zelk::film {
namespace {

using test::mpeg1_pack_header;
using test::mpeg2_pack_header;
using test::mpeg_packet;

using Bytes = std::vector<std::uint8_t>;

// Puts the parts end to end with nothing between them, so byte positions follow from the sizes of
// the parts alone.
Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(MpegProgramStream, TakesTheFirstVideoAndAudioStreamsOutOfTheirPackets) {
    const Bytes video = {0, 0, 1, 0xB3, 1, 2, 3}, audio = {0xFF, 0xFD, 0x10};
    // Three stuffing bytes, the buffer field and a pair of time stamps: 15 bytes of header.
    const Bytes stamped = {0xFF, 0xFF, 0xFF, 0x40, 0x20, 0x31, 0, 1, 0, 1, 0x11, 0, 1, 0, 1};
    const Bytes mpeg2_header = {0x81, 0x80, 0x05, 0x21, 0, 1, 0, 1};  // flags, length 5, a stamp
    struct Case {
        const char* name;
        Bytes file;
        Bytes video, audio;
    };
    // The bytes before the payload vary in length, and the reader has to find where they end: a
    // lone 0x0F, stuffing and a buffer field, a five-byte stamp, or an MPEG-2 header that states
    // its own length. Streams are picked by id and not by arrival: 0xE1 stands before 0xE0 in one
    // case and is still dropped. Missing audio is no error and leaves an empty vector.
    const Case cases[] = {
        {"MPEG-1 packs and plain packets",
         joined({mpeg1_pack_header(), mpeg_packet(0xE0, {0x0F}, video), mpeg_packet(0xC0, {0x0F}, audio)}),
         video, audio},
        {"stuffing, a buffer field and two time stamps",
         joined({mpeg1_pack_header(), mpeg_packet(0xE0, stamped, video)}),
         video,
         {}},
        {"one time stamp",
         joined({mpeg1_pack_header(), mpeg_packet(0xE0, {0x21, 0, 1, 0, 1}, video)}),
         video,
         {}},
        {"MPEG-2 packs of 14 bytes and their stuffing",
         joined({mpeg2_pack_header(0), mpeg_packet(0xE0, {0x0F}, video), mpeg2_pack_header(5),
                 mpeg_packet(0xC0, {0x0F}, audio)}),
         video, audio},
        {"MPEG-2 packet headers",
         joined({mpeg2_pack_header(2), mpeg_packet(0xE0, mpeg2_header, video)}),
         video,
         {}},
        {"second streams, padding and a system header",
         joined({mpeg1_pack_header(), mpeg_packet(0xBB, {}, {1, 2, 3}), mpeg_packet(0xE1, {0x0F}, {9, 9}),
                 mpeg_packet(0xC1, {0x0F}, {8}), mpeg_packet(0xBE, {}, Bytes(20, 0xFF)),
                 mpeg_packet(0xE0, {0x0F}, video)}),
         video,
         {}},
        {"the program end stops the reading",
         joined({mpeg_packet(0xE0, {0x0F}, video), {0, 0, 1, 0xB9}, mpeg_packet(0xE0, {0x0F}, video)}),
         video,
         {}},
        {"a packet cut by the file's end keeps what is there",
         [&] {
             Bytes file = mpeg_packet(0xE0, {0x0F}, video);
             // The packet's length field still counts the two bytes cut off here, so the reader
             // must stop at the end of the file instead. Five of the seven video bytes remain.
             file.resize(file.size() - 2);
             return file;
         }(),
         Bytes(video.begin(), video.end() - 2),
         {}},
        {"junk and other start codes between packets",
         joined({{7, 0, 0, 1, 0xB3, 0, 0}, mpeg_packet(0xE0, {0x0F}, video)}),
         video,
         {}},
    };
    for (const Case& c : cases) {
        const auto streams = demux_program_stream(c.file);
        // The text after << is evaluated only on failure, so error() is read only when there is
        // one. ASSERT then leaves the test before the result is dereferenced.
        ASSERT_TRUE(streams) << c.name << ": " << streams.error().text;
        EXPECT_EQ(streams->video, c.video) << c.name;
        EXPECT_EQ(streams->audio, c.audio) << c.name;
    }
}

TEST(MpegProgramStream, RefusesAFileWithoutVideoOrWithAPacketPastItsEnd) {
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // Video in 0xE1 does not stand in for a missing 0xE0. The last file ends after one of the two
    // length bytes, which is an error, unlike a packet whose payload is cut short.
    const Case cases[] = {
        {"video only in stream 0xE1",
         joined({mpeg1_pack_header(), mpeg_packet(0xE1, {0x0F}, {0, 0, 1, 0xB3})}),
         "an MPEG stream without video"},
        {"a pack and nothing else", mpeg1_pack_header(), "an MPEG stream without video"},
        {"a packet header past the end", joined({mpeg1_pack_header(), {0, 0, 1, 0xE0, 0x00}}),
         "a packet past the file's end"},
    };
    for (const Case& c : cases) {
        const auto streams = demux_program_stream(c.file);
        ASSERT_FALSE(streams) << c.name;
        EXPECT_EQ(streams.error().text, c.message) << c.name;
    }
}

TEST(MpegProgramStream, ThePictureRateOfTheFirstSequenceHeader) {
    // The three bytes after the start code hold two 12-bit sizes, 0x0B0 by 0x090 (176 x 144). The
    // low half of the last byte is the rate code, so header(3) ends in 0x13 and means 25 pictures
    // a second.
    auto header = [](std::uint8_t code) {
        return Bytes{0, 0, 1, 0xB3, 0x0B, 0x00, 0x90, static_cast<std::uint8_t>(0x10 | code)};
    };
    // Kept in a variable because begin() and end() below must come from the same vector; two calls
    // of header(1) would give iterators into different ones.
    const Bytes film_rate = header(1);
    struct Case {
        Bytes video;
        double rate;
    };
    // Codes 0 and 9 lie outside the table of rates and give 25, as does video with no complete
    // header. Code 3 also means 25, so the other codes are what prove that the table is read. With
    // two headers the first wins: code 5 gives 30 although code 1 follows.
    const Case cases[] = {
        {header(3), 25},
        {header(1), 24000.0 / 1001},
        {header(8), 60},
        {joined({{0, 0, 1, 0xB8}, header(5), header(1)}), 30},
        {header(9), 25},
        {header(0), 25},
        {Bytes(film_rate.begin(), film_rate.end() - 1), 25},  // cut before the rate
        {{0, 0, 1, 0x00, 0x11, 0x22}, 25},                    // no sequence header
        {{0, 0, 1}, 25},
    };
    // Doubles are compared exactly, so 24000/1001 has to come from the same division and not from
    // a rounded 23.976.
    for (const Case& c : cases) EXPECT_EQ(mpeg_picture_rate(c.video), c.rate);
}

TEST(MpegProgramStream, CutsTheVideoIntoOnePictureARange) {
    const Bytes sequence = {0, 0, 1, 0xB3, 0x0B, 0x00, 0x90, 0x13}, group = {0, 0, 1, 0xB8, 0, 8, 0, 0x40};
    // The slice holds 0, 0, 1, 0x77 inside it, which reads as one more slice start code. It must
    // not open a new range.
    const Bytes picture = {0, 0, 1, 0x00, 0x00, 0x0F}, slice = {0, 0, 1, 0x01, 0x08, 0x00, 0x00, 0x01, 0x77};
    const Bytes slice2 = {0, 0, 1, 0x02, 0x09, 0x55}, end = {0, 0, 1, 0xB7};
    // Start code 0xB5 serves several extensions, told apart by the high half of the next byte: 8
    // here, 1 in sequence_extension below. The low two bits of the third byte after the code give
    // the picture structure: 1 top field, 2 bottom field, 3 whole frame.
    auto coding_extension = [](std::uint8_t structure) {
        return Bytes{0, 0, 1, 0xB5, 0x8F, 0xFF, static_cast<std::uint8_t>(0xF0 | structure), 0x80};
    };
    const Bytes sequence_extension = {0, 0, 1, 0xB5, 0x14, 0x8A, 0x00, 0x01};
    struct Case {
        const char* name;
        std::vector<Bytes> pictures;  // what each range must hold
    };
    // A picture start code alone does not decide where to cut. Headers before a picture belong to
    // its range, and two fields of opposite parity share one range in either order. A sequence
    // header after a first field breaks that pairing, so the next picture starts a new range.
    const Case cases[] = {
        {"headers go with the picture after them",
         {joined({sequence, group, picture, slice, slice2}), joined({picture, slice}),
          joined({picture, slice2})}},
        {"the sequence end stays in the last range",
         {joined({sequence, picture, slice}), joined({picture, slice, end})}},
        {"a sequence end cuts where it stands", {joined({sequence, end}), joined({picture, slice})}},
        {"a picture's slices after a frame's coding extension",
         {joined({sequence, sequence_extension, picture, coding_extension(3), slice}),
          joined({picture, coding_extension(3), slice})}},
        {"both fields of a frame in one range",
         {joined({sequence, sequence_extension, picture, coding_extension(1), slice, picture,
                  coding_extension(2), slice}),
          joined({picture, coding_extension(2), slice, picture, coding_extension(1), slice})}},
        {"a sequence header between two fields lets the next picture close",
         {joined({picture, coding_extension(1), slice, sequence, picture, slice}), joined({picture, slice})}},
        {"nothing but bytes", {Bytes{1, 2, 3}}},
    };
    for (const Case& c : cases) {
        Bytes video;
        std::vector<PictureRange> expected;
        for (const Bytes& piece : c.pictures) {
            // The range is taken before the piece is appended, so it starts at the current size
            // and ends where the next one begins. For the case of a sequence end that cuts, the
            // pieces are 8 + 4 and 6 + 9 bytes, giving {0, 12} and {12, 27}.
            expected.push_back({video.size(), video.size() + piece.size()});
            video.insert(video.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(index_video_pictures(video), expected) << c.name;
    }
    // Empty video has no range, whereas bytes without any start code form one range over all of
    // them.
    EXPECT_TRUE(index_video_pictures({}).empty());
}

}  // namespace
}  // namespace zelk::film
