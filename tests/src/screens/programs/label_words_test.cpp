// The label area's words as the drawing steps read and write them by byte offset.
#include <gtest/gtest.h>

#include "menu_state/menu_owner.hpp"
#include "menu_state/menus_store.hpp"

namespace zelk::menu {
namespace {

// Writes each byte's own offset into it, cut to eight bits, so an expected word can be worked out
// from its offset alone. The pattern repeats after 256 bytes: offset 2016 is 7 * 256 + 224, so its
// byte holds 0xE0.
void fill_labels(MenusStore& store) {
    for (std::size_t l = 0; l < label_count; ++l)
        for (std::size_t b = 0; b < label_size; ++b)
            store.labels[l].write()->set_u8(b, static_cast<std::uint8_t>(l * label_size + b));
}

TEST(LabelWords, AWordIsReadFromItsFourBytesAcrossLabels) {
    const auto owner = build_menu_owner();
    MenusStore& store = owner->menus_store;
    fill_labels(store);
    struct Case {
        std::uint32_t offset, word;
    };
    // Byte o holds o mod 256.
    for (const Case c :
         {Case{0, 0x03020100}, Case{18, 0x15141312}, Case{2016, 0xE3E2E1E0}, Case{40, 0x2B2A2928}}) {
        // Offset 18 crosses a label boundary: bytes 18 and 19 of label 0 (0x12, 0x13) and bytes 0
        // and 1 of label 1 (0x14, 0x15) join, low byte first, to 0x15141312.
        const Result<std::uint32_t> read = menus_store::read_label_word(store, c.offset);
        ASSERT_TRUE(read.ok()) << c.offset;
        EXPECT_EQ(*read, c.word) << c.offset;
    }
    // The read at 2016 took bytes 2016 to 2019, the last of the area. Starting one byte later
    // needs byte 2020, and the whole read is refused.
    const Result<std::uint32_t> past = menus_store::read_label_word(store, 2017);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a label read past the label lists");
}

TEST(LabelWords, AWrittenWordLandsLowByteFirstAndMayStraddleTwoLabels) {
    const auto owner = build_menu_owner();
    MenusStore& store = owner->menus_store;
    ASSERT_TRUE(menus_store::write_label_word(store, 18, 0x44332211).ok());
    EXPECT_EQ(store.labels[0].read()->u8(18), 0x11);
    EXPECT_EQ(store.labels[0].read()->u8(19), 0x22);
    EXPECT_EQ(store.labels[1].read()->u8(0), 0x33);
    EXPECT_EQ(store.labels[1].read()->u8(1), 0x44);
    EXPECT_EQ(*menus_store::read_label_word(store, 18), 0x44332211u);
    // Writes end at the same bound as reads but carry their own error text.
    const Status past = menus_store::write_label_word(store, 2017, 7);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, "a label write past the label lists");
}

TEST(LabelWords, AFontWordTakesOnlyAFont) {
    const auto owner = build_menu_owner();
    MenusStore& store = owner->menus_store;
    // Label 3 starts at byte 60 and its font word at byte 8 of the label, giving offset 68.
    constexpr std::uint32_t font_of_label_3 = 3 * 20 + 8;
    ASSERT_TRUE(menus_store::write_label_word(store, font_of_label_3, 5).ok());
    EXPECT_EQ(store.labels[3].read()->u32(8), 5u);
    ASSERT_TRUE(menus_store::write_label_word(store, font_of_label_3, 62).ok());

    // The font is judged as the bytes go in. 256 is 00 01 00 00 in memory: the first byte turns
    // the stored 62 into 0, and the second would make 256.
    const Status refused = menus_store::write_label_word(store, font_of_label_3, 256);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a label's font set to a number that is no font");
    EXPECT_EQ(store.labels[3].read()->u32(8), 0u) << "the first byte (0) stays stored, the second is not";

    // A word that ends in a font word: the bytes before the font stay written.
    const Status half = menus_store::write_label_word(store, font_of_label_3 - 2, 0xFF00BBAA);
    // The word starts at offset 66. AA and BB fill bytes 6 and 7, 00 goes into the font's low
    // byte, and FF would make the font 0xFF00. A refused write is not rolled back.
    ASSERT_FALSE(half.ok());
    EXPECT_EQ(store.labels[3].read()->u8(6), 0xAA);
    EXPECT_EQ(store.labels[3].read()->u8(7), 0xBB);
    EXPECT_EQ(store.labels[3].read()->u32(8), 0u);
    // Word 1 and word 3 take any value.
    EXPECT_TRUE(menus_store::write_label_word(store, 3 * 20 + 12, 0xFFFFFFFF).ok());
}

}  // namespace
}  // namespace zelk::menu
