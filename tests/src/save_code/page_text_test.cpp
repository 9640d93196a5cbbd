// The save-code pages' text helpers on a screen of the test's own: fitting a label, centring,
// wrapping into a rectangle, characters outside Windows-1252, placeholders and runs of a text.
#include "save_code/page_text.hpp"

#include <gtest/gtest.h>

#include "page_fixture.hpp"
#include "zelk/base/text/trim.hpp"

namespace zelk::save_code {
namespace {

class PageText : public PageScreen {
protected:
    void SetUp() override {
        PageScreen::SetUp();
        screen(200, 100);
    }
};

TEST_F(PageText, FitTextCutsAtWholeCharactersBeforeThreeDots) {
    // The test typeface gives every character one width.
    const std::int32_t whole = page_text_width(*owner, "CAMERAS");
    const std::int32_t dots = page_text_width(*owner, "...");
    ASSERT_GT(whole, page_text_width(*owner, "CAM..."));
    EXPECT_EQ(fit_text(*owner, "CAMERAS", whole), "CAMERAS");
    EXPECT_EQ(fit_text(*owner, "CAMERAS", page_text_width(*owner, "CAM...")), "CAM...");
    EXPECT_EQ(fit_text(*owner, "CAMERAS", page_text_width(*owner, "CAM...") - 1), "CA...");
    EXPECT_EQ(fit_text(*owner, "CAMERAS", dots), "...");
    EXPECT_EQ(fit_text(*owner, "CAMERAS", dots - 1), "");
    // A character of several bytes is kept or cut whole.
    const std::string accented = "TR\xC3\x89S \xE6\xBC\xA2 BIEN";  // É and a CJK letter
    for (std::int32_t w = 0; w <= page_text_width(*owner, accented); ++w)
        EXPECT_TRUE(text::is_utf8(fit_text(*owner, accented, w))) << w;
}

TEST_F(PageText, ACentredTextAsWideAsItsWidthStartsAtX0) {
    const std::int32_t w = page_text_width(*owner, "BACK");
    draw_centred_text(*owner, "BACK", 20, w, 40);
    const std::vector<std::uint8_t> centred = screen_bytes();
    screen(200, 100);
    draw_line_text(*owner, "BACK", 20, 40);
    EXPECT_EQ(screen_bytes(), centred);
}

TEST_F(PageText, WrappedTextDrawsAsManyLinesAsThirtyPixelsAllow) {
    const std::vector<std::uint8_t> blank = screen_bytes();
    draw_wrapped_text(*owner, "ONE TWO THREE", 0, 0, 20, 29);
    EXPECT_EQ(screen_bytes(), blank);
    draw_wrapped_text(*owner, "ONE TWO THREE", 0, 0, 20, 30);
    EXPECT_NE(screen_bytes(), blank);
}

TEST_F(PageText, ACharacterOutsideTheCodePageIsAQuestionMark) {
    EXPECT_EQ(page_text_width(*owner, "\xE6\xBC\xA2"), page_text_width(*owner, "?"));
    EXPECT_EQ(glyph_width(*owner, U'\u6F22'), glyph_width(*owner, U'?'));
    draw_line_text(*owner, "A\xE6\xBC\xA2", 10, 30);
    const std::vector<std::uint8_t> cjk = screen_bytes();
    screen(200, 100);
    draw_line_text(*owner, "A?", 10, 30);
    EXPECT_EQ(screen_bytes(), cjk);
}

TEST(PageTextValues, PlaceholdersAndRuns) {
    EXPECT_EQ(fill_first_placeholder(fill_first_placeholder("{} / {}", "2"), "5"), "2 / 5");
    EXPECT_EQ(fill_first_placeholder("no place", "2"), "no place");
    EXPECT_EQ(text_line("ABCDEFG", 3, 0), "ABC");
    EXPECT_EQ(text_line("ABCDEFG", 3, 2), "G");
    EXPECT_EQ(text_line("ABCDEFG", 3, 3), "");
    EXPECT_EQ(text_line("A\xC3\x89Z", 2, 0), "");  // a run that cuts a character
    EXPECT_EQ(page_text(nullptr, text_id::no_camera), "No camera was found.");
}

}  // namespace
}  // namespace zelk::save_code
