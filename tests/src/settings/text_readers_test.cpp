/*
 * Pins down how settings files are read into a shared scratch area and how values are then cut out
 * of the NUL-ended text. The file tests write into a temporary folder and read back through
 * backslash paths, looking at the bytes around the NUL. The value tests work on literals alone,
 * giving each view an explicit length so that its NUL is either inside the view or truly absent.
 */
#include "settings/text_readers.hpp"

#include <gtest/gtest.h>

#include "../install/in_folder.hpp"

namespace zelk::settings {
namespace {

using SettingsText = test::InFolder;

// The span borrows the characters, so the text must outlive it; the literals used here do.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(SettingsText, AShortFileLeavesTheOlderBytesBehindItsNul) {
    files::scratch::ScratchArea scratch;
    dir.write("var/long.cfg", std::string(30, 'L'));
    dir.write("var/short.cfg", "0123456789");
    // The long text goes first to fill bytes 0 to 29; the short one then replaces 0 to 9 and puts
    // its NUL at 10.
    ASSERT_TRUE(read_settings_text("var\\long.cfg", scratch));
    auto text = read_settings_text("var\\short.cfg", scratch);
    ASSERT_TRUE(text && *text);
    const auto& bytes = **text;
    EXPECT_EQ(bytes.size(), scratch_size);
    EXPECT_EQ(bytes[10], 0);
    EXPECT_EQ(bytes[11], 'L');
    EXPECT_EQ(bytes[29], 'L');
    // A file that is not there counts as a successful read holding no text, not as an error.
    auto missing = read_settings_text("var\\none.cfg", scratch);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(*missing);
}

TEST_F(SettingsText, TheScratchReadCapsAt65535Bytes) {
    files::scratch::ScratchArea scratch;
    dir.write("var/big.cfg", std::string(70000, 'b'));
    auto text = read_settings_text("var\\big.cfg", scratch);
    ASSERT_TRUE(text && *text);
    EXPECT_EQ((**text)[65534], 'b');
    EXPECT_EQ((**text)[65535], 0);
    // The limit counts the NUL's place too: 65536 is accepted and one more is refused.
    auto refused = load_into_scratch("var\\big.cfg", scratch, 65537);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    EXPECT_TRUE(load_into_scratch("var\\big.cfg", scratch, 65536));
}

TEST(SettingsValues, NextValueTable) {
    struct Case {
        std::string_view text;
        std::size_t at;
        std::string_view value;
        std::size_t next;
    };
    // An unquoted value ends at a space, tab or carriage return, and next is one past it: "abc"
    // fills 2 to 4, the space is 5, next is 6. A line feed does not end it. After a quoted value
    // next is just behind the closing quote, and at the NUL it stays on the NUL.
    const Case cases[] = {
        {std::string_view(" \tabc def\0", 10), 0, "abc", 6},
        {std::string_view("\"a b\tc\" x\0", 10), 0, "a b\tc", 7},
        {std::string_view("one\ntwo three\0", 14), 0, "one\ntwo", 8},
        {std::string_view("last\r\n\0", 7), 0, "last", 5},
        {std::string_view("end\0", 4), 0, "end", 3},
    };
    for (const Case& c : cases) {
        auto value = next_value(bytes_of(c.text), c.at);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(c.text.substr(value->start, value->length), c.value);
        EXPECT_EQ(value->next, c.next) << c.text;
    }
    for (std::string_view bad : {std::string_view("   "), std::string_view("abc"), std::string_view("\"abc")}) {
        auto value = next_value(bytes_of(bad), 0);
        ASSERT_FALSE(value) << bad;
        EXPECT_EQ(value.error().text, "a text without its NUL");
    }
}

TEST(SettingsValues, FieldValueTable) {
    // Here a space belongs to the value, while a tab or line feed ends it; inside quotes the tab
    // is kept too.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {std::string_view("a b\tc\0", 6), "a b"},
        {std::string_view("\"q\tr\"s\0", 7), "q\tr"},
        {std::string_view("line\nnext\0", 10), "line"},
    };
    for (const auto& [text, value] : cases) {
        auto got = field_value(bytes_of(text), 0);
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(*got, value);
    }
    // The three starts are plain text, the very end of the view, and an opening quote with nothing
    // after it.
    for (const auto& [text, at] : {std::pair{std::string_view("abc"), 0}, std::pair{std::string_view("ab"), 2},
                                   std::pair{std::string_view("x\""), 1}}) {
        auto got = field_value(bytes_of(text), static_cast<std::size_t>(at));
        ASSERT_FALSE(got) << text;
        EXPECT_EQ(got.error().text, "a settings text without its NUL");
    }
}

}  // namespace
}  // namespace zelk::settings
