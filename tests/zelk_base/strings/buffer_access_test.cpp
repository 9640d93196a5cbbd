/*
 * Pins the bounds rules of fixed-size buffers: an access may end exactly at the last byte but not
 * beyond it, and read_text refuses a field that holds no NUL.
 */
#include "zelk/base/memory/buffer_access.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "zelk/test/reports.hpp"

namespace zelk::plain_buffer {
namespace {

TEST(BufferAccess, WritesAndReadsStopAtTheEnd) {
    test::ReportCatcher reports;
    PlainBuffer<36> field;
    EXPECT_TRUE(field.write_at(30, "123456", "an edit text"));
    // 30 + 7 = 37 is one past the 36 bytes; the read below shows that the refused write changed
    // nothing.
    auto refused = field.write_at(30, "1234567", "an edit text");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, past_the_end);
    EXPECT_EQ(*read_at(field, 30, 6, "x"), "123456");
    // max + 2 wraps round to 1, so a check on the sum alone would let this through.
    EXPECT_FALSE(read_at(field, std::numeric_limits<std::size_t>::max(), 2, "x"));
    EXPECT_FALSE(field.write_at(std::numeric_limits<std::size_t>::max(), "ab", "x"));
    EXPECT_EQ(*read_at(field, 0, 0, "x"), "");
}

TEST(BufferAccess, TextFields) {
    PlainBuffer<36> field;
    ASSERT_TRUE(field.write_at(0, std::string(35, 'a'), "x"));
    EXPECT_EQ(*field.read_text(), std::string(35, 'a'));
    ASSERT_TRUE(field.write_at(35, "a", "x"));
    EXPECT_EQ(field.read_text().error().text, "a text with no end in its buffer");

    PlainBuffer<64> lobby;
    ASSERT_TRUE(lobby.write_at(0, std::string(64, 'l'), "x"));
    // Unlike read_text, whole_text takes a field filled to its last byte.
    EXPECT_EQ(whole_text(lobby), std::string(64, 'l'));

    PlainBuffer<160> masks;
    ASSERT_TRUE(masks.write_at(100, std::string_view("mask\0", 5), "x"));
    EXPECT_EQ(*text_at(masks, 100), "mask");
    EXPECT_EQ(text_at(masks, 161).error().text, text_past_buffer);
}

}  // namespace
}  // namespace zelk::plain_buffer
