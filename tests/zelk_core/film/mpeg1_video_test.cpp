#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "zelk/core/film/mpeg1_video.hpp"
#include "zelk/core/film/mpeg_film.hpp"
#include "zelk/test/mpeg_video_bits.hpp"
#include "zelk/demo/files/mpeg_video_tools.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::film {
namespace {

using test::MpegBitWriter;
using test::put_picture_header;
using test::put_sequence_header;

// A P picture's slice: quantiser 1, then the macroblocks' bits (address increments and all).
void put_slice(MpegBitWriter& out, std::uint8_t code, std::string_view macroblocks) {
    // The start code's number is the macroblock row counted from 1, so code 1 is row 0. The single
    // 0 says that no extra information follows the quantiser.
    out.start_code(code).put(1, 5).put(0, 1).put(macroblocks);
}

// Forward only with the zero vector: type 001, codes 1 and 1.
constexpr std::string_view still_macroblock = "1 001 1 1";

// One packet a picture, in decoding order. No end packet is appended, so a caller that wants the
// last picture must add one itself.
std::vector<std::vector<std::uint8_t>> film_packets(const std::vector<std::uint8_t>& film) {
    const auto streams = demux_program_stream(film);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // here and an empty list is returned below.
    EXPECT_TRUE(streams);
    std::vector<std::vector<std::uint8_t>> packets;
    if (!streams) return packets;
    for (const PictureRange& range : index_video_pictures(streams->video))
        packets.emplace_back(streams->video.begin() + static_cast<std::ptrdiff_t>(range.begin),
                             streams->video.begin() + static_cast<std::ptrdiff_t>(range.end));
    return packets;
}

// Takes only the visible samples, so that the result can be compared with a frame from ffmpeg,
// which has no padding.
std::vector<std::uint8_t> luma_of(const Mpeg1PictureView& view) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < view.height; ++y)
        out.insert(out.end(), view.luma.begin() + static_cast<std::ptrdiff_t>(y * view.luma_pitch),
                   view.luma.begin() + static_cast<std::ptrdiff_t>(y * view.luma_pitch + view.width));
    return out;
}

// Which of ffmpeg's pictures (by display number) each call gave; -1 for none.
std::vector<int> pictures_given(Mpeg1Decoder& decoder, const std::vector<std::vector<std::uint8_t>>& packets,
                                const std::vector<test::YuvFrame>& frames) {
    // The result has one entry for each packet, whatever happened, so its index is the call's
    // number. A refused packet also gives -1, but it has already failed the check inside the loop.
    std::vector<int> given;
    for (const auto& packet : packets) {
        const auto picture = decode_mpeg1_picture(decoder, packet);
        EXPECT_TRUE(picture) << picture.error().text;
        if (!picture || !picture.value()) {
            given.push_back(-1);
            continue;
        }
        const auto luma = luma_of(*picture.value());
        // Only luma is compared and the first match counts, so the source film must have pictures
        // that differ from one another.
        const auto found = std::find_if(frames.begin(), frames.end(),
                                        [&](const test::YuvFrame& frame) { return frame.luma == luma; });
        // -2 is a picture that equals none of ffmpeg's, kept apart from -1 so that a wrong picture
        // is not mistaken for a missing one.
        given.push_back(found == frames.end() ? -2 : static_cast<int>(found - frames.begin()));
    }
    return given;
}

