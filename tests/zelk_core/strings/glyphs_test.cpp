#include "zelk/core/strings/glyphs.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::text {
namespace {

// A held glyph table of `count` glyphs that all share one record (width byte 2 = width).
GlyphSource font(std::uint32_t count, std::vector<std::uint8_t> record) {
    std::vector<std::uint8_t> bytes(4 * count);
    const std::uint32_t at = 4 * count;
    for (std::uint32_t n = 0; n < count; ++n) std::memcpy(bytes.data() + 4 * n, &at, 4);
    bytes.insert(bytes.end(), record.begin(), record.end());
    GlyphSource source;
    source.held = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return source;
}

class Recorder : public GlyphSink {
  public:
    std::vector<std::array<std::int32_t, 7>> glyphs;
    std::uint32_t current_value() override { return 77; }
    Status glyph(const std::array<std::int32_t, 7>& record) override {
        glyphs.push_back(record);
        return ok();
    }
};

TEST(GlyphOf, ProfileRowsFollowTheRecord) {
    // Width 6, two blank rows, one row: a run of 3 pixels after 1 blank.
    const auto source = font(1, {0, 2, 6, 1, 3, 1, 9, 9, 9, 0});
    InkProfile profile{};
    auto gap = glyph_of(profile, source, 0);
    ASSERT_TRUE(gap);
    EXPECT_EQ(*gap, 0);
    EXPECT_EQ(profile[0], (std::array<std::uint8_t, 2>{0, 6}));
    EXPECT_EQ(profile[1], (std::array<std::uint8_t, 2>{0, 6}));
    EXPECT_EQ(profile[2], (std::array<std::uint8_t, 2>{2, 1}));
    EXPECT_EQ(profile[3], (std::array<std::uint8_t, 2>{3, 0}));
    EXPECT_EQ(profile[63], (std::array<std::uint8_t, 2>{3, 0}));

    const auto blank = font(1, {5, 2, 0, 1});
    InkProfile kept = profile;
    EXPECT_EQ(*glyph_of(profile, blank, 0), 0);
    EXPECT_EQ(profile, kept);

    // A glyph starting at row 250 of its cell: all 64 rows lie above it, however many rows it has.
    std::vector<std::uint8_t> low{0, 250, 4, 10};
    for (int r = 0; r < 10; ++r) low.insert(low.end(), {1, 0, 9, 0});
    InkProfile cleared{};
    EXPECT_EQ(*glyph_of(cleared, font(1, low), 0), 4);
    EXPECT_EQ(cleared[0], (std::array<std::uint8_t, 2>{0, 4}));
    EXPECT_EQ(cleared[63], (std::array<std::uint8_t, 2>{0, 4}));

    EXPECT_EQ(glyph_of(profile, source, 5).error().text, "a glyph past the glyph table");
    // Glyph 0x40000000's entry would be glyph 0's if n x 4 were counted in 32 bits.
    EXPECT_EQ(glyph_of(profile, source, 0x40000000).error().text, "a glyph past the glyph table");
    const auto cut = font(1, {0, 0, 6, 1, 3, 1, 9});
    EXPECT_EQ(glyph_of(profile, cut, 0).error().text, "a glyph record past the glyph table");
}

TEST(GlyphSources, KindsReadByPosition) {
    JadeFont jade;
    jade.word = 0x04030201;
    jade.record.write()->data()[20] = 0xEE;
    GlyphSource source{GlyphSource::Kind::Jade, 5118, nullptr, &jade, nullptr};
    EXPECT_EQ(plain_buffer::read_dword(source, 2), 0x04030201u);
    EXPECT_EQ(plain_buffer::read_byte_at(source, 5144 - 5118), 0xEE);
    EXPECT_FALSE(plain_buffer::read_byte_at(source, 5145 - 5118));
    source.base = 0xFFFFFFFF;
    EXPECT_FALSE(plain_buffer::read_byte_at(source, 1));
    std::array<std::uint32_t, 256> palette{};
    palette[1] = 0xAABBCCDD;
    GlyphSource colours{GlyphSource::Kind::Palette, 0, nullptr, nullptr, &palette};
    EXPECT_EQ(plain_buffer::read_byte_at(colours, 5), 0xCC);
    EXPECT_FALSE(plain_buffer::read_byte_at(colours, 1024));
    std::uint32_t cursor = 0;
    const auto held = font(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x34, 0x12});
    EXPECT_EQ(*plain_buffer::read_record_u16(held, 4), 0x1234);
    cursor = 4 + 3;
    EXPECT_EQ(*plain_buffer::read_field(held, cursor, 3), 0x0504u);
    EXPECT_EQ(cursor, 9u);
    cursor = 14;
    EXPECT_EQ(plain_buffer::read_field(held, cursor, 4).error().text, "a glyph record past its table");
}

