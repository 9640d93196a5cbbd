/*
 * Checks whole Indeo 4 pictures: the tests describe frames, write them to bytes and compare the
 * decoded planes with samples worked out here. One decoder is carried through a test, because
 * inter pictures predict from the buffers and layout that earlier frames left in it. Most tests
 * decode single frames; those on pending and refused pictures also use decode_indeo4_packet, which
 * hands pictures to a callback. The last test checks the arithmetic for coefficients, vectors and
 * maps by itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

#include "zelk/core/film/indeo4/decoder.hpp"
#include "zelk/demo/files/indeo4_films.hpp"

namespace zelk::film::indeo4 {
namespace {

using test::Iv41Frame;

// A gradient over the padded luma plane, inside the 8-bit range.
int iv41_gradient(std::uint32_t x, std::uint32_t y) { return static_cast<int>((x * 3 + y * 5) % 200) + 20; }

// Writes the frame to bytes and decodes them at once; the decoder keeps its state for the next
// call.
Indeo4Result<std::optional<Indeo4Picture>> iv41_decode_frame(Indeo4Decoder& decoder, const Iv41Frame& frame) {
    const std::vector<std::uint8_t> bytes = test::write_iv41_frame(frame);
    return decode_indeo4_frame(decoder, bytes, true);
}

// A failure is recorded and an empty picture returned, since a fatal gtest assertion cannot be
// used in a function that returns a value. The caller goes on and its comparisons fail as well.
Indeo4Picture iv41_picture_of(Indeo4Decoder& decoder, const Iv41Frame& frame) {
    Indeo4Result<std::optional<Indeo4Picture>> result = iv41_decode_frame(decoder, frame);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : std::string(result.error().text));
    if (!result || !result.value()) {
        ADD_FAILURE() << "no picture";
        return {};
    }
    return *result.value();
}

// The luma plane the picture should hold: samples by place, the visible width and height.
std::vector<std::uint8_t> iv41_luma_of(std::uint32_t width, std::uint32_t height, const test::Iv41Samples& samples) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) out.push_back(static_cast<std::uint8_t>(samples(x, y)));
    return out;
}

TEST(Indeo4Frames, IntraPicturesGiveTheSamplesTheyCarry) {
    Indeo4Decoder decoder = new_indeo4_decoder();
    // Of the last two arguments the first is the red plane's value and the second the blue one's;
    // red is plane 1 of the decoder.
    const Indeo4Picture flat = iv41_picture_of(decoder, test::iv41_intra(160, 120, [](auto, auto) { return 77; }, 200, 30));
    EXPECT_EQ(flat.width, 160u);
    EXPECT_EQ(flat.chroma_width, 40u);
    EXPECT_EQ(flat.chroma_height, 30u);
    EXPECT_EQ(flat.luma, std::vector<std::uint8_t>(160 * 120, 77));
    EXPECT_EQ(flat.red, std::vector<std::uint8_t>(40 * 30, 200));
    EXPECT_EQ(flat.blue, std::vector<std::uint8_t>(40 * 30, 30));
    // The 120 rows give 30 chroma rows, padded to 32 in the decoder's buffer. The picture handed
    // out has only the 30 visible ones.
    EXPECT_EQ(decoder.planes[1].pitch, 40u);
    EXPECT_EQ(decoder.planes[1].padded_height, 32u);
    EXPECT_EQ(decoder.planes[0].pitch, 160u);

    const Indeo4Picture gradient = iv41_picture_of(decoder, test::iv41_intra(160, 120, iv41_gradient, 128, 128));
    EXPECT_EQ(gradient.luma, iv41_luma_of(160, 120, iv41_gradient));
    // Another size (written out in the header) plans the layout again.
    const Indeo4Picture odd = iv41_picture_of(decoder, test::iv41_intra(100, 50, iv41_gradient, 1, 254));
    EXPECT_EQ(odd.luma, iv41_luma_of(100, 50, iv41_gradient));
    // Chroma sizes round up: 100 / 4 is 25, and 50 / 4 = 12.5 becomes 13.
    EXPECT_EQ(odd.red, std::vector<std::uint8_t>(25 * 13, 1));
}

TEST(Indeo4Frames, InterPicturesMoveTheReferenceByWholeAndHalfSamples) {
    struct Case {
        const char* name;
        int mx, my;  // in the band's units
        bool half;
    };
    const Case cases[] = {
        {"still", 0, 0, false},  {"whole right and down", 3, 2, false}, {"whole left and up", -5, -4, false},
        {"half across", 3, 0, true}, {"half down", 0, -3, true},         {"half both", 5, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new decoder and the same intra picture, so no case predicts from
        // the result of another.
        Indeo4Decoder decoder = new_indeo4_decoder();
        iv41_picture_of(decoder, test::iv41_intra(160, 120, iv41_gradient, 128, 128));
        // Edge macroblocks stay still so that every vector keeps its block inside the plane.
        auto vectors = [&](std::uint32_t column, std::uint32_t row) -> std::pair<int, int> {
            if (column == 0 || row == 0 || column == 9 || row >= 6) return {0, 0};
            return {c.mx, c.my};
        };
        const Indeo4Picture moved = iv41_picture_of(decoder, test::iv41_moved(2, 160, 120, vectors, c.half));
        // In half-sample mode the lowest bit of a vector is the half and the rest the whole part.
        // The vector -3 gives -2 whole samples and one half, which is -1.5.
        const int h = c.half ? 1 : 0;
        // Bit 0 stands for a half step across and bit 1 for one down: 5 and 7 are both odd, so
        // that case gives 3.
        const int kind = c.half ? (c.my & 1) * 2 + (c.mx & 1) : 0;
        for (std::uint32_t y = 0; y < 120; ++y) {
            for (std::uint32_t x = 0; x < 160; ++x) {
                const auto [mx, my] = vectors(x / 16, y / 16);
                const int sx = static_cast<int>(x) + (mx >> h), sy = static_cast<int>(y) + (my >> h);
                // The decoder's planes hold samples around zero, and 128 is added back for the
                // picture.
                auto r = [&](int dx, int dy) { return iv41_gradient(sx + dx, sy + dy) - 128; };
                int v = r(0, 0);
                // The kind comes from the case and not from the macroblock, so the still ones at
                // the edge have to skip the averaging.
                if (mx != 0 || my != 0) {
                    // The mean is rounded down: the samples 20 and 23 are -108 and -105 here,
                    // their sum -213 halves to -107, and the picture shows 21.
                    if (kind == 1) v = (r(0, 0) + r(1, 0)) >> 1;
                    if (kind == 2) v = (r(0, 0) + r(0, 1)) >> 1;
                    if (kind == 3) v = (r(0, 0) + r(1, 0) + r(0, 1) + r(1, 1)) >> 2;
                }
                ASSERT_EQ(moved.luma[y * 160 + x], v + 128) << x << ", " << y;
            }
        }
    }
}

// A chroma plane of column-dependent samples, written straight into the decoder's reference.
TEST(Indeo4Frames, ChromaBandsInheritTheLumaVectorsScaled) {
    // Both signs are tried because the scaling has to round the same way on either side of zero.
    for (const int luma_vector : {6, -6}) {
        SCOPED_TRACE(luma_vector);
        Indeo4Decoder decoder = new_indeo4_decoder();
        iv41_picture_of(decoder, test::iv41_intra(160, 120, [](auto, auto) { return 128; }, 128, 128));
        // Paint the last picture's red plane with its column numbers.
        Indeo4Band& red = decoder.planes[1];
        // The whole padded plane is painted in the current buffer, the one the next inter picture
        // predicts from. Each sample tells its column, so a shift shows up directly in the values.
        for (std::uint32_t y = 0; y < red.padded_height; ++y)
            for (std::uint32_t x = 0; x < red.pitch; ++x)
                red.buffers[decoder.current][y * red.pitch + x] = static_cast<std::int16_t>(x);
        auto vectors = [&](std::uint32_t column, std::uint32_t row) -> std::pair<int, int> {
            if (column == 0 || column == 9 || row == 0) return {0, 0};
            return {luma_vector, 0};
        };
        const Indeo4Picture moved = iv41_picture_of(decoder, test::iv41_moved(2, 160, 120, vectors, false));
        // Chroma has a quarter of the luma width, so 6 becomes 1.5 and rounds to 2, and -6 rounds
        // to -2.
        const int chroma_vector = luma_vector > 0 ? 2 : -2;
        for (std::uint32_t y = 0; y < 30; ++y) {
            for (std::uint32_t x = 0; x < 40; ++x) {
                // A chroma macroblock is 4 samples wide, so x / 4 is the same column number that
                // the vectors were chosen by.
                const bool still = x / 4 == 0 || x / 4 == 9 || y / 4 == 0;
                // Nothing is clipped here: the highest column, 39, gives 39 + 128 = 167.
                ASSERT_EQ(moved.red[y * 40 + x], static_cast<int>(x) + (still ? 0 : chroma_vector) + 128) << x << ", " << y;
            }
        }
    }
}

TEST(Indeo4Frames, EmptyTilesAndMacroblocksKeepTheReference) {
    Indeo4Decoder decoder = new_indeo4_decoder();
    iv41_picture_of(decoder, test::iv41_intra(160, 120, iv41_gradient, 90, 160));
    const std::vector<std::uint8_t> expected = iv41_luma_of(160, 120, iv41_gradient);

    // The luma and chroma tiles empty.
    Iv41Frame empty_tiles = test::iv41_moved(2, 160, 120, [](auto, auto) { return std::pair{0, 0}; }, false);
    // Each band gets a single tile with its empty flag set and no macroblocks at all.
    for (test::Iv41Band& band : empty_tiles.bands) band.tiles.assign(1, test::Iv41Tile{true, {}});
    Indeo4Picture picture = iv41_picture_of(decoder, empty_tiles);
    EXPECT_EQ(picture.luma, expected);
    EXPECT_EQ(picture.red, std::vector<std::uint8_t>(40 * 30, 90));

    // One coded tile whose macroblocks are all empty.
    Iv41Frame empty_macroblocks = test::iv41_moved(2, 160, 120, [](auto, auto) { return std::pair{0, 0}; }, false);
    // Here the tile itself is coded and each macroblock says for itself that it is empty, which
    // takes another way through the decoder to the same picture.
    for (test::Iv41Band& band : empty_macroblocks.bands)
        for (test::Iv41Macroblock& mb : band.tiles[0].macroblocks) mb.empty = true;
    picture = iv41_picture_of(decoder, empty_macroblocks);
    EXPECT_EQ(picture.luma, expected);
    EXPECT_EQ(picture.blue, std::vector<std::uint8_t>(40 * 30, 160));
}

TEST(Indeo4Frames, FrameKindsSwitchBuffersAndThePendingPictureWaitsForKindSix) {
    Indeo4Decoder decoder = new_indeo4_decoder();
    // With no movement and no change, this frame comes out equal to whatever it predicts from, so
    // it shows which buffer served as the reference.
    const Iv41Frame still = test::iv41_moved(2, 160, 120, [](auto, auto) { return std::pair{0, 0}; }, false);
    // An intra picture of 60 with an inter picture behind it that adds nothing; then an intra
    // picture of 200 behind which the inter one is shown by kind 6.
    const std::vector<std::uint8_t> intra60 = test::write_iv41_frame(test::iv41_intra(160, 120, [](auto, auto) { return 60; }, 128, 128));
    const std::vector<std::uint8_t> inter = test::write_iv41_frame(still);
    const std::vector<std::uint8_t> packet = test::iv41_packet_with_second(intra60, "a text", inter);
    std::vector<Indeo4Picture> shown;
    auto sink = [&](const Indeo4Picture& picture) { shown.push_back(picture); };
    // One packet holds two frames, but only the intra picture goes to the callback. The inter
    // picture is decoded and waits in the decoder.
    decode_indeo4_packet(decoder, std::span<const std::uint8_t>(packet), sink);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].luma[0], 60);
    ASSERT_TRUE(decoder.pending.has_value());

    // An empty frame of kind 6 carries no samples; it releases the waiting picture and clears it.
    const std::vector<std::uint8_t> kind6 = test::write_iv41_empty_frame(6);
    decode_indeo4_packet(decoder, std::span<const std::uint8_t>(kind6), sink);
    ASSERT_EQ(shown.size(), 2u);
    // The shown picture is 60 all over because it was predicted from the intra picture in its own
    // packet.
    EXPECT_EQ(shown[1].luma, std::vector<std::uint8_t>(160 * 120, 60));
    EXPECT_FALSE(decoder.pending.has_value());
    decode_indeo4_packet(decoder, std::span<const std::uint8_t>(kind6), sink);
    EXPECT_EQ(shown.size(), 2u);  // nothing pending any more

    // Kind 5 gives no picture and no error; kind 4 is not kept as a reference.
    const std::vector<std::uint8_t> kind5 = test::write_iv41_empty_frame(5);
    // Success without a picture is a result of its own, so callers have to test both the result
    // and the optional inside it.
    Indeo4Result<std::optional<Indeo4Picture>> empty = decode_indeo4_frame(decoder, kind5, true);
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(empty.value().has_value());

    // A gradient is laid down as the reference, since movement over a flat picture could not be
    // seen.
    iv41_picture_of(decoder, test::iv41_intra(160, 120, iv41_gradient, 128, 128));
    const Indeo4Picture droppable =
        iv41_picture_of(decoder, test::iv41_moved(4, 160, 120, [](auto c, auto r) {
            return c > 0 && c < 9 && r > 0 && r < 6 ? std::pair{4, 0} : std::pair{0, 0};
        }, false));
    // This makes sure that the kind 4 picture really differs; otherwise the next check would pass
    // whichever of the two was the reference.
    EXPECT_NE(droppable.luma, iv41_luma_of(160, 120, iv41_gradient));
    // The next inter picture predicts from the intra picture, not from the droppable one.
    EXPECT_EQ(iv41_picture_of(decoder, still).luma, iv41_luma_of(160, 120, iv41_gradient));
}

TEST(Indeo4Frames, ASizeChangePredictsFromZeroedBuffers) {
    Indeo4Decoder decoder = new_indeo4_decoder();
    iv41_picture_of(decoder, test::iv41_intra(160, 120, iv41_gradient, 10, 20));
    Iv41Frame other = test::iv41_moved(2, 176, 144, [](auto, auto) { return std::pair{0, 0}; }, false);
    // The frame sends its own transforms instead of keeping those of the picture before, which had
    // another size.
    for (test::Iv41Band& band : other.bands) band.keep_transform = false;
    const Indeo4Picture picture = iv41_picture_of(decoder, other);
    // Nothing of the gradient or of the old chroma values is left: zeroed buffers plus 128 give
    // flat grey planes.
    EXPECT_EQ(picture.luma, std::vector<std::uint8_t>(176 * 144, 128));
    EXPECT_EQ(picture.red, std::vector<std::uint8_t>(44 * 36, 128));
}

TEST(Indeo4Frames, PicturesUpTo2048ASide) {
    Indeo4Decoder decoder = new_indeo4_decoder();
    const Indeo4Picture big = iv41_picture_of(decoder, test::iv41_intra(2048, 2048, [](auto, auto) { return 128; }, 99, 128));
    EXPECT_EQ(big.luma.size(), 2048u * 2048u);
    EXPECT_EQ(big.red.size(), 512u * 512u);
    // The last sample shows that the plane was decoded to its end.
    EXPECT_EQ(big.red.back(), 99);
    EXPECT_TRUE(plan_indeo4_picture(decoder, 2048, 2048, 2048, 2048).ok());
    // One side over the limit is enough to be refused, even when the other is small.
    const Indeo4Status wide = plan_indeo4_picture(decoder, 2049, 16, 2049, 16);
    ASSERT_FALSE(wide.ok());
    EXPECT_EQ(wide.error(), unsupported("a picture larger than 2048 a side"));
    // The refused plan also drops the layout that the call before had set up, so no old sizes are
    // left behind with a failed plan.
    EXPECT_FALSE(decoder.layout.has_value());
}

TEST(Indeo4Frames, RefusedPacketsGiveNoPicture) {
    const auto flat = [](auto, auto) { return 128; };
    // An intra picture, so it decodes whatever state the decoder is in; it is used before and
    // after each refused packet.
    const std::vector<std::uint8_t> good = test::write_iv41_frame(test::iv41_intra(160, 120, iv41_gradient, 128, 128));
    // Starts from a valid flat frame and makes one change, so that each case has a single reason
    // to be refused.
    auto with = [&](const std::function<void(Iv41Frame&)>& change, std::uint32_t width = 160) {
        Iv41Frame frame = test::iv41_intra(width, 120, flat, 128, 128);
        change(frame);
        return test::write_iv41_frame(frame);
    };
    std::vector<std::uint8_t> kind3 = test::write_iv41_empty_frame(5), kind7 = kind3, zero_bit = kind3;
    // The frame kind is in bits 2 to 4 of the third byte. The mask 0xE3 clears these three bits
    // and keeps the others, then the new kind is put in their place.
    kind3[2] = static_cast<std::uint8_t>((kind3[2] & 0xE3) | (3 << 2));
    kind7[2] = static_cast<std::uint8_t>((kind7[2] & 0xE3) | (7 << 2));
    // This sets bit 6 of the same byte and leaves the kind at 5, so the packet is refused for that
    // bit alone.
    zero_bit[2] |= 0x40;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> packet;
        Indeo4Error error;
    };
    // The expected errors are of two sorts: unsupported for data this decoder does not handle and
    // damaged for data that breaks the format. The two-byte packet ends before the kind field,
    // which starts at bit 18.
    const Case cases[] = {
        {"a bidirectional frame", kind3, unsupported("a bidirectional frame")},
        {"frame kind 7", kind7, damaged("an unknown frame kind")},
        {"two bytes", {0xF8, 0xFF}, damaged("no picture start code")},
        {"the zero bit", zero_bit, damaged("the picture header's zero bit is set")},
        {"a first end-of-block", with([](Iv41Frame& f) { f.bands[0].tiles[0].macroblocks[3].blocks[1].clear(); }),
         damaged("a block's coefficients")},
        {"a tile of the wrong size", with([](Iv41Frame& f) { f.bands[1].tiles[0].size_error = 1; }),
         damaged("a tile of another size than its header says")},
        {"an empty macroblock in an intra frame", with([](Iv41Frame& f) { f.bands[2].tiles[0].macroblocks[5].empty = true; }),
         damaged("an empty macroblock in an intra frame")},
        {"an 8x8 step not held", with([](Iv41Frame& f) {
             f.bands[0].quant = 5;
             // The added coefficient needs a step at place 9 that the 8x8 table does not hold. The
             // frame itself is well formed, so the error is unsupported and not damaged.
             f.bands[0].tiles[0].macroblocks[0].blocks[0].emplace_back(9, 1);
         }), unsupported(missing_table_entry)},
        {"2049 wide", with([](Iv41Frame&) {}, 2049), unsupported("a picture larger than 2048 a side")},
        {"an empty frame after it", test::write_iv41_empty_frame(5), damaged("an empty frame after a damaged one")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Indeo4Decoder decoder = new_indeo4_decoder();
        if (std::string_view(c.name) != "an empty frame after it") {
            // A good picture comes first so that a layout exists; without one, an empty frame
            // fails with another error, as the end of this test shows.
            ASSERT_TRUE(decode_indeo4_frame(decoder, good, true).ok());
        } else {
            ASSERT_TRUE(decode_indeo4_frame(decoder, good, true).ok());
            // A damaged picture of kind 4 leaves its buffer the current one for the empty frame.
            const std::vector<std::uint8_t> broken = with([](Iv41Frame& f) {
                f.kind = 4;
                // The wrong size is in a chroma band, so the frame fails after its header has been
                // read and its kind taken in.
                f.bands[1].tiles[0].size_error = 2;
            });
            ASSERT_FALSE(decode_indeo4_frame(decoder, broken, true).ok());
        }
        // The packet is decoded twice from the same state: on the copy to see the error, then on
        // the decoder itself to see what a player would get.
        Indeo4Decoder copy = decoder;
        const Indeo4Result<std::optional<Indeo4Picture>> refused = decode_indeo4_frame(copy, c.packet, true);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), c.error);
        int pictures = 0;
        // This call reports no error; a refused packet shows only in that the callback is not
        // called.
        decode_indeo4_packet(decoder, std::span<const std::uint8_t>(c.packet), [&](const Indeo4Picture&) { ++pictures; });
        EXPECT_EQ(pictures, 0);
        // The decoder goes on with the next good packet.
        decode_indeo4_packet(decoder, std::span<const std::uint8_t>(good), [&](const Indeo4Picture&) { ++pictures; });
        EXPECT_EQ(pictures, 1);
    }
    EXPECT_EQ(new_indeo4_decoder().layout, std::nullopt);
    Indeo4Decoder fresh = new_indeo4_decoder();
    // An empty frame repeats nothing when no picture has set up a layout, so it is refused instead
    // of passing quietly.
    EXPECT_EQ(decode_indeo4_frame(fresh, test::write_iv41_empty_frame(5), true).error(), damaged("no picture layout yet"));
}

TEST(Indeo4Frames, DequantisationAndEscapes) {
    // An even step moves the product away from zero by half of it: 3 * 4 + 2 = 14. Zero is moved
    // like a negative value, to -1 for step 2 and -2 for step 4, while step 3 leaves it. Steps 0
    // and 1 change nothing.
    EXPECT_EQ(dequantised(0, 2), -1);
    EXPECT_EQ(dequantised(0, 3), 0);
    EXPECT_EQ(dequantised(0, 4), -2);
    EXPECT_EQ(dequantised(5, 1), 5);
    EXPECT_EQ(dequantised(-5, 0), -5);
    EXPECT_EQ(dequantised(3, 4), 14);
    EXPECT_EQ(dequantised(-3, 4), -14);
    // The second argument is a shift: 2 divides by four and rounds 1.5 to 2 and -1.5 to -2, and 0
    // keeps the component as it is.
    EXPECT_EQ(inherited_component(6, 2), 2);
    EXPECT_EQ(inherited_component(-6, 2), -2);
    EXPECT_EQ(inherited_component(-6, 0), -6);
    // An escape with r 0, lo 3, hi 1 (value 34), and lo 4 (value -34): the first sample, then
    // the second block's DC difference.
    Indeo4Decoder decoder = new_indeo4_decoder();
    Iv41Frame frame = test::iv41_intra(160, 120, [](auto, auto) { return 128; }, 128, 128);
    frame.bands[0].tiles[0].macroblocks[0].blocks[0] = {{0, 34}};
    // The second block sends only its difference from the first: 34 - 34 = 0, so the sample at
    // column 8 is back at 128.
    frame.bands[0].tiles[0].macroblocks[0].blocks[1] = {{0, -34}};
    const Indeo4Picture picture = iv41_picture_of(decoder, frame);
    EXPECT_EQ(picture.luma[0], 128 + 34);
    EXPECT_EQ(picture.luma[8], 128);
    // Column 16 is in the next macroblock and shows that nothing of the 34 was carried on.
    EXPECT_EQ(picture.luma[16], 128);

    // A correction pair swaps the end-of-block symbol's place.
    const std::pair<std::uint8_t, std::uint8_t> swap[] = {{7, 4}};
    // Symbols 7 and 4 change places, and the end-of-block symbol moves from 4 to 7 with them. The
    // result is a new map; the shared map 8 has to stay as it was for other bands.
    const RunValueMap corrected = corrected_map(run_value_map(8), swap);
    EXPECT_EQ(corrected.end_of_block, 7);
    EXPECT_EQ(run_value_map(8).end_of_block, 4);
}

}  // namespace
}  // namespace zelk::film::indeo4