TEST(Mpeg1Decoding, GivesPicturesInDisplayOrderAndTheLastAtTheEnd) {
    test::TempDir folder;
    test::MpegFilmRecipe recipe;
    // 0.16 seconds at 25 pictures a second are 4 pictures.
    recipe.source = "testsrc2=s=64x48:r=25:d=0.16";  // I0 P3 B1 B2 in decoding order
    recipe.sound = false;
    const auto film = test::ffmpeg_mpeg_film(folder.path(), recipe);
    ASSERT_TRUE(film);
    const auto frames = test::ffmpeg_decode_mpeg_video(folder.path(), *film, 64, 48);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), 4u);
    auto packets = film_packets(*film);
    ASSERT_EQ(packets.size(), 4u);
    const std::vector<std::uint8_t> end_code = {0, 0, 1, 0xB7};
    // The end may be told by an empty packet or by the sequence end code; both must release the
    // held picture.
    for (const auto& end : {std::vector<std::uint8_t>{}, end_code}) {
        Mpeg1Decoder decoder = new_mpeg1_decoder();
        auto all = packets;
        all.push_back(end);
        all.push_back(end);  // a second end gives nothing
        // I0 is held and gives nothing. P3 then releases picture 0, B1 and B2 come out at once as
        // 1 and 2, and the end releases picture 3.
        EXPECT_EQ(pictures_given(decoder, all, *frames), (std::vector<int>{-1, 0, 1, 2, 3, -1}));
    }
}

TEST(Mpeg1Decoding, PassesOverTheBPicturesOfAnOpenGroupThatStartsTheFilm) {
    test::TempDir folder;
    test::MpegFilmRecipe recipe;
    recipe.source = "testsrc2=s=64x48:r=25:d=1";
    recipe.sound = false;
    const auto film = test::ffmpeg_mpeg_film(folder.path(), recipe);
    ASSERT_TRUE(film);
    const auto frames = test::ffmpeg_decode_mpeg_video(folder.path(), *film, 64, 48);
    ASSERT_TRUE(frames);
    const auto packets = film_packets(*film);
    // The second group: its own sequence header, I12, then B10 and B11 that need P9.
    const std::vector<std::uint8_t> group = {0, 0, 1, 0xB8};
    std::size_t second = 0;
    for (std::size_t i = 1; i < packets.size() && second == 0; ++i)
        if (std::search(packets[i].begin(), packets[i].end(), group.begin(), group.end()) != packets[i].end())
            second = i;
    ASSERT_EQ(second, 10u);  // I0 P3 B1 B2 P6 B4 B5 P9 B7 B8, then I12
    Mpeg1Decoder decoder = new_mpeg1_decoder();
    // The tail is I12 B10 B11 P15 in decoding order, given to a decoder that never saw P9. The two
    // B pictures are accepted but give nothing, and P15 releases I12. With no end packet, P15
    // itself stays inside.
    const std::vector<std::vector<std::uint8_t>> tail(packets.begin() + 10, packets.begin() + 14);
    EXPECT_EQ(pictures_given(decoder, tail, *frames), (std::vector<int>{-1, -1, -1, 12}));
}

std::vector<std::uint8_t> grey_p_picture(std::uint32_t width, std::uint32_t height,
                                         std::string_view macroblocks) {
    MpegBitWriter out;
    put_sequence_header(out, {width, height});
    put_picture_header(out, 2);
    put_slice(out, 1, macroblocks);
    return out.finished();
}

TEST(Mpeg1Decoding, APPictureWithoutAnIPicturePredictsFromMidGrey) {
    // 100 x 76: 7 x 5 macroblocks; the first and the last coded, the 33 between skipped
    // (escape 33 and increment 1 make 34).
    const std::string macroblocks = std::string(still_macroblock) + " 0000 0001 000 1 001 1 1";
    Mpeg1Decoder decoder = new_mpeg1_decoder();
    const auto first = decode_mpeg1_picture(decoder, grey_p_picture(100, 76, macroblocks));
    ASSERT_TRUE(first) << first.error().text;
    EXPECT_FALSE(first.value());  // held back until the end
    EXPECT_EQ(decoder.columns, 7u);
    EXPECT_EQ(decoder.rows, 5u);
    // The empty packet is the only way to see this picture, as no later reference picture follows
    // to release it.
    const auto last = decode_mpeg1_picture(decoder, {});
    ASSERT_TRUE(last && last.value());
    const Mpeg1PictureView& view = *last.value();
    EXPECT_EQ(view.width, 100u);
    EXPECT_EQ(view.height, 76u);
    // Pitches and plane sizes follow the macroblocks, not the visible size: 7 x 16 = 112 and 5 x
    // 16 = 80 for luma, half of each for chroma.
    EXPECT_EQ(view.luma_pitch, 112u);
    EXPECT_EQ(view.chroma_pitch, 56u);
    ASSERT_EQ(view.luma.size(), 112u * 80);
    ASSERT_EQ(view.blue.size(), 56u * 40);
    // The whole coded plane is counted, padding included, because later pictures may predict from
    // samples outside the visible area.
    for (auto plane : {view.luma, view.blue, view.red})
        EXPECT_EQ(std::count(plane.begin(), plane.end(), 128), static_cast<std::ptrdiff_t>(plane.size()));
}

