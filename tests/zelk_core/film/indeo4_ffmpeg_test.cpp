// The decoder against ffmpeg's, on films the tests write: both must give the same planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "zelk/core/film/indeo4/decoder.hpp"
#include "zelk/demo/files/indeo4_films.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::film::indeo4 {
namespace {

using test::Iv41Band;
using test::Iv41Frame;
using test::Iv41Macroblock;

struct Iv41Shape {
    std::uint32_t width, height, pitch, padded_height, mb_size, tile_side;
};

// A vector that keeps the macroblock inside the padded plane, in the band's units.
int iv41_fitting(std::mt19937& rng, int at, int size, int room, bool half) {
    const int h = half ? 1 : 0;
    for (;;) {
        const int v = std::uniform_int_distribution<int>(-9, 9)(rng);
        if (at + (v >> h) >= 0 && at + (v >> h) + size + (v & h) <= room) return v;
    }
}

// With `luma_deltas` every luma macroblock is inter and carries a quantiser delta.
void fill_random_band(std::mt19937& rng, Iv41Band& band, const Iv41Shape& shape, std::uint32_t kind, bool chroma,
                      bool luma_deltas = false) {
    band.tiles.clear();
    const unsigned blocks = chroma ? 1 : 4, block_len = chroma ? 16 : 64;
    const std::uint32_t size = shape.mb_size;
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    for (std::uint32_t tile_y = 0; tile_y < shape.height; tile_y += shape.tile_side) {
        for (std::uint32_t tile_x = 0; tile_x < shape.width; tile_x += shape.tile_side) {
            test::Iv41Tile& tile = band.tiles.emplace_back();
            tile.empty = kind >= 2 && chance(20);
            const std::uint32_t tile_w = std::min(shape.tile_side, shape.width - tile_x);
            const std::uint32_t tile_h = std::min(shape.tile_side, shape.height - tile_y);
            for (std::uint32_t y = tile_y; y < tile_y + tile_h; y += size) {
                for (std::uint32_t x = tile_x; x < tile_x + tile_w; x += size) {
                    Iv41Macroblock mb;
                    if (luma_deltas) mb.quant_delta = std::uniform_int_distribution<int>(-4, 4)(rng);
                    if (kind >= 2 && chance(15)) {
                        mb.empty = true;
                        tile.macroblocks.push_back(mb);
                        continue;
                    }
                    mb.type = luma_deltas || (kind >= 2 && chance(80)) ? 1 : 0;
                    for (unsigned k = 0; k < blocks; ++k) {
                        if (!chance(60)) continue;
                        mb.pattern |= static_cast<std::uint8_t>(1u << k);
                        test::Iv41Coefficients block;
                        for (unsigned at = 0; at < block_len; ++at) {
                            if (at == 0 || chance(8))
                                block.emplace_back(at, std::uniform_int_distribution<int>(-30, 30)(rng));
                        }
                        mb.blocks.push_back(block);
                    }
                    if (chroma && mb.pattern) mb.quant_delta = std::uniform_int_distribution<int>(-3, 3)(rng);
                    if (mb.type == 1) {
                        const int side = static_cast<int>(size);
                        mb.mv_x = iv41_fitting(rng, static_cast<int>(x), side, static_cast<int>(shape.pitch), band.half_pel);
                        mb.mv_y = iv41_fitting(rng, static_cast<int>(y), side, static_cast<int>(shape.padded_height),
                                               band.half_pel);
                    }
                    tile.macroblocks.push_back(mb);
                }
            }
        }
    }
}

// A frame of random blocks and vectors with the given transforms; luma at quantiser 0, chroma
// at random quantisers and deltas.
Iv41Frame iv41_random(std::mt19937& rng, std::uint32_t kind, std::uint32_t luma_transform,
                      std::uint32_t chroma_transform, bool half, std::uint32_t tile_code = 15) {
    Iv41Frame frame;
    frame.kind = kind;
    const std::uint32_t tile = tile_code == 15 ? 160 : (tile_code + 1) * 32;
    if (tile_code != 15) frame.tile_codes = std::pair{tile_code, tile_code};
    const std::uint32_t luma_scans[] = {0, 1, 2, 3, 4, 10};
    const std::uint32_t chroma_scans[] = {5, 6, 7, 8, 9};
    const std::uint32_t chroma_matrices[] = {0, 1, 3, 5, 7, 17, 19, 21};
    Iv41Band& y = frame.bands[0];
    y.transform = luma_transform;
    y.scan = luma_scans[rng() % 6];
    y.matrix = rng() % 22;
    y.half_pel = half;
    fill_random_band(rng, y, {160, 120, 160, 128, 16, tile}, kind, false);
    for (int plane = 1; plane < 3; ++plane) {
        Iv41Band& band = frame.bands[plane];
        band.transform = chroma_transform;
        band.scan = chroma_scans[rng() % 5];
        band.matrix = chroma_matrices[rng() % 8];
        band.block_code = 2;
        band.quant = rng() % 32;
        band.half_pel = half;
        fill_random_band(rng, band, {40, 30, 40, 32, 4, (tile + 3) / 4}, kind, true);
    }
    return frame;
}

// Decodes the packets as the player does and runs ffmpeg on the same film: the same number of
// pictures, the same planes. Every packet of `every_one_decodes` must decode without an error.
void expect_pictures_as_ffmpeg(const std::vector<std::vector<std::uint8_t>>& packets, std::size_t pictures,
                               bool every_one_decodes = true) {
    test::TempDir dir;
    Indeo4Decoder decoder = new_indeo4_decoder();
    std::vector<std::uint8_t> ours;
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        if (every_one_decodes) {
            Indeo4Decoder probe = decoder;
            const Indeo4Result<std::optional<Indeo4Picture>> frame = decode_indeo4_frame(probe, packets[i], true);
            ASSERT_TRUE(frame.ok()) << "packet " << i << ": " << frame.error().text;
        }
        decode_indeo4_packet(decoder, std::span<const std::uint8_t>(packets[i]), [&](const Indeo4Picture& p) {
            for (const auto* plane : {&p.luma, &p.blue, &p.red}) ours.insert(ours.end(), plane->begin(), plane->end());
            ++decoded;
        });
    }
    EXPECT_EQ(decoded, pictures);
    // The film is no flat grey: its pictures hold many sample values.
    EXPECT_GT(std::set<std::uint8_t>(ours.begin(), ours.end()).size(), 150u);
    const std::optional<std::vector<std::uint8_t>> theirs =
        test::ffmpeg_yuv410_planes(dir.path().string(), test::iv41_avi(packets, 160, 120));
    ASSERT_TRUE(theirs.has_value()) << "ffmpeg did not decode the film";
    const std::size_t picture_bytes = 160 * 120 + 2 * 40 * 30;
    ASSERT_EQ(theirs->size(), ours.size()) << theirs->size() / picture_bytes << " pictures against " << decoded;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(ours[i], (*theirs)[i]) << "picture " << i / picture_bytes << " byte " << i % picture_bytes;
}

