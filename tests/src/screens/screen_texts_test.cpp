#include "screens/screen_texts.hpp"

#include <gtest/gtest.h>

#include <map>

#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

struct Drawn {
    std::string text;
    std::uint32_t typeface;
    bool fixed;
    std::int32_t x, y;
};

class Recorder : public plain_buffer::TextPrinter {
  public:
    std::vector<Drawn> drawn;
    Result<std::int32_t> draw(plain_buffer::SharedText& buffer, std::uint32_t typeface, bool fixed, std::int32_t x,
                              std::int32_t y) override {
        drawn.push_back({*buffer.read_text(), typeface, fixed, x, y});
        return x + 10;
    }
};

TEST(ScreenTexts, PutAndDrawCopiesThenDrawsWithTheStyleTypeface) {
    Recorder printer;
    plain_buffer::SharedText buffer;
    using plain_buffer::TextStyle;
    ASSERT_TRUE(plain_buffer::put_styled_text(printer, buffer, TextStyle::B, 6, "first", 5, 6));
    ASSERT_TRUE(plain_buffer::put_styled_text(printer, buffer, TextStyle::I, 9, std::string(255, 'w'), 1, 2));
    ASSERT_EQ(printer.drawn.size(), 2u);
    EXPECT_EQ(printer.drawn[0].text, "first");
    EXPECT_EQ(printer.drawn[0].typeface, 48u);
    EXPECT_EQ(printer.drawn[1].typeface, 14u);
    EXPECT_TRUE(printer.drawn[1].fixed);
    auto refused = plain_buffer::put_styled_text(printer, buffer, TextStyle::A, 1, std::string(256, 'x'), 0, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a text past its buffer");
    EXPECT_EQ(buffer.read_text()->size(), 255u);  // the previous text stays
    const std::vector<std::tuple<TextStyle, std::uint32_t, std::uint32_t>> table = {
        {TextStyle::A, 0, 2},  {TextStyle::C, 2, 13}, {TextStyle::D, 6, 12}, {TextStyle::E, 0, 15},
        {TextStyle::F, 4, 2},  {TextStyle::G, 2, 12}, {TextStyle::H, 2, 16}, {TextStyle::I, 7, 11},
    };
    for (const auto& [family, style, typeface] : table) EXPECT_EQ(plain_buffer::style_typeface(family, style), typeface);
}

struct Lexicon : ::testing::Test {
    test::ReportCatcher reports;
    strings::LanguageOwner owner;
    string_table::TextContext context{owner.strings};
    void SetUp() override { string_table::reset_failure_log_for_tests(); }
};

TEST_F(Lexicon, CaptionsAndSplitNames) {
    auto texts = std::make_shared<strings::AddedTexts>(
        strings::AddedTexts{{0x2001, "Abc"}, {0x2002, "Twelve chars"}, {0x2003, std::string(256, 'c')}});
    owner.strings.added_texts.write(texts);
    plain_buffer::SharedText caption;
    ASSERT_TRUE(plain_buffer::set_caption_text(context, 0x2001, caption));
    EXPECT_EQ(*caption.read_text(), "Abc");
    EXPECT_EQ(plain_buffer::set_caption_text(context, 0x2003, caption).error().text, "a text longer than its place");
    ASSERT_TRUE(plain_buffer::set_caption_text(context, 12, caption));  // no lexicon: empty, noted once
    EXPECT_EQ(*caption.read_text(), "");
    EXPECT_EQ(reports.lines().size(), 1u);

    EXPECT_EQ(*rank_split_time::split_name(context, owner, {true, std::uint64_t{0x2001} << 32}), "Abc     ");
    EXPECT_EQ(*rank_split_time::split_name(context, owner, {true, std::uint64_t{0x2002} << 32}), "Twelve c");
}

class Tables : public stages_store::StageTables {
  public:
    std::uint32_t stage_word(std::uint32_t word) override { return word; }
    std::uint32_t table_word(std::uint32_t kind, std::uint32_t row) override { return kind * 10000 + row; }
};

TEST(TrackEntry, RowsWalkTheElevenTables) {
    Tables tables;
    EXPECT_EQ(*stages_store::track_entry_field(35, tables), 35u * 16 + 3463);
    EXPECT_EQ(*stages_store::track_entry_field(36, tables), 30002u);  // row 579: kind 3, row 2
    auto past = stages_store::track_entry_field(500, tables);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "a track entry's field past the stage tables");
}

}  // namespace
}  // namespace zelk