TEST(Mpeg1Decoding, AVectorReachingOutsideLeavesItsDirectionOut) {
    // Two macroblocks: the first one sample left (-2 half samples: 001, sign 1), the second back
    // at zero (+2). Only the second is predicted; the first keeps the slot's zeros.
    struct Case {
        const char* name;
        std::string macroblocks;
        std::uint8_t left, right;
    };
    // Vectors are coded as differences from the macroblock before. In the first case -2 and then
    // +2 bring the second macroblock back to zero, so it is predicted although the first was not.
    // In the second case the same -2 belongs to the right macroblock and points to column 15,
    // inside the picture.
    const Case cases[] = {
        {"one sample left of the picture", "1 001 0011 1  1 001 0010 1", 0, 128},
        {"one sample left inside it", "1 001 1 1  1 001 0011 1", 128, 128},
    };
    for (const Case& c : cases) {
        Mpeg1Decoder decoder = new_mpeg1_decoder();
        const auto first = decode_mpeg1_picture(decoder, grey_p_picture(32, 16, c.macroblocks));
        // A vector that reaches outside does not refuse the picture; only the prediction of that
        // macroblock is left out.
        ASSERT_TRUE(first) << c.name << ": " << first.error().text;
        const auto last = decode_mpeg1_picture(decoder, {});
        ASSERT_TRUE(last && last.value()) << c.name;
        const Mpeg1PictureView& view = *last.value();
        // With 32 x 16 luma samples the left macroblock ends at row 15, column 15, and luma column
        // 16 opens the right one. In chroma the pitch is 16 and the right macroblock starts at
        // column 8.
        EXPECT_EQ(view.luma[0], c.left) << c.name;
        EXPECT_EQ(view.luma[15 * 32 + 15], c.left) << c.name;
        EXPECT_EQ(view.blue[7 * 16 + 7], c.left) << c.name;
        EXPECT_EQ(view.red[0], c.left) << c.name;
        EXPECT_EQ(view.luma[16], c.right) << c.name;
        EXPECT_EQ(view.red[8], c.right) << c.name;
    }
}