TEST(Indeo4AgainstFfmpeg, FilmsOfEveryTransformDecodeAlike) {
    std::mt19937 rng(157);
    const std::uint32_t luma_transforms[] = {0, 1, 2, 3, 4, 5, 6};
    const std::uint32_t chroma_transforms[] = {10, 11, 13, 14, 15, 16};
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::size_t i = 0; i < 7; ++i) {
        const std::uint32_t lt = luma_transforms[i], ct = chroma_transforms[i % 6];
        // The keep-transform flag: an intra frame of kind 0 still sends its transform, one of
        // kind 1 keeps the luma band's transform, scan and matrix from the picture before.
        Iv41Frame first = iv41_random(rng, 0, lt, ct, false), last = iv41_random(rng, 1, lt, ct, false);
        first.bands[0].keep_transform = i % 2 == 1;
        last.bands[0].keep_transform = true;
        packets.push_back(test::write_iv41_frame(first));
        packets.push_back(test::write_iv41_frame(iv41_random(rng, 2, lt, ct, false)));
        packets.push_back(test::write_iv41_frame(iv41_random(rng, 2, lt, ct, true)));
        packets.push_back(test::write_iv41_frame(iv41_random(rng, 4, lt, ct, true)));
        packets.push_back(test::write_iv41_frame(last));
    }
    // Tiles of 64 and of 32 samples, some of them empty in the inter pictures.
    for (const std::uint32_t tile_code : {1u, 0u}) {
        packets.push_back(test::write_iv41_frame(iv41_random(rng, 0, 0, 11, false, tile_code)));
        packets.push_back(test::write_iv41_frame(iv41_random(rng, 2, 0, 11, true, tile_code)));
        packets.push_back(test::write_iv41_frame(iv41_random(rng, 2, 0, 11, false, tile_code)));
    }
    expect_pictures_as_ffmpeg(packets, packets.size());
}

