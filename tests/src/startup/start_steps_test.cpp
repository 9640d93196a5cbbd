// The start-up steps' own rules.
#include <gtest/gtest.h>

#include <bit>

#include "system/start/start_steps.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

// The fields go in by position, and five of them share one type, so a swapped pair still compiles.
// Weekday 0 is Sunday and month 1 is January, as the text cases below show.
StartDate date(std::uint8_t weekday, std::uint8_t day, std::uint8_t month, std::uint16_t year,
               std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths) {
    return {weekday, day, month, year, hour, minute, second, hundredths};
}

TEST(Seed, FollowsTheFormula) {
    // Midnight on the first: b = 0 and v = 0, so the seed is w rotated by weekday + 8.
    const StartDate midnight = date(3, 1, 4, 2026, 0, 0, 0, 0);
    // The rotation is 3 + 8 = 11. The second argument, 99, has no part in the expected value; it
    // shows only where v equals w, as in the last case.
    EXPECT_EQ(math::seed_from_date(midnight, 99), std::rotl(midnight.day_to_year(), 11));
    // 13:45:07.25 on a Saturday: h = 13 gives b = 13 ^ ((6 ^ 3 ^ 0) & 1) = 12.
    const StartDate later = date(6, 14, 12, 2026, 13, 45, 7, 25);
    // From the low byte up the word holds b, minute, second and hundredths: 0x19072D0C, which
    // turned right by one bit is 0x0C839686. The rotation below is 6 + 8 = 14.
    const std::uint32_t v = std::rotr(12u | 45u << 8 | (7u | 25u << 8) << 16, 1);
    EXPECT_EQ(math::seed_from_date(later, 99), std::rotl(later.day_to_year() ^ v, 14));
    // v equal to w keeps the state's first word.
    StartDate same{};
    EXPECT_EQ(math::seed_from_date(same, 1234), 1234u);
}

// Each part's number stops at its first non-digit, so "0-40-generic" gives build 0. A part without
// digits counts as 0 and the dot after it still leads on: "x.2" is 0 and 2. Parts not given are 0.
TEST(SystemVersion, ComesFromTheRelease) {
    struct Case {
        const char* release;
        std::uint32_t major, minor, build;
    } cases[] = {{"6.8.0-40-generic", 6, 8, 0},
                 {"5.15.123", 5, 15, 123},
                 {"6", 6, 0, 0},
                 {"x.2", 0, 2, 0},
                 {"", 0, 0, 0}};
    for (const Case& c : cases) {
        const VersionRecord record = system::version_from_uname("Linux", c.release);
        EXPECT_EQ(record.major, c.major) << c.release;
        EXPECT_EQ(record.minor, c.minor) << c.release;
        EXPECT_EQ(record.build, c.build) << c.release;
        EXPECT_EQ(record.size, 148u);
        EXPECT_EQ(record.platform, 2u);
    }
    EXPECT_STREQ(system::version_from_uname("Linux", "6.8.0-40-generic").text.data(),
                 "Linux 6.8.0-40-generic");
    // The text is cut, not refused: "Linux " takes 6 of the 127 characters, which leaves 121 of
    // the 300 nines, and a NUL still ends it.
    const std::string long_release(300, '9');
    EXPECT_EQ(std::string(system::version_from_uname("Linux", long_release).text.data()).size(), 127u);
}

TEST(CommandLine, IsEightBitAndQuotedWhereItHasBlanks) {
    // The two UTF-8 bytes C3 A9 become the single byte E9. The closing NUL is part of the string's
    // length, so the comparison covers it too.
    EXPECT_EQ(system::eight_bit_command_line({"/a b/zelk", "-a", "caf\xC3\xA9"}),
              std::string("\"/a b/zelk\" -a caf\xE9") + '\0');
    auto program = system::split_command_line(std::string("\"/a b/zelk\" -v") + '\0', 0);
    ASSERT_TRUE(program.ok());
    // The nine characters of /a b/zelk, without the quotes around them.
    EXPECT_EQ(program->length, 9u);
    EXPECT_FALSE(system::split_command_line("zelk", 0).ok());
    EXPECT_EQ(system::split_command_line("zelk", 0).error().text, "a text without its NUL");
}

