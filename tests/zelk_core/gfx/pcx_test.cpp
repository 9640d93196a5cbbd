#include "zelk/core/gfx/pcx.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "zelk/core/gfx/pixels.hpp"
#include "zelk/demo/files/pictures.hpp"

namespace zelk::gfx {
namespace {

using test::Bytes;

PcxHeader header_of(const Bytes& file) {
    PcxHeader header{};
    std::memcpy(header.data(), file.data(), std::min(file.size(), header.size()));
    return header;
}

TEST(PcxHeader, SizesWrapInSixteenBits) {
    PcxHeader header{};
    header[4] = 0;  // Xmin 0
    header[8] = 0xFF;
    header[9] = 0xFF;  // Xmax 65535: width wraps to 0
    header[6] = 10;    // Ymin 10, Ymax 0: height 65527
    header[65] = 3;
    header[66] = 0x82;
    header[67] = 0x02;
    const auto fields = pcx_header_fields(header);
    EXPECT_EQ(fields.width, 0u);
    EXPECT_EQ(fields.height, 65527u);
    EXPECT_EQ(fields.planes, 3u);
    EXPECT_EQ(fields.line_length, 642u);
}

TEST(PcxGeometry, CutsToRoomAndPitchCodes) {
    struct Case {
        std::uint32_t header_w, header_h, kind, room_w, room_h;
        std::int32_t code;
        PictureDescription want;
    };
    const Case cases[] = {
        {1024, 768, kind_32bit, 800, 600, -3, {800, 600, 32, 3200, 1, 0}},
        {320, 200, kind_32bit, 800, 600, -1, {320, 200, 32, 3200, 1, 3200 - 1280}},
        {320, 200, kind_8bit, 800, 600, -1, {320, 200, 8, 800, 1, 480}},
        {320, 200, kind_32bit, 640, 100, -2, {320, 100, 32, 2560, 1, 1280}},
        {320, 200, kind_8bit, 900, 700, 1000, {320, 200, 8, 1000, 1, 680}},
        {320, 200, kind_32bit, 900, 700, 100, {320, 200, 32, 100, 1, static_cast<std::uint32_t>(100 - 1280)}},
    };
    for (const auto& c : cases) {
        PcxHeaderFields fields{c.header_w, c.header_h, 1, c.header_w};
        const auto got = pcx_geometry(fields, {c.kind, c.room_w, c.room_h, c.code, 1});
        EXPECT_EQ(got, c.want) << c.header_w << "x" << c.header_h << " code " << c.code;
    }
}

TEST(PcxPalette, ColoursAreRgbWords) {
    RawPalette raw{};
    raw[0] = 0x12, raw[1] = 0x34, raw[2] = 0x56;
    raw[765] = 0xFF, raw[766] = 0, raw[767] = 0x01;
    const auto colours = palette_colours(raw);
    EXPECT_EQ(colours[0], 0x123456u);
    EXPECT_EQ(colours[255], 0xFF0001u);
}

// Decodes 8-bit data into a vector of the values put, with '|' for row ends.
std::vector<int> decode8(const Bytes& data, std::uint32_t width, std::uint32_t height, std::uint32_t line) {
    std::vector<int> out;
    std::size_t at = 0;
    decode_pcx_8bit(
        width, height, line, [&] { return at < data.size() ? data[at++] : -1; },
        [&](std::uint8_t v) { out.push_back(v); }, [&] { out.push_back(-1); });
    return out;
}

TEST(PcxRuns8, RunsCrossRowsAndDataEndsInZero) {
    // A run of 3 fives spans rows of 2; then a single 7; then the data ends.
    EXPECT_EQ(decode8({0xC3, 5, 7}, 2, 3, 2), (std::vector<int>{5, 5, -1, 5, 7, -1, 0, 0, -1}));
    // Bytes per line above the width: the extra column is decoded and dropped.
    EXPECT_EQ(decode8({1, 2, 3, 4, 5, 6}, 2, 2, 3), (std::vector<int>{1, 2, -1, 4, 5, -1}));
    // A count byte then no value byte: index 0 for the run.
    EXPECT_EQ(decode8({9, 0xC2}, 3, 1, 3), (std::vector<int>{9, 0, 0, -1}));
    // Bytes per line of 0 still decodes one column a row.
    EXPECT_EQ(decode8({3, 4}, 1, 2, 0), (std::vector<int>{3, -1, 4, -1}));
}

TEST(PcxRuns8, CountByteOfC0FillsTheRestOfThePicture) {
    EXPECT_EQ(decode8({1, 0xC0, 5, 9, 9, 9}, 3, 2, 3), (std::vector<int>{1, 5, 5, -1, 5, 5, 5, -1}));
}

// Decodes 8-bit data through the given put, a row's end pushed into `out` as -1; gives the next()
// calls, the one that met the end included.
template <typename Put>
int decode8_through(const Bytes& data, std::uint32_t width, std::uint32_t height, std::uint32_t line, Put put,
                    std::vector<int>& out) {
    std::size_t at = 0;
    int calls = 0;
    decode_pcx_8bit(
        width, height, line,
        [&] {
            ++calls;
            return at < data.size() ? data[at++] : -1;
        },
        put, [&] { out.push_back(-1); });
    return calls;
}

// A short file whose header claims long lines once cost a read per claimed byte after its end.
// The decoder asks for no byte after the end and what it puts stays as before.
TEST(PcxRuns8, AsksNothingAfterTheEndAndLongLinesPutTheSame) {
    struct Case {
        Bytes data;
        std::uint32_t width, height, line;
        std::vector<int> out;
        int calls;  // next() calls, the one that met the end included
    };
    const Case cases[] = {
        {{0xC3, 5}, 1, 3, 60000, {5, -1, 0, -1, 0, -1}, 3},
        {{0xC5, 9, 4}, 2, 3, 3, {9, 9, -1, 9, 9, -1, 0, 0, -1}, 4},
        {{0xC5}, 1, 2, 60000, {0, -1, 0, -1}, 2},
        {{}, 2, 600, 65535, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<int> out;
        const int calls = decode8_through(c.data, c.width, c.height, c.line, [&](std::uint8_t v) { out.push_back(v); }, out);
        EXPECT_EQ(calls, c.calls);
        if (!c.out.empty()) {
            EXPECT_EQ(out, c.out);
        }
        if (c.out.empty()) {
            EXPECT_EQ(out.size(), std::size_t{c.height} * (c.width + 1));
        }
    }
}

// A put that takes a run at once is given what a pixel's put is given, one call per run's part of
// a row, and the input is read the same: over the cases above (runs across rows, past the width,
// a 0xC0 count, the input's end, long lines) and inputs of mixed runs and literals.
TEST(PcxRuns8, APutOfRunsTakesWhatAPixelPutTakes) {
    struct Case {
        Bytes data;
        std::uint32_t width, height, line;
    };
    std::vector<Case> cases{{{0xC3, 5, 7}, 2, 3, 2},       {{1, 2, 3, 4, 5, 6}, 2, 2, 3},    {{9, 0xC2}, 3, 1, 3},
                            {{3, 4}, 1, 2, 0},             {{1, 0xC0, 5, 9, 9, 9}, 3, 2, 3}, {{0xC3, 5}, 1, 3, 60000},
                            {{0xC5, 9, 4}, 2, 3, 3},       {{0xC5}, 1, 2, 60000},           {{}, 2, 600, 65535},
                            {{0xFF, 1, 0xFF, 2}, 100, 2, 101}};
    std::uint32_t seed = 12345;
    const auto random = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int k = 0; k < 40; ++k) {
        Case c{{}, 1 + random() % 40, 1 + random() % 6, 0};
        c.line = c.width + random() % 4;
        for (std::uint32_t n = random() % 120; n > 0; --n) {
            const std::uint32_t r = random() % 4;
            c.data.push_back(static_cast<std::uint8_t>(r == 0 ? 0xC0 + random() % 64 : random() % 256));
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " line " << c.line << ", "
                                          << c.data.size() << " bytes");
        const auto decode = [&c](auto put, std::vector<int>& out) {
            return decode8_through(c.data, c.width, c.height, c.line, put, out);
        };
        std::vector<int> pixels, runs;
        const int pixel_calls = decode([&](std::uint8_t v) { pixels.push_back(v); }, pixels);
        std::size_t empty_runs = 0;
        const int run_calls = decode(
            [&](std::uint8_t v, std::uint32_t n) {
                empty_runs += n == 0;
                runs.insert(runs.end(), n, v);
            },
            runs);
        EXPECT_EQ(runs, pixels);
        EXPECT_EQ(run_calls, pixel_calls);
        EXPECT_EQ(empty_runs, 0u);
    }
}

struct Decoded24 {
    Result<Pcx24Outcome> outcome;
    Bytes buffer;
};

Decoded24 decode24(const Bytes& data, Pcx24Layout layout, std::size_t buffer_size, std::uint8_t fill = 0xEE) {
    Bytes buffer(buffer_size, fill);
    auto outcome = pcx(data, layout, buffer);
    return {std::move(outcome), std::move(buffer)};
}

TEST(Pcx24, DecodesPlanesIntoBgrWords) {
    // 2 x 1: red 10 20, green 30 40, blue 50 60.
    const Bytes data = {10, 20, 30, 40, 50, 60};
    const auto got = decode24(data, {2, 2, 1, 8}, 8);
    ASSERT_TRUE(got.outcome.ok());
    EXPECT_EQ(*got.outcome, Pcx24Outcome::Decoded);
    EXPECT_EQ(got.buffer, (Bytes{50, 30, 10, 0, 60, 40, 20, 0}));
}

TEST(Pcx24, C0CountsOnceAndRunsResetTheirValueEachRow) {
    // 0xC0 0x05 writes 5 once (red of pixel 0); then red 6, green 7 7, blue 0xC3 8 runs three:
    // two blues of row 0 and one red of row 1, which comes out 0.
    const Bytes data = {0xC0, 5, 6, 7, 7, 0xC3, 8, 1, 2, 2, 3, 3};
    const auto got = decode24(data, {2, 2, 2, 8}, 16);
    ASSERT_TRUE(got.outcome.ok());
    EXPECT_EQ(got.buffer, (Bytes{8, 7, 5, 0, 8, 7, 6, 0, 3, 2, 0, 0, 3, 2, 1, 0}));
}

TEST(Pcx24, PixelsPastTheLineLengthGetOnlyTheirTopByte) {
    // Width 3, bytes per line 2: pixel 2 has only byte 3 set to 0.
    const Bytes data = {1, 2, 3, 4, 5, 6};
    const auto got = decode24(data, {2, 3, 1, 12}, 12);
    ASSERT_TRUE(got.outcome.ok());
    EXPECT_EQ(got.buffer, (Bytes{5, 3, 1, 0, 6, 4, 2, 0, 0xEE, 0xEE, 0xEE, 0}));
}

TEST(Pcx24, NothingForNoRowsOrColumns) {
    for (Pcx24Layout layout : {Pcx24Layout{2, 0, 1, 8}, Pcx24Layout{2, 2, 0, 8}}) {
        const auto got = decode24({1, 2, 3}, layout, 8);
        ASSERT_TRUE(got.outcome.ok());
        EXPECT_EQ(*got.outcome, Pcx24Outcome::Nothing);
        EXPECT_EQ(got.buffer, Bytes(8, 0xEE));
    }
}

TEST(Pcx24, BytesPastTheBufferAreDroppedAndRefused) {
    // Two rows of 2 pixels at pitch 8 into 12 bytes: row 1's second pixel does not fit.
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const auto got = decode24(data, {2, 2, 2, 8}, 12);
    ASSERT_FALSE(got.outcome.ok());
    EXPECT_EQ(got.outcome.error().text, "a decoded pixel past the picture buffer");
    EXPECT_EQ(got.buffer, (Bytes{5, 3, 1, 0, 6, 4, 2, 0, 0xEE, 0xEE, 7, 0xEE}));
    // A pitch so large that every row but the first lies far outside: no wrap, no write.
    const auto far = decode24(data, {2, 2, 2, 0xFFFFFFF0u}, 8);
    EXPECT_FALSE(far.outcome.ok());
}

TEST(Pcx24, LinesLongerThanTheDataDecodeAsTheFormatSays) {
    // A run left over at the end of the data carries into the next plane; the rest is zero.
    struct Case {
        std::uint32_t line;
        Bytes buffer;
    };
    for (const Case& c : {Case{2, Bytes{0, 9, 9, 0, 0, 0, 0, 0}}, Case{60000, Bytes{0, 0, 9, 0, 0, 0, 0, 0}},
                          Case{0xFFFF, Bytes{0, 0, 9, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.line);
        const auto got = decode24({0xC3, 9}, {c.line, 1, 2, 4}, 8);
        ASSERT_TRUE(got.outcome.ok());
        EXPECT_EQ(got.buffer, c.buffer);
    }
}

TEST(PcxBuilder, RoundTripsThroughTheDecoders) {
    const Bytes file = test::pcx_24bit(3, 1, {{Bytes{200, 200, 1}, Bytes{0xC5, 0xC5, 0xC5}, Bytes{0, 0, 0}}});
    EXPECT_EQ(pcx_header_fields(header_of(file)).planes, 3u);
    const auto got = decode24(Bytes(file.begin() + 128, file.end()), {3, 3, 1, 12}, 12);
    ASSERT_TRUE(got.outcome.ok());
    EXPECT_EQ(got.buffer, (Bytes{0, 0xC5, 200, 0, 0, 0xC5, 200, 0, 0, 0xC5, 1, 0}));
}

TEST(Pixels, ExpandInPlaceFromTheEnd) {
    Bytes rgb = {1, 2, 3, 4, 5, 6, 0, 0};
    expand_rgb_bytes(rgb, 2);
    EXPECT_EQ(rgb, (Bytes{3, 2, 1, 0, 6, 5, 4, 0}));
    PaletteColours palette{};
    palette[1] = 0x00AABBCC;
    palette[2] = 0x00112233;
    Bytes indices = {2, 1, 0, 0, 0, 0, 0, 0};
    expand_palette_bytes(indices, 2, palette);
    EXPECT_EQ(indices, (Bytes{0x33, 0x22, 0x11, 0, 0xCC, 0xBB, 0xAA, 0}));
}

}  // namespace
}  // namespace zelk::gfx
