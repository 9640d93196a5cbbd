/*
 * Checks how a file path is made from a template and a slot number, and how automatic file names
 * are numbered. Both functions return the text to compare, and slot_path can return an error
 * instead.
 */
#include "zelk/core/files/paths.hpp"

#include <gtest/gtest.h>

namespace zelk::files::paths {
namespace {

// The slot is written as two digits and wraps at a hundred: 123 gives 23 and 100 gives 00.
TEST(SlotPath, FillsTheMarkerNearestTheEnd) {
    struct Case {
        const char* templ;
        std::uint32_t slot;
        const char* path;
    } cases[] = {
        {"ab!!cd!!", 7, "ab!!cd07"},
        {"x00y", 42, "x42y"},
        {"a!!", 100, "a00"},
        {"savedata\\savegame\\svgame00", 5, "savedata\\savegame\\svgame05"},
        {"savedata\\carsetup\\carset00", 123, "savedata\\carsetup\\carset23"},
        {"a00!!b", 3, "a0003b"},  // "!!" wins over a later "00"
    };
    for (const Case& c : cases) {
        auto got = slot_path(c.templ, c.slot);
        ASSERT_TRUE(got.ok()) << c.templ;
        EXPECT_EQ(*got, c.path);
    }
    // The explicit length keeps the bytes behind the NUL in the string; the path still ends at the
    // NUL.
    auto cut = slot_path(std::string("a\0b00", 5), 9);
    ASSERT_TRUE(cut.ok());
    EXPECT_EQ(*cut, "a");
}

TEST(SlotPath, Errors) {
    EXPECT_EQ(slot_path("", 1).error(),
              Error::bad_input("empty template: the original reads before its buffer"));
    EXPECT_EQ(slot_path("!!abc", 1).error(), Error::fatal(0, ""));
    EXPECT_EQ(slot_path("0", 1).error(), Error::fatal(0, ""));
    // 257 characters fail, while 253 + 2 = 255 below still pass.
    EXPECT_EQ(slot_path(std::string(255, 'x') + "00", 1).error(),
              Error::bad_input("longer than the buffer: the original writes past it"));
    EXPECT_TRUE(slot_path(std::string(253, 'x') + "00", 1).ok());
}

TEST(AutoFileName, KindsAndNumbers) {
    EXPECT_EQ(auto_file_name(true, 0), "savedata\\savegame\\auto0");
    EXPECT_EQ(auto_file_name(true, 3), "savedata\\savegame\\auto3");
    EXPECT_EQ(auto_file_name(false, 18446744073709551615ull), "savedata\\replay\\auto18446744073709551615");
}

}  // namespace
}  // namespace zelk::files::paths