struct Layout : ::testing::Test {
    PlainBuffer<64> text;
    Recorder sink;
    Typeface face{32, 127, 0, 0, 1, 20, 0, 2, 0, 0x4000, 0};
    GlyphSource source = font(300, {0, 0, 4, 0});  // every glyph 4 wide
    void set_text(std::string_view bytes) { ASSERT_TRUE(text.write_at(0, bytes, "test")); }
    Result<LaidOut> run(std::int32_t x = 100, std::int32_t y = 50) {
        return lay_out_game_text(face, Place::of(text), source, x, y, sink);
    }
};

TEST_F(Layout, TwoByteCodesAndTheSinkRecords) {
    set_text(std::string_view("A\x11\x04" "B\0", 5));
    auto done = run();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->position, 5u);
    EXPECT_FALSE(done->stopped);
    ASSERT_EQ(sink.glyphs.size(), 3u);
    EXPECT_EQ(sink.glyphs[0], (std::array<std::int32_t, 7>{1, 0, 33, 100, 50, 0x4000, 77}));
    EXPECT_EQ(sink.glyphs[1][2], 226);  // (256 + 4) / 2 + 96
    EXPECT_EQ(sink.glyphs[1][3], 105);
    EXPECT_EQ(sink.glyphs[2][3], 111);  // two-byte spacing 2
}

TEST_F(Layout, MeasuringTakesTheWidestLine) {
    face.alignment = 4;
    face.area_width = 5;
    face.spacing = 1;
    // Widths: two glyphs 4 + 1 + 4 = 9 (less the last spacing) and six glyphs 6 x 5 - 1 = 29.
    set_text(std::string_view("AB\nABCDEF\0", 10));
    auto done = run();
    ASSERT_TRUE(done);
    EXPECT_EQ(face.line_count, 2);
    EXPECT_EQ(face.area_width, 29);
    EXPECT_TRUE(sink.glyphs.empty());
}

TEST_F(Layout, AlignmentPlacesTheLine) {
    face.spacing = 1;
    face.area_width = 31;
    set_text(std::string_view("AB\0", 3));  // width 9
    face.alignment = 3;
    ASSERT_TRUE(run());
    EXPECT_EQ(sink.glyphs[0][3], 111);  // 100 + (31 - 9) / 2
    sink.glyphs.clear();
    face.alignment = 2;
    ASSERT_TRUE(run());
    EXPECT_EQ(sink.glyphs[0][3], 122);
    sink.glyphs.clear();
    face.flags = 2;
    face.area_width = 6;
    auto stopped = run();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->stopped);
    EXPECT_EQ(stopped->position, 0u);
    EXPECT_TRUE(sink.glyphs.empty());
}

TEST_F(Layout, LinesStepAndATextWithoutItsEndFails) {
    set_text(std::string_view("A\nB\x0F\x05" "C\0", 7));
    ASSERT_TRUE(run());
    ASSERT_EQ(sink.glyphs.size(), 3u);
    EXPECT_EQ(sink.glyphs[1][4], 70);
    EXPECT_EQ(sink.glyphs[2][4], 75);
    EXPECT_EQ(sink.glyphs[1][3], 100);
    set_text(std::string(64, 'A'));
    auto failed = run();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().text, read_past_text);
}

}  // namespace
}  // namespace zelk::text

namespace zelk::text {
namespace {

// A glyph record offset near the top of 32 bits must not wrap round onto the table's first bytes.
TEST(GlyphReads, RecordOffsetsNearTheTopOf32BitsReadNothing) {
    GlyphSource source;
    source.held = std::make_shared<const std::vector<std::uint8_t>>(
        std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 9, 9, 9, 9, 9, 9, 9, 9});

    // Glyph 0's record at 0xFFFFFFFF: its width byte would be byte 1 of the table.
    PlainBuffer<64> text;
    ASSERT_TRUE(text.write_at(0, std::string_view(" \0", 2), "test"));
    Typeface face{32, 127, 0, 0, 1, 20, 0, 2, 0, 0, 0};
    Recorder sink;
    const auto laid = lay_out_game_text(face, Place::of(text), source, 0, 0, sink);
    ASSERT_FALSE(laid);
    EXPECT_EQ(laid.error().text, read_past_text);

    InkProfile profile{};
    EXPECT_EQ(glyph_of(profile, source, 0).error().text, "a glyph record past the glyph table");
    EXPECT_EQ(profile, InkProfile{});  // nothing was read, so nothing changed
    EXPECT_EQ(plain_buffer::read_record_u16(source, 0xFFFFFFF8).error().text, "a glyph record past its table");
}

}  // namespace
}  // namespace zelk::text
