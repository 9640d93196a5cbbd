/*
 * Checks the small operations on an open file, setting and reading its DOS time and reading a few
 * bytes, and the copying of a text buffer. The file steps share one id, which must fail in each
 * call once it is closed.
 */
#include "files/open/small_reads.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/open/file_times.hpp"
#include "in_folder.hpp"
#include "zelk/core/files/dos_time.hpp"

namespace zelk::files {
namespace {

// Packs a date into the upper 16 bits and leaves the time at midnight: 29 February 2000 is 20, 2
// and 29, giving 0x285D0000.
constexpr std::uint32_t dos(std::uint32_t year, std::uint32_t month, std::uint32_t day) {
    return ((year - 1980) << 25) | (month << 21) | (day << 16);
}

class SmallReads : public test::InFolder {};

TEST_F(SmallReads, DosTimesOnAnOpenFile) {
    dir.write("var/a.rpl", "abc");
    auto opened = open_file("var\\a.rpl", open_read);
    ASSERT_TRUE(opened.opened());
    const FileId id = opened.id;
    ASSERT_TRUE(io::set_file_dos_time(id, dos(2000, 2, 29)));
    EXPECT_EQ(io::file_dos_time(id).value(), dos(2000, 2, 29));
    // Each value fits its bits but names no real day; 2100 is no leap year, as it divides by 100
    // and not by 400.
    for (std::uint32_t bad : {dos(2100, 2, 29), dos(1981, 2, 29), dos(1990, 13, 1), dos(1990, 1, 0)})
        EXPECT_EQ(io::set_file_dos_time(id, bad).error().text, io::dos_time_invalid);
    EXPECT_EQ(io::unix_seconds_of(dos(1980, 1, 1)).value(), 315532800);

    std::uint8_t buffer[8];
    // Asking for 8 bytes of a 3-byte file is a success with a smaller count.
    auto [count, worked] = read_some(id, buffer);
    EXPECT_TRUE(worked);
    EXPECT_EQ(count, 3u);
    ASSERT_TRUE(close_file(id));
    EXPECT_EQ(read_some(id, buffer), (std::pair<std::size_t, bool>{0, false}));
    EXPECT_EQ(io::set_file_dos_time(id, dos(2000, 1, 1)).error().text, not_found_text);
}

TEST(CopyTextBuffer, CopiesAllBytes) {
    PlainBuffer<1024> buffer;
    ASSERT_TRUE(buffer.write_at(1000, std::string_view("end\0", 4), "test"));
    const auto copy = plain_buffer::copy_text_buffer(buffer);
    EXPECT_EQ(copy[1000], 'e');
    EXPECT_EQ(copy[1003], 0);
}

}  // namespace
}  // namespace zelk::files
