/*
 * Checks how a key is found in the settings text and how the value after it is read. find_key
 * gives the offset where the value begins, nullopt when there is no such value, and an error when
 * the text itself is malformed; field_value reads the text at an offset and read_number turns a
 * text into a number.
 */
#include "settings/settings_text.hpp"

#include "settings/text_readers.hpp"

#include <gtest/gtest.h>

#include "zelk/core/strings/code_page.hpp"

namespace zelk::settings {
namespace {

// The readers refuse a text without a closing NUL, and a std::string made from a literal drops the
// literal's own.
std::string with_nul(std::string s) {
    return s + '\0';
}

// In the second case two blanks, five letters, a blank, "=" and a blank put the value at 10. The
// third shows that a longer word does not match and that a blank can stand in for "=".
TEST(FindKey, FirstWordOfALineWithoutRegardToCase) {
    struct Case {
        std::string text;
        std::optional<std::size_t> at;
    } cases[] = {
        {with_nul("cdrom=/x\r\n"), 6},
        {with_nul("  CDROM = /x\n"), 10},
        {with_nul("cdromx=1\ncdrom 5\n"), 15},
        {with_nul("; cdrom=1\n"), std::nullopt},
        {with_nul("cdrom=\n"), 6},  // an empty value sits at the line end
        {with_nul("cdrom=  "), std::nullopt},
        {with_nul(""), std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = find_key(c.text, "cdrom");
        ASSERT_TRUE(got.ok()) << c.text;
        EXPECT_EQ(*got, c.at) << c.text;
    }
    EXPECT_EQ(find_key(with_nul("x\ncdrom"), "cdrom").error().text, "the settings text ends with the key");
    EXPECT_EQ(find_key("cdrom=1", "other").error().text, "a settings text without its NUL");
}

TEST(FindKey, TheSettingsOwnCaseTableHoldsWhateverLanguageIsLoaded) {
    // A language whose letter pairs map 'I' elsewhere (as a dotless i would) changes the process's
    // lower-case table, not the settings' keys.
    strings::set_lower_byte('I', 0xFD);
    const auto got = find_key(with_nul("LOGFILE = 1\n"), "logfile");
    const auto capital = find_key(with_nul("\xC9T\xC9=2\n"), "\xE9t\xE9");
    // The table belongs to the whole process, so it is reset before the first ASSERT can leave the
    // test.
    strings::reset_lower_table();
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(*got, 10u);
    ASSERT_TRUE(capital.ok());
    EXPECT_EQ(*capital, 4u);
}

TEST(ReadValueAndNumber, Forms) {
    const std::string text = with_nul("a=\"q v\"\tb=plain\tvalue\r\n");
    const auto bytes = [](std::string_view t) {
        return std::span(reinterpret_cast<const std::uint8_t*>(t.data()), t.size());
    };
    // Offset 2 is the opening quote: the quotes are dropped and the blank between them kept. At 10
    // the unquoted value stops at the tab.
    EXPECT_EQ(field_value(bytes(text), 2).value(), "q v");
    EXPECT_EQ(field_value(bytes(text), 10).value(), "plain");
    EXPECT_EQ(field_value(bytes("abc"), 0).error().text, "a settings text without its NUL");
    struct Case {
        const char* text;
        std::int32_t value;
    } numbers[] = {{"$2", 2}, {"0x7f", 127}, {"-5", -5}, {"+12z", 12}, {"z", 0}, {"0X7", 0}, {"$G", 0}};
    // Reading stops at the first character that does not fit, and no digits give 0. A capital "0X"
    // is no hex prefix, so "0X7" is just its leading 0.
    for (const Case& c : numbers) EXPECT_EQ(read_number(c.text, 0), c.value) << c.text;
}

}  // namespace
}  // namespace zelk::settings