// Inter luma blocks through the one whole 8x8 inter table, with the picture's quantiser deltas,
// and chroma bands that take the luma deltas.
TEST(Indeo4AgainstFfmpeg, LumaQuantiserDeltasAndInheritedOnes) {
    std::mt19937 rng(4);
    std::vector<std::vector<std::uint8_t>> packets{test::write_iv41_frame(iv41_random(rng, 0, 0, 11, false))};
    for (int i = 0; i < 4; ++i) {
        Iv41Frame frame = iv41_random(rng, 2, i % 2 == 0 ? 0 : 4, 11, i >= 2);
        frame.quant_delta = true;
        frame.bands[0].matrix = 12;
        frame.bands[0].quant = 3 + static_cast<std::uint32_t>(i) * 7;
        fill_random_band(rng, frame.bands[0], {160, 120, 160, 128, 16, 160}, 2, false, true);
        frame.bands[1].inherit_quant = i % 2 == 1;
        packets.push_back(test::write_iv41_frame(frame));
    }
    expect_pictures_as_ffmpeg(packets, packets.size());
}

// Custom code books of the picture and of a band, other run/value maps and their corrections
// (the escape and end-of-block symbols moved to other symbols).
TEST(Indeo4AgainstFfmpeg, CustomCodeBooksAndCorrectedMaps) {
    std::mt19937 rng(8);
    std::vector<std::vector<std::uint8_t>> packets;
    for (int i = 0; i < 4; ++i) {
        Iv41Frame frame = iv41_random(rng, i == 0 ? 0 : 2, 0, 11, i == 3);
        frame.macroblock_rows = {1, 2, 3, 4, 5};
        frame.block_rows = i == 2 ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>{2, 3, 4, 5, 6};
        frame.bands[1].block_rows = {3, 3, 4, 5, 6};
        frame.bands[1].map_number = 3;
        frame.bands[2].map_number = 5;
        frame.bands[2].corrections = {{2, 40}, {33, 7}, {9, 10}};
        frame.bands[0].map_number = 1;
        frame.bands[0].corrections = {{0, 12}};
        packets.push_back(test::write_iv41_frame(frame));
    }
    expect_pictures_as_ffmpeg(packets, packets.size());
}

// Empty frames and an inter picture kept behind an intra one: the pictures each decoder gives.
TEST(Indeo4AgainstFfmpeg, EmptyFramesAndThePendingPicture) {
    std::mt19937 rng(41);
    const std::vector<std::uint8_t> intra = test::write_iv41_frame(iv41_random(rng, 0, 4, 11, false));
    const std::vector<std::uint8_t> inter = test::write_iv41_frame(iv41_random(rng, 2, 4, 11, true));
    const std::vector<std::vector<std::uint8_t>> packets = {
        intra, test::write_iv41_frame(iv41_random(rng, 2, 4, 11, false)), test::write_iv41_empty_frame(5),
        test::iv41_packet_with_second(test::write_iv41_frame(iv41_random(rng, 0, 0, 10, false)), "text", inter),
        test::write_iv41_empty_frame(6), test::write_iv41_frame(iv41_random(rng, 2, 0, 10, true))};
    expect_pictures_as_ffmpeg(packets, 5, false);
}

}  // namespace
}  // namespace zelk::film::indeo4
