/*
 * Checks how texts are put into a shared buffer and handed to a printer, and how captions, split
 * names, frame rates and numbers are worded. A recording printer keeps what the buffer held at
 * each draw, so copying, typeface and position are checked together. The lexicon tests run without
 * a published lexicon: added texts are still found, and other ids give an empty text and a single
 * report. Failures are followed to their end too, in what stays in the buffer and which draws no
 * longer happen.
 */
#include "screens/screen_texts.hpp"

#include <gtest/gtest.h>

#include <map>

#include "strings/number_or_dash.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

// One draw call as the printer received it, with the text copied out of the buffer.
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
        // The text has to be read now: the buffer is shared, and the next text put into it
        // replaces this one.
        drawn.push_back({*buffer.read_text(), typeface, fixed, x, y});
        return x + 10;
    }
};

TEST(ScreenTexts, PutAndDrawCopiesThenDrawsWithTheStyleTypeface) {
    Recorder printer;
    plain_buffer::SharedText buffer;
    using plain_buffer::TextStyle;
    ASSERT_TRUE(plain_buffer::put_styled_text(printer, buffer, TextStyle::B, 6, "first", 5, 6));
    // 255 characters are the longest text the buffer takes; the 256 below are refused before
    // anything is copied, which is why the buffer still holds these.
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
    // Family and style number choose the typeface together: style 2 is typeface 13 in C, 12 in G
    // and 16 in H.
    const std::vector<std::tuple<TextStyle, std::uint32_t, std::uint32_t>> table = {
        {TextStyle::A, 0, 2},  {TextStyle::C, 2, 13}, {TextStyle::D, 6, 12}, {TextStyle::E, 0, 15},
        {TextStyle::F, 4, 2},  {TextStyle::G, 2, 12}, {TextStyle::H, 2, 16}, {TextStyle::I, 7, 11},
    };
    for (const auto& [family, style, typeface] : table) EXPECT_EQ(plain_buffer::style_typeface(family, style), typeface);
}

// The owner comes before the context, which is built on its strings and must not outlive them.
struct Lexicon : ::testing::Test {
    test::ReportCatcher reports;
    strings::LanguageOwner owner;
    string_table::TextContext context{owner.strings};
    // A missing text is reported once and then remembered, so without this reset the report counts
    // would depend on which tests ran earlier.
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
    // An id that is neither an added text nor in a lexicon is no failure: the call succeeds and
    // replaces "Abc" with an empty caption.
    ASSERT_TRUE(plain_buffer::set_caption_text(context, 12, caption));  // no lexicon: empty, noted once
    EXPECT_EQ(*caption.read_text(), "");
    EXPECT_EQ(reports.lines().size(), 1u);

    // The text id sits in the upper 32 bits of the value. The name is brought to exactly eight
    // characters: "Abc" gains five spaces, and "Twelve chars" is cut after its c.
    EXPECT_EQ(*rank_split_time::split_name(context, owner, {true, std::uint64_t{0x2001} << 32}), "Abc     ");
    EXPECT_EQ(*rank_split_time::split_name(context, owner, {true, std::uint64_t{0x2002} << 32}), "Twelve c");
}

TEST_F(Lexicon, TheSavedGamesHeadsAndRowNumbersStopAtTheFirstFailure) {
    owner.strings.added_texts.write(std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x20CB, "fps"}}));
    Recorder printer;
    plain_buffer::SharedText buffer;
    // No lexicon: the three heads are empty (noted once), the numbers are drawn all the same.
    ASSERT_TRUE(plain_buffer::draw_saved_games_heads(context, printer, buffer));
    // The heads share one line at y 378; the row numbers go down from 403 in steps of 25, so the
    // fourth is at 403 + 3 * 25 = 478.
    struct Expected {
        const char* text;
        std::uint32_t typeface;
        std::int32_t x, y;
    } expected[] = {{"", 15, 143, 378}, {"", 15, 464, 378}, {"", 15, 625, 378}, {"1", 16, 143, 403},
                    {"2", 16, 143, 428}, {"3", 16, 143, 453},  {"4", 16, 143, 478}};
    ASSERT_EQ(printer.drawn.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(printer.drawn[i].text, expected[i].text) << i;
        EXPECT_EQ(printer.drawn[i].typeface, expected[i].typeface) << i;
        EXPECT_FALSE(printer.drawn[i].fixed) << i;
        EXPECT_EQ(printer.drawn[i].x, expected[i].x) << i;
        EXPECT_EQ(printer.drawn[i].y, expected[i].y) << i;
    }

    class Refusing : public plain_buffer::TextPrinter {
      public:
        int calls = 0;
        Result<std::int32_t> draw(plain_buffer::SharedText&, std::uint32_t, bool, std::int32_t, std::int32_t) override {
            // Fails on the second head, so a count that stays at 2 shows that neither the third
            // head nor a row number was tried.
            if (++calls == 2) return Error::bad_input("the row is full");
            return 0;
        }
    } refusing;
    EXPECT_EQ(plain_buffer::draw_saved_games_heads(context, refusing, buffer).error().text, "the row is full");
    EXPECT_EQ(refusing.calls, 2);

    // The owner's added text supplies the unit; without an owner the built-in wording is used.
    EXPECT_EQ(plain_buffer::fps_text(&owner, 60), "60 fps");
    EXPECT_EQ(plain_buffer::fps_text(nullptr, 0), "0 frames a second");
}

TEST(NumberTextOrDash, ValuesBelowZeroAreADash) {
    test::ReportCatcher reports;
    // Mode 0 ignores the width, 1 fills with zeros and 2 with spaces: 42 at width 3 is "42" or
    // "042". A dash is never padded. The lowest value is written as a subtraction because
    // 2147483648 does not fit an int.
    struct Case {
        std::int32_t value;
        std::uint32_t width, mode;
        const char* text;
    } cases[] = {{0, 3, 0, "0"},      {42, 3, 0, "42"},   {42, 3, 1, "042"},         {-1, 3, 1, "-"},
                 {-2147483647 - 1, 0, 0, "-"}, {7, 2, 2, " 7"}, {2147483647, 0, 0, "2147483647"}};
    for (const Case& c : cases) {
        PlainBuffer<16> buffer;
        // Old content longer than any result, so a number written without its closing zero would
        // show up with x's behind it.
        ASSERT_TRUE(buffer.write_at(0, "xxxxxxxxxxxxxxx", "test"));
        ASSERT_TRUE(strings::number_text_or_dash(buffer, c.value, c.width, c.mode)) << c.value;
        EXPECT_EQ(*buffer.read_text(), c.text) << c.value;
    }
    // Five digits cannot fit four bytes, and the call reports that instead of writing a shortened
    // number.
    PlainBuffer<4> small;
    EXPECT_EQ(strings::number_text_or_dash(small, 12345, 0, 0).error().text, "past the end of a buffer");
}

}  // namespace
}  // namespace zelk
