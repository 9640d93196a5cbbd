// The run switches' value syntaxes, each a table of texts taken and texts refused.
#include <gtest/gtest.h>

#include "system/command_line/switch_values.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::switches {
namespace {

TEST(SwitchValues, CountsAreDigitsWithOneOptionalPlus) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // 4294967295 is the largest 32-bit number; one more is refused and does not wrap to 0. The
    // twenty nines would overflow 64 bits as well. White space is not trimmed here, unlike in the
    // other syntaxes below.
    const Case cases[] = {{"0", 0u},         {"+60", 60u},      {"4294967295", 4294967295u},
                          {"4294967296", {}}, {"", {}},          {"+", {}},
                          {"-1", {}},         {"++1", {}},       {" 1", {}},
                          {"1 ", {}},         {"0x10", {}},      {"99999999999999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_count(c.text), c.value) << c.text;
}

TEST(SwitchValues, SizesNeedTwoSidesOf160To16384) {
    struct Case {
        const char* text;
        std::optional<Size> size;
    };
    // Both bounds are inside the range: 160 and 16384 are taken, 159 and 16385 are not. The x may
    // be a capital, and spaces around each side are dropped.
    const Case cases[] = {{"1280x720", Size{1280, 720}},   {"1280X720", Size{1280, 720}},
                          {" 640 x 480 ", Size{640, 480}}, {"160x16384", Size{160, 16384}},
                          {"159x200", {}},                 {"200x16385", {}},
                          {"1280*720", {}},                {"100x100", {}},
                          {"1280x", {}},                   {"x720", {}},
                          {"1280x720x5", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_size(c.text), c.size) << c.text;
}

TEST(SwitchValues, SecondsBecomeRoundedHundredthsBelow600) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> hundredths;
    };
    // The limit is applied to the seconds before rounding, so 599.999 passes and becomes 60000,
    // the hundredths of the refused 600. 0.005 is half a hundredth and rounds up to 1. The words
    // nan and inf and hexadecimal are refused, though the C library's number reader takes them.
    const Case cases[] = {{"12.5", 1250u},  {"0.005", 1u},   {"599.999", 60000u}, {"90", 9000u},
                          {" 1e1 ", 1000u}, {"-0", 0u},      {".5", 50u},         {"5.", 500u},
                          {"600", {}},      {"-1", {}},      {"nan", {}},         {"inf", {}},
                          {"abc", {}},      {"0x10", {}},    {"", {}},            {"1e", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_seconds(c.text), c.hundredths) << c.text;
}

TEST(SwitchValues, HudBitsAreTwoCountsAroundTheFirstComma) {
    struct Case {
        const char* text;
        std::optional<HudBits> bits;
    };
    // In "1,2,3" the part after the first comma is "2,3", which is not a count.
    const Case cases[] = {{"31,0", HudBits{31, 0}},   {"+7, 8", HudBits{7, 8}}, {"31", {}},
                          {"-1,0", {}},               {"1,2,3", {}},            {",", {}},
                          {"4294967295,1", HudBits{4294967295u, 1}}};
    for (const Case& c : cases) EXPECT_EQ(parse_hud_bits(c.text), c.bits) << c.text;
}

TEST(SwitchValues, PointerKindsAndTheirMessage) {
    EXPECT_EQ(parse_pointer("mouse"), pointer_mouse);
    EXPECT_EQ(parse_pointer(" Touch "), pointer_touch);
    // An unknown word and an empty text give the same pointer_none.
    EXPECT_EQ(parse_pointer("finger"), pointer_none);
    EXPECT_EQ(parse_pointer(""), pointer_none);
    EXPECT_EQ(pointer_message("finger"), "--pointer finger: mouse or touch is wanted");
}

TEST(TextTrim, TrimsUnicodeWhiteSpaceAndKeepsOtherBytes) {
    EXPECT_EQ(text::trim(" \t a b \r\n"), "a b");
    // These spaces take two or three bytes each in UTF-8, so trimming has to go by whole
    // characters.
    EXPECT_EQ(text::trim("\u00a0\u3000x\u2028"), "x");
    EXPECT_EQ(text::trim("\xe9 "), "\xe9");  // a lone Windows-1252 byte is not white space
    EXPECT_EQ(text::trim("   "), "");
    EXPECT_TRUE(text::is_utf8("caf\u00e9"));
    EXPECT_FALSE(text::is_utf8("caf\xe9"));
    // Both of these have well-shaped lead and following bytes, so a check of the shape alone would
    // take them: C0 80 spells U+0000 in two bytes, and ED A0 80 spells U+D800.
    EXPECT_FALSE(text::is_utf8("\xc0\x80"));      // overlong
    EXPECT_FALSE(text::is_utf8("\xed\xa0\x80"));  // a surrogate
}

}  // namespace
}  // namespace zelk::switches