TEST(CommandLine, LetterSwitches) {
    // Order matters: -a counts before -v but not after it. After -c the -v does not count, while a
    // later -u does. A bare word, a lone dash and an unknown letter are passed over without ending
    // the reading.
    struct Case {
        std::vector<std::string> arguments;
        bool audio_off, uninstall, version;
    } cases[] = {
        {{"zelk"}, false, false, false},
        {{"zelk", "-a", "-v"}, true, false, true},
        {{"zelk", "-c", "-v", "-u"}, false, true, false},
        {{"zelk", "-v", "-a"}, false, false, true},
        {{"zelk", "a", "-", "-x", "-u"}, false, true, false},
    };
    for (const Case& c : cases) {
        auto read = system::read_letter_switches(system::eight_bit_command_line(c.arguments));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read->audio_off, c.audio_off) << c.arguments.size();
        EXPECT_EQ(read->uninstall, c.uninstall) << c.arguments.size();
        EXPECT_EQ(read->show_version, c.version) << c.arguments.size();
        EXPECT_EQ(read->program_length, 4u);
    }
}

// The weekday is printed as given, not worked out from the date: 1 January 2026 was a Thursday,
// yet weekday 0 gives Sunday. The cases cover the day endings, with 11 taking "th" although it
// ends in 1. Month 0 has an empty name, which leaves two blanks in a row.
TEST(StartDate, Texts) {
    struct Case {
        StartDate date;
        const char* text;
    } cases[] = {
        {date(0, 1, 1, 2026, 0, 0, 0, 0), "Sunday 1st January 2026 00:00:00.00"},
        {date(2, 22, 2, 2027, 9, 5, 3, 7), "Tuesday 22nd February 2027 09:05:03.07"},
        {date(6, 23, 12, 2026, 23, 59, 59, 99), "Saturday 23rd December 2026 23:59:59.99"},
        {date(4, 11, 6, 2026, 1, 2, 3, 4), "Thursday 11th June 2026 01:02:03.04"},
        {date(5, 0, 0, 2026, 1, 2, 3, 4), "Friday 0th  2026 01:02:03.04"},
        {date(1, 31, 3, 2026, 1, 2, 3, 4), "Monday 31st March 2026 01:02:03.04"},
    };
    for (const Case& c : cases) EXPECT_EQ(*system::format_start_date(c.date), c.text);
    // Each date is one past a single limit: the last values taken are weekday 6, day 31 and month
    // 12.
    for (const StartDate& bad : {date(7, 1, 1, 2026, 0, 0, 0, 0), date(0, 32, 1, 2026, 0, 0, 0, 0),
                                 date(0, 1, 13, 2026, 0, 0, 0, 0)}) {
        EXPECT_EQ(system::format_start_date(bad).error().text,
                  "a start date whose weekday, day or month is past the name tables");
    }
}

TEST(StartDate, BufferWritesAreChecked) {
    test::ReportCatcher reports;
    std::array<char, 80> room{};
    // Exactly 80 bytes fit, with no room kept for a NUL.
    EXPECT_TRUE(system::write_log_buffer(room, 0, std::string(80, 'x')).ok());
    // 70 + 11 = 81, one byte past the end.
    auto refused = system::write_log_buffer(room, 70, std::string(11, 'y'));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    // The catcher was set up before both writes, so one line also means that the write that fitted
    // reported nothing.
    ASSERT_EQ(reports.lines().size(), 1u);
    EXPECT_EQ(reports.lines()[0], "session: the start date: 11 bytes at 0x46 of a 0x50-byte buffer");
    // A refused write leaves the buffer as it was, even the ten bytes that would have fitted.
    EXPECT_EQ(room[70], 'x');
}

}  // namespace
}  // namespace zelk