// Each case writes one packet for a new decoder and names the exact message expected. A case must
// be correct up to its one fault, or an earlier check would answer with another message.
TEST(Mpeg1Decoding, RefusesWhatItCannotDecode) {
    struct Case {
        const char* message;
        std::function<void(MpegBitWriter&)> write;
    };
    auto with_header = [](test::MpegSequenceFields fields) {
        // The fields are captured by value, because the writer runs later, in the loop at the end
        // of the test.
        return [fields](MpegBitWriter& out) { put_sequence_header(out, fields); };
    };
    // A P picture of two macroblocks, addresses 0 and 1, which makes the address cases easy to
    // trace. The increment 010 is 3 and starts at column 2, past the right edge; 011 after the
    // first macroblock is 2 and leads from 0 to 2, past the last. The view is kept until the loop
    // runs, so the text must live that long, as the literals do.
    auto grey = [](std::string_view macroblocks) {
        return [macroblocks](MpegBitWriter& out) {
            put_sequence_header(out, {32, 16});
            put_picture_header(out, 2);
            put_slice(out, 1, macroblocks);
        };
    };
    std::vector<std::uint8_t> zero_entry(64, 16);
    // A single zero among valid weights is enough for a refusal; the same list is loaded as the
    // intra and then as the non-intra matrix.
    zero_entry[9] = 0;
    test::MpegSequenceFields no_marker, zero_intra, zero_non_intra;
    no_marker.marker = 0;
    zero_intra.intra_matrix = zero_entry;
    zero_non_intra.non_intra_matrix = zero_entry;
    const Case cases[] = {
        {"a sequence header of 4000 x 240 (more than 2048 a side)", with_header({4000, 240})},
        {"a sequence header of 240 x 2049 (more than 2048 a side)", with_header({240, 2049})},
        {"a sequence header with no width or height", with_header({0, 16})},
        {"a sequence header without its marker bit", with_header(no_marker)},
        {"a quantiser matrix with a zero", with_header(zero_intra)},
        {"a quantiser matrix with a zero", with_header(zero_non_intra)},
        {"a damaged sequence header",
         [](MpegBitWriter& out) {
             put_sequence_header(out);
             out.bytes({0x00, 0x02});
         }},
        {"an MPEG-2 sequence, which is not decoded",
         [](MpegBitWriter& out) {
             put_sequence_header(out);
             // The upper half of the first byte after 0xB5 names the extension; 1 is the sequence
             // extension, which marks the stream as MPEG-2.
             out.start_code(0xB5).bytes({0x14, 0x8A, 0x00, 0x01});
         }},
        {"a picture before any sequence header", [](MpegBitWriter& out) { put_picture_header(out, 1); }},
        {"a packet too small for a picture",
         [](MpegBitWriter& out) {
             put_sequence_header(out, {2048, 2048});
             put_picture_header(out, 1);
             out.start_code(1).bytes({0x08, 0x80});  // 128 x 128 macroblocks want 341 bytes
         }},
        {"a slice of less than two bytes",
         [](MpegBitWriter& out) {
             put_sequence_header(out);
             put_picture_header(out, 1);
             // One byte cannot hold the quantiser, the extra bit and a macroblock, so the length
             // is refused before the bits are read.
             out.start_code(1).bytes({0x08});
         }},
        {"a slice below the picture (row 1)",
         [](MpegBitWriter& out) {
             put_sequence_header(out);
             put_picture_header(out, 2);
             put_slice(out, 2, still_macroblock);
         }},
        {"a slice with quantiser 0",
         [](MpegBitWriter& out) {
             put_sequence_header(out);
             put_picture_header(out, 2);
             // The macroblock after the quantiser is well formed, which leaves the 0 as the only
             // reason for the refusal.
             out.start_code(1).put(0, 5).put("0 1 001 1 1");
         }},
        {"a slice's extra information past its end",
         [](MpegBitWriter& out) {
             put_sequence_header(out);
             put_picture_header(out, 2);
             // An extra bit of 1 announces eight bits and then another extra bit. Here that one is
             // 1 as well, but only 5 + 1 + 8 + 1 = 15 bits were written, so the byte it announces
             // would lie past the end.
             out.start_code(1).put(1, 5).put(1, 1).put(0xFF, 8).put(1, 1);
         }},
        {"a damaged first macroblock address", grey("0000 0000 1")},
        {"a slice starting past the picture's right edge", grey("010 001 1 1")},
        {"a macroblock type no P picture has", grey("1 0000 00")},
        {"a damaged motion vector", grey("1 001 0000 0000 00")},
        {"a slice that does not end with the picture", grey("1 001 1 1  1 001 1 1  1111")},
        {"a damaged macroblock address", grey("1 001 1 1  0000 0001 001")},
        {"a damaged macroblock address", grey("1 001 1 1  011 001 1 1")},  // past the last macroblock
        {"a slice ending inside a macroblock address", grey("1 001 1 1  0000 0000 1")},
        {"a damaged coded block pattern", grey("1 01 0000 0000 0")},
        {"a damaged coefficient", grey("1 01 111 0000 0000 0000 0000")},
        {"a macroblock type no I picture has",
         [](MpegBitWriter& out) {
             put_sequence_header(out, {32, 16});
             put_picture_header(out, 1);
             out.start_code(1).put(1, 5).put("0 1 00");
         }},
        {"a macroblock passed over in an I picture",
         [](MpegBitWriter& out) {
             // Three macroblocks, so that an increment of 2 from address 0 lands on address 2,
             // still inside the picture. With only two, the address itself would be refused first.
             put_sequence_header(out, {48, 16});
             put_picture_header(out, 1);
             // An intra macroblock of DC sizes 0 and ends of block, then an increment of 2.
             out.start_code(1).put(1, 5).put("0 1 1 100 10 100 10 100 10 100 10 00 10 00 10 011");
         }},
        {"a macroblock type no B picture has",
         [](MpegBitWriter& out) {
             put_sequence_header(out, {48, 16});
             test::put_group_header(out, true);  // a closed group: B pictures need no picture before
             put_picture_header(out, 3);
             out.start_code(1).put(1, 5).put("0 1 0000 00");
         }},
        {"a macroblock passed over after an intra one",
         [](MpegBitWriter& out) {
             put_sequence_header(out, {48, 16});
             test::put_group_header(out, true);
             put_picture_header(out, 3);
             // Type 0001 1 is an intra macroblock in a B picture. A macroblock passed over in a B
             // picture repeats the motion of the one before it, and an intra macroblock has none
             // to repeat.
             out.start_code(1).put(1, 5).put("0 1 0001 1 100 10 100 10 100 10 100 10 00 10 00 10 011");
         }},
    };
    for (const Case& c : cases) {
        MpegBitWriter out;
        c.write(out);
        // A new decoder for each case: a sequence header accepted in an earlier case would
        // otherwise hide the error of a picture that has none.
        Mpeg1Decoder decoder = new_mpeg1_decoder();
        const auto packet = out.finished();
        const auto picture = decode_mpeg1_picture(decoder, packet);
        ASSERT_FALSE(picture) << c.message;
        EXPECT_EQ(picture.error().text, c.message);
        // The type must be none even where the picture header was read before the fault, so a
        // refused picture is not left standing as the current one.
        EXPECT_EQ(decoder.picture_type, Mpeg1PictureType::none) << c.message;
    }
}

