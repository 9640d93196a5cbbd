#include "zelk/core/gfx/wrap_text.hpp"

#include <gtest/gtest.h>

namespace zelk::gfx {
namespace {

using Lines = std::vector<std::string>;

// Ten pixels a byte, so a two-byte character is twenty wide.
int by_bytes(std::string_view text) {
    return static_cast<int>(10 * text.size());
}

TEST(WrapText, ParagraphsWordsAndCuts) {
    struct Case {
        std::string text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"", 100, {""}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"a\n", 100, {"a", ""}},
        {"a  b", 100, {"a b"}},
        {" \t a\r\x0B\x0C"
         "b ",
         100,
         {"a b"}},
        {"a\xC2\xA0"
         "b\xE3\x80\x80"
         "c\xE2\x80\xAF"
         "d",
         100,
         {"a b c d"}},  // 0xA0, 0x3000, 0x202F
        {"a\xE2\x80\x8A"
         "b\xE2\x80\xA8"
         "c\xC2\x85"
         "d",
         100,
         {"a b c d"}},                             // 0x200A, 0x2028, 0x85
        {"aa bb cc", 50, {"aa bb", "cc"}},         // a word that fits but not after the line
        {"aaaa bb", 30, {"aaa", "a", "bb"}},       // the rest of a cut word starts the next line
        {"abcdefghi", 30, {"abc", "def", "ghi"}},  // 3 x the width: each line the longest prefix
        {"ab abcdefg", 30, {"ab", "abc", "def", "g"}},
        {"abc", 5, {"a", "b", "c"}},  // even one character too wide: one a line
        {"x \xC3\xA9\xC3\xA9\xC3\xA9", 40, {"x", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},  // cut by characters
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_text(c.text, c.width, by_bytes), c.lines) << c.text;
}

TEST(WrapText, ALinesLastWordIsNeverFollowedByABlank) {
    for (const auto& line : wrap_text("one two three four five six", 90, by_bytes)) {
        ASSERT_FALSE(line.empty());
        EXPECT_NE(line.back(), ' ');
        EXPECT_LE(by_bytes(line), 90);
    }
}

TEST(WrapText, AMeasureThatFindsEverythingTooWideStillEnds) {
    const auto lines = wrap_text("abc de", 0, [](std::string_view t) { return t.empty() ? 0 : 1; });
    EXPECT_EQ(lines, (Lines{"a", "b", "c", "d", "e"}));
}

}  // namespace
}  // namespace zelk::gfx
