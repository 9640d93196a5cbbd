#include "zelk/base/memory/place.hpp"

#include <gtest/gtest.h>

#include <string>

#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace std::string_literals;

// A 12-byte kind of its own, so the check's numbers are small.
struct TwelveBytes {
    static constexpr std::size_t size = 12;
    PlainBuffer<12> buffer;
    std::uint8_t read_byte(std::size_t p) { return buffer.read_byte(p); }
    void write_byte(std::size_t p, std::uint8_t b) { buffer.write_byte(p, b); }
};

TEST(PlaceCheck, NamesTheBufferTheLimitAndTheCallersLocation) {
    test::ReportCatcher reports;
    TwelveBytes twelve;
    EXPECT_TRUE(plain_buffer::check_range(&twelve, byte_ops_of<TwelveBytes>.len, 9, 3).ok());
    EXPECT_TRUE(reports.lines().empty());

    const auto here = std::source_location::current();
    auto refused = plain_buffer::check_range(&twelve, byte_ops_of<TwelveBytes>.len, 10, 3, here);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last(), "place: 3 bytes at 10 of a buffer of 12, from " + location_text(here));
    EXPECT_NE(reports.last().find("place_test.cpp:"), std::string::npos);
}

TEST(Place, PositionsWrapInThirtyTwoBits) {
    test::ReportCatcher reports;
    PlainBuffer<32> buffer;
    const Place place = Place::of(buffer, 0xFFFFFFFE);
    ASSERT_TRUE(place::write(place, 3, "Q").ok());
    EXPECT_EQ(buffer.read_byte(1), 'Q');
    EXPECT_EQ(buffer.read_byte(0), 0);
}

TEST(Place, WriteEndingPastTheBufferWritesNothing) {
    test::ReportCatcher reports;
    PlainBuffer<40> buffer;
    const Place place = Place::of(buffer, 30);
    ASSERT_TRUE(place::write(place, 0, std::string(10, 'a')).ok());
    const auto before = *buffer.read();

    const auto here = std::source_location::current();
    auto refused = place::write(place, 1, std::string(10, 'b'), here);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last(), "place: 10 bytes at 31 of a buffer of 40, from " + location_text(here));
    EXPECT_TRUE(*buffer.read() == before);
}

TEST(Place, WriteBytesCheckedReachesAWordThroughItsByteTable) {
    test::ReportCatcher reports;
    WordBytes word{};
    ASSERT_TRUE(place::write_bytes_checked(&word, byte_ops_of<WordBytes>, 1, "\x01\x02\x03").ok());
    EXPECT_EQ(word.word, 0x03020100u);
    EXPECT_FALSE(place::write_bytes_checked(&word, byte_ops_of<WordBytes>, 2, "\x01\x02\x03").ok());
    EXPECT_EQ(word.word, 0x03020100u);
}

TEST(Place, ReadTextStopsAtTheZeroAfterTheBase) {
    test::ReportCatcher reports;
    PlainBuffer<32> buffer;
    ASSERT_TRUE(buffer.write_at(0, "abcde\0"s, "a text").ok());
    EXPECT_EQ(place::read_text(Place::of(buffer, 2)).value(), "cde");
    EXPECT_EQ(place::read_text(Place::of(buffer, 5)).value(), "");
}

TEST(Place, ReadTextRefusalsDifferForABaseAndForAMissingEnd) {
    test::ReportCatcher reports;
    PlainBuffer<32> buffer;
    ASSERT_TRUE(buffer.write_at(0, std::string(32, 'x'), "a text").ok());
    auto no_end = place::read_text(Place::of(buffer, 4));
    ASSERT_FALSE(no_end.ok());
    EXPECT_EQ(no_end.error().text, "a text without its end in its buffer");

    // Base exactly at the end: passes the check, but no zero byte comes before the end.
    EXPECT_EQ(place::read_text(Place::of(buffer, 32)).error().text, "a text without its end in its buffer");

    auto past = place::read_text(Place::of(buffer, 33));
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last().rfind("place: 0 bytes at 33 of a buffer of 32, from ", 0), 0u);
    EXPECT_NE(reports.last().find("memory/place"), std::string::npos);
}

}  // namespace
}  // namespace zelk
