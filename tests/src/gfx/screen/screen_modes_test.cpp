/*
 * Checks the mode table from the bottom up: looking up its pairs, comparing keys, listing the
 * primary modes, and choosing the menu and race keys from what was listed. A key combines a size
 * code in the low byte with pixel and window kind bits above it, and a registered size has size
 * code 0 with its number in the top byte. Listing has to come before choosing, because
 * choose_screen_modes accepts only what the listed words cover. Registered numbers and the kept
 * window size are process-wide, so those tests count from the current state or run in a child
 * process.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/screen_modes/list_primary_modes.hpp"
#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "gfx/screen_modes/screen_sizes.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"

namespace zelk::gfx {
namespace {

// A listed mode takes two dwords, and this reads the first, the word with its size and kind bits.
// Mode 3, for example, is at first_listed_dword + 6.
std::uint32_t listed_word(const ScreenModes& modes, std::uint32_t i) {
    return modes.table[first_listed_dword + 2 * i];
}

TEST(ScreenModeTable, PairsOfTheTable) {
    const ModeTable table = initial_mode_table();
    // A size pair packs the height into the high half and the width into the low half: 0x0500 is
    // 1280 and 0x0780 is 1920.
    EXPECT_EQ(mode_table_pair(table, 0x80, size_pairs), 0x05000780u);  // 1920 x 1280
    EXPECT_EQ(table_size(table, 0x80), (FrameSize{1920, 1280}));
    EXPECT_EQ(table_size(table, 0x02), (FrameSize{800, 600}));
    EXPECT_EQ(mode_table_pair(table, 0x100, pixel_kind_pairs), std::nullopt);
    EXPECT_EQ(mode_table_pair(table, 0x800, pixel_kind_pairs), 32u);
    EXPECT_EQ(mode_table_pair(table, 0x40000, kind_pairs), 2u);
    EXPECT_EQ(table[0], 0x1000u);
    EXPECT_EQ(table[3], 0x40000u);
    EXPECT_EQ(table[57], 8u);
    EXPECT_EQ(table[62], 0x1000u);
    EXPECT_EQ(table[66], 0u);
}

TEST(ScreenModeTable, KeysAndCovering) {
    // The listed word comes first and the wanted key second. The key's size code is 0 here, as for
    // any registered size, and that counts as covered by a mode of another size.
    EXPECT_TRUE(covers(0x301802, 0x1321800));  // the kind and the top byte do not count
    EXPECT_TRUE(covers(0x301802, 0x321802 & ~0x20000u));
    // The listed word lacks the 0x300000 bits that the key asks for, so equal size and pixel bits
    // are not enough.
    EXPECT_FALSE(covers(0x1802, 0x301802));
    // Pixel kind 0x200 is replaced by 0x800, while 0x100 is left as it is.
    EXPECT_EQ(as_32_bits(0x321202), 0x321802u);
    EXPECT_EQ(as_32_bits(0x321102), 0x321102u);
    // The menu key drops the registered number and takes size code 2, which is 800 x 600, but
    // keeps the window kind: 0x2000 survives in the next line.
    EXPECT_EQ(menu_key_of(0x1321808), 0x321802u);
    EXPECT_EQ(menu_key_of(0x322808), 0x322802u);
}

TEST(ScreenModeTable, ListingMarksEveryModeWithTheProcessorFlag) {
    GfxOwner owner;
    shell::WindowRecord window;
    window.processor_flag = 1;
    ASSERT_TRUE(list_primary_modes(owner, window));
    ASSERT_EQ(owner.modes.table[listed_count_dword], 8u);
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Each size is a single bit, so mode 3 is 0x301808 and mode 7 is 0x301880.
        EXPECT_EQ(listed_word(owner.modes, i), 0x301800u | 1u << i);
        EXPECT_EQ(owner.modes.table[first_listed_dword + 2 * i + 1], 0x0A00u);
    }
    EXPECT_EQ(owner.modes.surface_words, (std::array<std::uint32_t, 2>{1, 1}));
    EXPECT_EQ(owner.modes.table_flag, 0);

    // A fresh owner is needed because a table that is already listed is left alone, as the second
    // call below shows.
    GfxOwner plain;
    window.processor_flag = 0;
    ASSERT_TRUE(list_primary_modes(plain, window));
    EXPECT_EQ(listed_word(plain.modes, 7), 0x1880u);
    EXPECT_EQ(plain.modes.table[first_listed_dword + 15], 0u);
    ASSERT_TRUE(list_primary_modes(plain, window));  // listed already: nothing added
    EXPECT_EQ(plain.modes.table[listed_count_dword], 8u);
}

TEST(ScreenModeTable, ListingRefusesWhenTheTableIsFull) {
    shell::WindowRecord window;
    // 33 is tried beside 32 so that a count already past the limit is refused too, not just one
    // exactly at it.
    for (std::uint32_t count : {32u, 33u}) {
        GfxOwner owner;
        owner.modes.table[listed_count_dword] = count;  // 32 modes that cover nothing, or one too many
        auto listed = list_primary_modes(owner, window);
        ASSERT_FALSE(listed);
        EXPECT_EQ(listed.error().text, "more screen modes than the table has room for");
    }
}

TEST(ScreenModeTable, ChoosingTheFirstKeys) {
    test::ProgramLog log;
    // No monitor sizes and no known desktop: the choices are the eight listed sizes.
    test::ScopedEnv env("ZELK_MONITOR_SIZES", "");
    struct Case {
        std::uint32_t menu, race, menu_after, race_after;
    };
    // Zero keys fall back to 800 x 600 for both. In the third case the race key keeps its
    // registered number 1, while in the last one pixel kind 0x100 is covered by no listed word and
    // the race key falls back as well.
    const Case cases[] = {
        {0x321202, 0x321208, 0x321802, 0x321808},  // 16-bit kinds become 32-bit, both kept
        {0, 0, 0x321802, 0x321802},
        {0x321802, 0x1321800, 0x321802, 0x1321800},  // a registered size counts as covered
        {0x321802, 0x321100, 0x321802, 0x321802},    // a pixel kind no mode has
    };
    for (const Case& c : cases) {
        GfxOwner owner;
        shell::WindowRecord window;
        window.processor_flag = 1;
        ASSERT_TRUE(list_primary_modes(owner, window));
        owner.modes.menu_key = c.menu;
        owner.modes.race_key = c.race;
        // Clearing after the listing makes the first line found below the one that
        // choose_screen_modes wrote for this case.
        log.clear();
        ASSERT_TRUE(choose_screen_modes(owner, window));
        EXPECT_EQ(owner.modes.menu_key, c.menu_after) << std::hex << c.menu;
        EXPECT_EQ(owner.modes.race_key, c.race_after) << std::hex << c.race;
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().front(),
                  fmt::format("platform: screen modes {:#x} for the menus, {:#x} for a race", c.menu_after,
                              c.race_after));
        EXPECT_EQ(owner.modes.choice_count, 8u);
    }
}

TEST(ScreenModeTable, ChoosingFallsToTheSizesThatAreListed) {
    shell::WindowRecord window;
    GfxOwner unmarked;
    // The processor flag is not set, so the words lack 0x300000 and cover no key that can be
    // chosen. That ends in a fatal error rather than a fallback.
    ASSERT_TRUE(list_primary_modes(unmarked, window));
    auto refused = choose_screen_modes(unmarked, window);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(refused.error().code, 0x90201101u);

    GfxOwner owner;
    // 800 x 600 without the window and pixel kinds, and 1024 x 768 with them.
    owner.modes.table[listed_count_dword] = 2;
    // 800 x 600 is present but covers nothing usable, so the race key moves on to 1024 x 768. The
    // menu key still names 800 x 600, the size menu_key_of gives.
    owner.modes.table[first_listed_dword] = 0x100002;
    owner.modes.table[first_listed_dword + 2] = 0x301808;
    ASSERT_TRUE(choose_screen_modes(owner, window));
    EXPECT_EQ(owner.modes.race_key, 0x321808u);
    EXPECT_EQ(owner.modes.menu_key, 0x321802u);
}

TEST(ScreenModeTable, ReadsPastTheTablesAreRefused) {
    ScreenModes modes;
    modes.further = {7, 9};
    // A choice record has four dwords, so the last one of record 63 is 63 * 4 + 3 = 255. The two
    // dwords of further follow at 256 and 257, and 258 is the first that is refused.
    set_choice_record(modes, 63, {1, 2, 32, 0x802});
    EXPECT_EQ(choice_dword(modes, 255).value(), 0x802u);
    EXPECT_EQ(choice_dword(modes, 257).value(), 9u);
    auto past = choice_dword(modes, 258);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "a dword past the fields of its record");
    EXPECT_EQ(mode_table_dword(modes.table, 130), 0u);
    // Reading past the mode table ends the program instead of returning an error, hence the child
    // process.
    EXPECT_EXIT(mode_table_dword(modes.table, 131), ::testing::ExitedWithCode(1), "");
}

TEST(ScreenSizes, KeysForSizesRegisterSizesOnce) {
    const ScreenModes modes;
    // A size the table knows gets its size code and uses up no number.
    EXPECT_EQ(mode_for_size(modes, 0x321808, 800, 600), 0x321802u);
    // Other tests in this process may have registered sizes already, so the expected numbers are
    // relative. With 4 registered before, the first key here would be 0x05321800.
    const std::uint32_t before = static_cast<std::uint32_t>(registered_size_count());
    const auto first = mode_for_size(modes, 0x321808, 1367, 769);
    EXPECT_EQ(first, 0x321800u | (before + 1) << 24);
    EXPECT_EQ(mode_for_size(modes, 0x321808, 1367, 769), first);
    EXPECT_EQ(mode_for_size(modes, 0x321808, 1281, 721), 0x321800u | (before + 2) << 24);
    EXPECT_EQ(registered_mode_entry(*first), (FrameSize{1367, 769}));
    EXPECT_EQ(registered_mode_entry(0x321802), std::nullopt);
    EXPECT_EQ(registered_mode_entry(0xFF321802), std::nullopt);
}

TEST(ScreenSizes, NoNumberIsLeftAfter255) {
    // The numbers cannot be given back, so filling them happens in a child. Exit code 2 means a
    // size was refused too early, 3 that one was accepted when none was left.
    EXPECT_EXIT(
        {
            const ScreenModes modes;
            for (std::uint32_t w = 2000; registered_size_count() < registered_size_room; ++w) {
                if (!mode_for_size(modes, 0, w, 1)) std::exit(2);
            }
            std::exit(mode_for_size(modes, 0, 1, 1) ? 3 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ScreenSizes, KeptWindowSizeBounds) {
    struct Case {
        std::uint32_t width, height, flag;
    };
    // Both limits are inclusive: 320 x 240 at the bottom and 16384 at the top. A size outside them
    // is still stored, but with its flag 0, so readers must check the flag before using the
    // numbers.
    const Case cases[] = {{320, 240, 1}, {16384, 16384, 1}, {319, 240, 0}, {320, 239, 0}, {16385, 600, 0}};
    for (const Case& c : cases) {
        keep_window_size(FrameSize{c.width, c.height});
        EXPECT_EQ(kept_window_size(), (SizeFlagged{c.flag, c.width, c.height}));
    }
    // Also leaves no kept size behind for tests that run later in this process.
    keep_window_size(std::nullopt);
    EXPECT_EQ(kept_window_size().flag, 0u);
}

}  // namespace
}  // namespace zelk::gfx
