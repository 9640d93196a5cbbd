/*
 * Checks how the 64-byte locale text is put together from the pieces in a locale record, and when
 * the result replaces the stored copies. The record is filled with bytes that tell their position,
 * so a piece taken from the wrong place shows up in the text. The expected text is built here on
 * its own from the same record, and the second test runs the rebuild on fresh owners under three
 * locale codes.
 */
#include "system/locale_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "language_folder.hpp"

namespace zelk::system {
namespace {

// A record whose every byte tells where it stands: text bytes 'a'.. by position, the pieces
// from byte 98 as 'A'...
LocaleRecord marked_record() {
    LocaleRecord record{};
    // Byte i holds 0x30 + i, so byte 11 is ';' and byte 48 is '`', the two ends of the stretch the
    // rebuilt text takes over.
    for (std::size_t i = 0; i < owners::locale_text_size; ++i) record[i] = static_cast<std::uint8_t>(0x30 + i);
    // The flag starts at 1, so that clearing it can be seen.
    record[owners::locale_text_flag] = 1;
    for (std::size_t i = 0; i < 15; ++i) record[owners::locale_pieces_at + i] = static_cast<std::uint8_t>('A' + i);
    return record;
}

std::string expected_text(const LocaleRecord& r) {
    // Both ends count: run(98, 1, 14) gives 14 characters, 'B' to 'O'.
    const auto run = [&](std::size_t from, std::size_t first, std::size_t last) {
        return std::string(r.begin() + static_cast<std::ptrdiff_t>(from + first),
                           r.begin() + static_cast<std::ptrdiff_t>(from + last + 1));
    };
    // B 0 and 1, "2000", B 1..8 (B 1 comes twice), B 9..14, " and", A 11..48, a blank, a 0.
    return run(98, 0, 1) + "2000" + run(98, 1, 14) + " and" + run(0, 11, 48) + " " + std::string(1, '\0');
}

TEST(LocaleText, TheTextIsLaidFromItsPiecesInOrder) {
    const LocaleRecord record = marked_record();
    const LocaleText text = rebuilt_locale_text(record);
    const std::string expected = expected_text(record);
    // The parts add up as 2 + 4 + 14 + 4 + 38 + 1 + 1 = 64.
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(std::string(text.begin(), text.end()), expected);
    EXPECT_EQ(std::string(text.begin(), text.begin() + 8), "AB2000BC");
    EXPECT_EQ(text[62], ' ');
}

TEST(LocaleText, OnlyLocaleCodeTwoRebuildsBothCopiesAndClearsTheFlag) {
    for (const std::uint32_t code : {1u, 2u, 7u}) {
        SCOPED_TRACE(code);
        Owners& owners = test::fresh_owners();
        owners.language->language_number = code;
        *owners.screens->locale_text.write() = marked_record();
        rebuild_locale_text(owners);
        // Copied out, so this read's own borrow ends here and cannot disturb the flag check at the
        // end of the loop.
        const LocaleRecord after = *owners.screens->locale_text.read();
        if (code == 2) {
            // Built from a new marked record, because the text bytes of the one in the store have
            // been overwritten by now.
            const LocaleText text = rebuilt_locale_text(marked_record());
            EXPECT_TRUE(std::equal(text.begin(), text.end(), after.begin()));
            EXPECT_EQ(owners.language->locale_text, text);
            EXPECT_EQ(after[owners::locale_text_flag], 0u);
        } else {
            EXPECT_EQ(after, marked_record());
            EXPECT_EQ(owners.language->locale_text, LocaleText{});
        }
        // The pieces themselves are never written.
        EXPECT_TRUE(std::equal(after.begin() + owners::locale_pieces_at, after.end(),
                               marked_record().begin() + owners::locale_pieces_at));
        EXPECT_EQ(owners.screens->locale_text.flag(), 0);  // the borrow is let go
    }
}

}  // namespace
}  // namespace zelk::system