TEST(Mpeg1Decoding, TakesTheLargestSequenceAndLoadedMatrices) {
    std::vector<std::uint8_t> intra(64, 20), non_intra(64, 30);
    intra[0] = 99;      // the DC weight is 8 whatever comes
    non_intra[1] = 31;  // zigzag position 1 is raster index 1, position 2 raster index 8
    non_intra[2] = 32;
    MpegBitWriter out;
    // 2048 is the largest side accepted; the refusals above include 2049.
    test::MpegSequenceFields largest(2048, 2048);
    largest.intra_matrix = intra;
    largest.non_intra_matrix = non_intra;
    put_sequence_header(out, largest);
    Mpeg1Decoder decoder = new_mpeg1_decoder();
    const auto packet = out.finished();
    const auto picture = decode_mpeg1_picture(decoder, packet);
    ASSERT_TRUE(picture) << picture.error().text;
    // A packet with only a sequence header is no error. It sets the decoder up and gives no
    // picture.
    EXPECT_FALSE(picture.value());
    EXPECT_EQ(decoder.columns, 128u);
    EXPECT_EQ(decoder.intra_matrix[0], 8);
    EXPECT_EQ(decoder.intra_matrix[63], 20);
    // Matrices arrive in zigzag order and are kept in raster order, so the third value sent, 32,
    // is found at index 8 and not at 2.
    EXPECT_EQ(decoder.non_intra_matrix[1], 31);
    EXPECT_EQ(decoder.non_intra_matrix[8], 32);
    EXPECT_TRUE(decoder.reference_point);
}

