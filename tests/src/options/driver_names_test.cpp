/*
 * Feeds lines of driver names and numbers to the parser, then has entries packed into a block of
 * bytes. The block opens with a four-byte offset per driver, and the zero-ended names follow from
 * byte 720. Numbers go out through a callback instead. A pool too small for the names refuses the
 * whole set.
 */
#include "settings/driver_names.hpp"

#include <cstring>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace zelk::settings {
namespace {

// The closing zero is counted in the text's size. A failed parse fails the test and gives empty
// entries.
DriverEntries parsed(std::string text) {
    text.push_back('\0');
    auto entries = parse_driver_names(text);
    EXPECT_TRUE(entries.ok()) << (entries.ok() ? "" : entries.error().text);
    return entries.ok() ? *entries : DriverEntries{};
}

TEST(DriverNames, LinesRead) {
    struct Case {
        // Unquoted, a name ends at the first space: "Fox" is then read as the first number, giving
        // 0, and 12 becomes the second.
        std::string text;
        std::size_t driver;
        // Numbers are read on past the line's end: Heron takes "name014" and "Otter" as 0 and 0,
        // yet driver 14 is still found.
        std::optional<std::string> name;
        std::optional<std::uint32_t> first, second;
    } cases[] = {
        {"name007 \"Red Fox\" 12 5\r\n", 7, "Red Fox", 12, 5},
        {"name007 Red Fox 12 5\r\n", 7, "Red", 0, 12},
        {"name012 Kestrel 40 33\r\n", 12, "Kestrel", std::nullopt, 33},
        {"name013 Heron\r\nname014 Otter 1 2\r\n", 13, "Heron", 0, 0},
        {"name013 Heron\r\nname014 Otter 1 2\r\n", 14, "Otter", 1, 2},
        {"name179 Lynx", 179, "Lynx", std::nullopt, std::nullopt},
        {"NAME014 Otter\r\n", 14, "Otter", 0, std::nullopt},
        {"name001 ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789 1 1\r\n", 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 1, 1},
        {"name002 \"\" 3 4\r\n", 2, std::nullopt, 3, 4},
    };
    for (const Case& c : cases) {
        const DriverEntry entry = parsed(c.text)[c.driver];
        EXPECT_TRUE(entry.found) << c.text;
        EXPECT_EQ(entry.name, c.name) << c.text;
        EXPECT_EQ(entry.first, c.first) << c.text;
        EXPECT_EQ(entry.second, c.second) << c.text;
    }
    EXPECT_FALSE(parsed("name007 x\r\n")[8].found);
}

// The view's callback holds this object's address, so it must outlive the view. The 0xEE fill
// shows which bytes were left alone.
struct Targets {
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(4872, 0xEE);
    std::vector<std::uint8_t> key = std::vector<std::uint8_t>(8, 'k');
    std::map<std::pair<std::size_t, std::size_t>, std::uint32_t> numbers;
    DriverTargets view() {
        return {block, key, [this](std::size_t d, std::size_t f, std::uint32_t v) { numbers[{d, f}] = v; }};
    }
};

TEST(DriverNames, PackedFromTheirPoolsStart) {
    DriverEntries entries;
    entries[3].name = "Red Fox";
    entries[3].first = 12;
    entries[9].name = "Lynx";
    entries[9].second = 4;
    Targets t;
    ASSERT_TRUE(apply_driver_names(entries, t.view()));
    std::uint32_t offset;
    std::memcpy(&offset, t.block.data() + 4 * 3, 4);
    // 180 offsets of 4 bytes end at 720; "Red Fox" and its zero take 8, so the next name starts at
    // 728.
    EXPECT_EQ(offset, 720u);
    std::memcpy(&offset, t.block.data() + 4 * 9, 4);
    EXPECT_EQ(offset, 728u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.block.data() + 720)), "Red Fox");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.block.data() + 728)), "Lynx");
    EXPECT_EQ(t.block[4 * 4], 0xEE);  // a driver without a name keeps its offset
    EXPECT_EQ(std::string(t.key.begin(), t.key.end()), "kkkk179k");
    EXPECT_EQ(t.numbers.size(), 2u);
    EXPECT_EQ((t.numbers[{3, first_number_field}]), 12u);

    DriverEntries full;
    // 180 names of 24 bytes with their zeros need 4320, over the pool's 4872 - 720 = 4152; 172 of
    // them need 4128 and fit.
    for (auto& entry : full) entry.name = std::string(23, 'n');
    Targets refused;
    EXPECT_EQ(apply_driver_names(full, refused.view()).error().text, "more driver names than their pool holds");
    EXPECT_EQ(refused.key[4], 'k');  // nothing written
    for (std::size_t n = 172; n < 180; ++n) full[n].name.reset();
    Targets fits;
    EXPECT_TRUE(apply_driver_names(full, fits.view()));
}

}  // namespace
}  // namespace zelk::settings