TEST(Mpeg1Decoding, RefusesMpeg2InEveryPacketWithItsSequenceExtension) {
    test::TempDir folder;
    const auto film = test::ffmpeg_mpeg_film(
        folder.path(),
        test::MpegFilmRecipe{
            "testsrc2=s=64x48:r=25:d=1", {"-c:v", "mpeg2video", "-g", "12", "-bf", "2"}, "mpeg", false});
    ASSERT_TRUE(film);
    const std::vector<std::uint8_t> extension = {0, 0, 1, 0xB5};
    Mpeg1Decoder decoder = new_mpeg1_decoder();
    int refused = 0;
    for (const auto& packet : film_packets(*film)) {
        const auto at = std::search(packet.begin(), packet.end(), extension.begin(), extension.end());
        // Other extensions share the start code 0xB5, so the identifier in the next byte has to be
        // 1. The bound is checked before the byte is read, as the code may be the last thing in a
        // packet.
        const bool sequence_extension = at != packet.end() && at + 4 < packet.end() && at[4] >> 4 == 1;
        // The packet is given to the decoder before the test decides whether it counts, so the
        // packets arrive in the film's order. Nothing is required of those without a sequence
        // extension.
        const auto picture = decode_mpeg1_picture(decoder, packet);
        if (!sequence_extension) continue;
        ++refused;
        ASSERT_FALSE(picture);
        EXPECT_EQ(picture.error().text, "an MPEG-2 sequence, which is not decoded");
    }
    // 25 pictures in groups of 12 start groups at pictures 0, 12 and 24. The exact count also
    // keeps the test from passing when no extension was found.
    EXPECT_EQ(refused, 3);  // one a group
}

}  // namespace
}  // namespace zelk::film

namespace zelk::film {
namespace {

// Damaged films: bytes changed, packets cut short or joined. Each packet decodes or is refused;
// nothing reads or writes outside the decoder's planes (run under the sanitizers to see it).
TEST(Mpeg1Decoding, DamagedFilmsAreDecodedOrRefusedPacketByPacket) {
    test::TempDir folder;
    test::MpegFilmRecipe recipe;
    recipe.source = "testsrc2=s=48x32:r=25:d=0.6";
    const auto film = test::ffmpeg_mpeg_film(folder.path(), recipe);
    ASSERT_TRUE(film);
    // The generator is used directly with %, without a distribution, so a failing round can be
    // repeated with the same damage for the same film on any standard library.
    std::mt19937 random(1154);
    int refused = 0, pictures = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> damaged = *film;
        // Between 1 and 6 changes, depending on the round. A place may be hit twice, and a random
        // byte may equal the old one.
        const int changes = 1 + round % 6;
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % damaged.size();
            // Every third round flips single bits, which leaves most of a byte's codes intact; the
            // other rounds replace whole bytes.
            damaged[at] = round % 3 == 0 ? static_cast<std::uint8_t>(damaged[at] ^ (1u << (random() % 8)))
                                         : static_cast<std::uint8_t>(random());
        }
        // Every fifth round also cuts the film at a random length, which may be 0.
        if (round % 5 == 0) damaged.resize(random() % damaged.size());
        const auto streams = demux_program_stream(damaged);
        // Damage to the container can stop the demultiplexer; such a round counts neither as
        // refused nor as a picture.
        if (!streams) continue;
        Mpeg1Decoder decoder = new_mpeg1_decoder();
        auto ranges = index_video_pictures(streams->video);
        for (const PictureRange& range : ranges) {
            // The packet is a view into streams->video, not a copy, so streams has to outlive the
            // loop over the ranges.
            std::span<const std::uint8_t> packet(streams->video.data() + range.begin,
                                                 range.end - range.begin);
            // Every seventh round hands over only the first half of each packet, so pictures end
            // in the middle of a slice.
            if (round % 7 == 0) packet = packet.subspan(0, packet.size() / 2);
            const auto picture = decode_mpeg1_picture(decoder, packet);
            if (!picture) {
                ++refused;
            } else if (picture.value()) {
                ++pictures;
                // A changed sequence header may alter the size, so the expected plane is worked
                // out from the view itself, with the height rounded up to whole macroblocks: 76
                // becomes 80.
                EXPECT_EQ(picture.value()->luma.size(),
                          picture.value()->luma_pitch * ((picture.value()->height + 15) / 16) * 16);
            }
        }
        (void)decode_mpeg1_picture(decoder, {});
    }
    // Both outcomes must occur. If all packets were refused, or none were, the damage would be
    // exercising only one side of the decoder.
    EXPECT_GT(refused, 0);
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace zelk::film
