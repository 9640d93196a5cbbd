// The menu owner as the owners build it: its stores in their cells, their first values, the flags
// and words by number, the list views, the options images.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "menu_state/lists_store.hpp"
#include "menu_state/menu_flags.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menu_texts.hpp"
#include "menu_state/option_images.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::menu {
namespace {

// Builds the menu owner and checks the layout of its stores, their first values, and the ways to
// reach lists, flags, option words and texts by number. Stores are read and written through guards
// that count as borrows, so a guard still held when a conflicting one is taken ends the program.
// Numbers out of range are treated in different ways: a list index past its end is fatal, a flag
// number past the last reads another flag, and an option image that is too short comes back as an
// error. The text tests rely on the buffers lying one after another in memory.
TEST(MenuOwner, StoresLieInTheirCellsInOrder) {
    // The stores' places in the record, in the order they are listed: each later than the one
    // before, so a store is never reached through another's cell.
    const auto built = build_menu_owner();
    const MenuOwner& o = *built;
    // Takes the member by reference, so the address is the one inside the owner and not that of a
    // copy, and turns it into an integer so that places of different types can be ordered.
    const auto at = [](const auto& member) { return reinterpret_cast<std::uintptr_t>(&member); };
    const std::uintptr_t places[] = {
        at(o.pages_store),   at(o.menus_store),        at(o.menu_numbers), at(o.captions_store), at(o.flow_store),
        at(o.draw_work_store), at(o.loop_store),       at(o.events),       at(o.state_store),    at(o.carousel_store),
        at(o.screen_items_store), at(o.entry_store),   at(o.options_store), at(o.lists_store),   at(o.owner),
        at(o.champ_store),   at(o.results_store),      at(o.arcade_store), at(o.list_state),     at(o.text_buffers),
    };
    // The number in the message is the later store of the pair: k = 1 compares `pages_store` with
    // `menus_store`.
    for (std::size_t k = 1; k < std::size(places); ++k) EXPECT_LT(places[k - 1], places[k]) << "store " << k;
}

TEST(MenuOwner, FirstValues) {
    const auto owner = build_menu_owner();
    EXPECT_EQ(owner->loop_store.read()->d_toggle, 1);
    EXPECT_EQ(owner->screen_items_store.read()->size(), 103u);
    EXPECT_EQ(owner->menu_numbers[main_menu_field], 5);
    for (std::uint32_t id = 0; id < list_count; ++id)
        EXPECT_EQ((*owner->lists_store.lists.read())[id].size(), lists::len(id)) << "list " << id;
    // The loop only shows that the lists agree with `lists::len`; these three fixed lengths pin
    // the length table itself.
    EXPECT_EQ(lists::len(0), 36u);
    EXPECT_EQ(lists::len(26), 60u);
    EXPECT_EQ(lists::len(30), 6u);
}

using MenuOwnerDeathTest = ::testing::Test;

using test::as_game_thread;

TEST(MenuOwner, EachMenuHasItsRecord) {
    const auto owner = build_menu_owner();
    ASSERT_EQ(owner->menu_records.size(), 99u);
    // Menus count from 1 here and the records from 0, so m = 12 is `menu_records[11]`.
    for (std::uint32_t m = 1; m <= 99; ++m) {
        SCOPED_TRACE(m);
        const MenuRecord& record = owner->menu_records[m - 1];
        // The arguments are byte offsets: eight bytes at 0, then four each at 8, 12, 16, 20 and
        // 24, with the last one read as signed.
        EXPECT_EQ(record.u64(0), 0u);
        EXPECT_EQ(record.u32(8), m == 12 || m == 36 ? 43u : 45u);
        EXPECT_EQ(record.u32(12), m == 36 ? 400u : 784u);
        EXPECT_EQ(record.u32(16), m == 24 || m == 25 ? 29u : 48u);
        EXPECT_EQ(record.u32(20), 0u);
        EXPECT_EQ(record.i32(24), -1);
    }
}

TEST(MenuOwnerDeathTest, ConflictingBorrowsEndTheProgram) {
    const auto owner = build_menu_owner();
    EXPECT_DEATH(as_game_thread([&] {
                     // The named guard lives to the end of the lambda, so the write meets a read
                     // that is still held. Elsewhere in these tests a guard is mostly a temporary
                     // that ends with its statement.
                     auto reading = owner->loop_store.read();
                     owner->loop_store.write()->leave_screen = 1;
                 }),
                 "already borrowed");
    EXPECT_DEATH(as_game_thread([&] {
                     // The conflict also arises inside a call: `check_menu_flag` borrows
                     // `flow_store` for this flag, so a caller must let go of its write guard
                     // first.
                     auto writing = owner->flow_store.write();
                     (void)check_menu_flag(MenuFlag::QuestionKeys, *owner);
                 }),
                 "already mutably borrowed");
}

TEST(MenuOwnerDeathTest, IndexesPastTheTablesAreFaults) {
    const auto owner = build_menu_owner();
    EXPECT_DEATH(as_game_thread([&] { lists::get(owner->lists_store, 1, 1); }), "menu list 1");
    // List 30 has 6 entries, so index 6 is the first one past it; index 5 is the last and takes a
    // value below. The death tests run in a child process and leave this owner as it was.
    EXPECT_DEATH(as_game_thread([&] { lists::set(owner->lists_store, 30, 6, 0); }), "menu list 30");
    EXPECT_DEATH(as_game_thread([] { lists::len(31); }), "past the 31 lists");
    lists::set(owner->lists_store, 30, 5, 77);
    EXPECT_EQ(lists::get(owner->lists_store, 30, 5), 77u);
}

TEST(MenuFlags, ReadAndWrittenByNumber) {
    const auto owner = build_menu_owner();
    // Flag n gets the value n + 1, which is never zero and names its flag. After n = 3, flags 0 to
    // 3 read 1 to 4 and the later ones still 0, so two numbers sharing one place would show up.
    for (std::uint8_t n = 0; n < menu_flag_count; ++n) {
        set_menu_flag(n, *owner, static_cast<std::uint8_t>(n + 1));
        for (std::uint8_t m = 0; m < menu_flag_count; ++m)
            EXPECT_EQ(check_menu_flag(m, *owner), m <= n ? m + 1 : 0) << "flag " << int(m) << " after " << int(n);
    }
    // Ties numbers to fields by the value each was given: 1 is flag 0, 6 is flag 5, 10 is flag 9,
    // 12 is flag 11 and 15 is flag 14.
    EXPECT_EQ(owner->draw_work_store.read()->escape_flag, 1);
    EXPECT_EQ(owner->loop_store.read()->leave_screen, 6);
    EXPECT_EQ(owner->captions_store.read()->ask_before_leaving, 10);
    EXPECT_EQ(owner->pages_store.read()->answer, 12);
    EXPECT_EQ(owner->events.value.flag_14, 15);
    // A number past 14 reads escape_flag.
    EXPECT_EQ(check_menu_flag(15, *owner), 1);
    EXPECT_EQ(check_menu_flag(255, *owner), 1);
}

TEST(OptionsImages, TheSoundImageCarriesZerosBetweenItsWords) {
    const auto owner = build_menu_owner();
    // The four bytes of a word are equal, so one byte tells which word it came from in either byte
    // order: word 11 is 0x0C0C0C0C and reads 12.
    for (std::size_t n = 0; n < option_word_count; ++n) options_image::set_word(*owner, n, 0x01010101u * (n + 1));
    const auto image = options_image::sound_image(*owner);
    for (std::size_t b = 4; b < 16; ++b) EXPECT_EQ(image[b], 0) << "byte " << b;
    EXPECT_EQ(image[0], 12);   // word 11
    EXPECT_EQ(image[16], 13);  // word 12
    EXPECT_EQ(image[20], 14);  // word 13

    // The image needs 24 bytes: word 11 at 0, zeros from 4 to 15, word 12 at 16 and word 13 at 20.
    // Thirty bytes are taken too, and what lies between the words reaches no neighbour, as word 10
    // shows.
    std::array<std::uint8_t, 30> given{};
    given.fill(0xAB);
    ASSERT_TRUE(options_image::set_sound_image(*owner, given).ok());
    EXPECT_EQ(options_image::word(*owner, 11), 0xABABABABu);
    EXPECT_EQ(options_image::word(*owner, 13), 0xABABABABu);
    EXPECT_EQ(options_image::word(*owner, 10), 0x0B0B0B0Bu) << "words outside the image stay";

    // One byte short of the 24, so word 13 would be cut off. The length has to be checked before
    // the first word is written, or a refusal would leave half an image behind.
    const std::array<std::uint8_t, 23> short_image{};
    const Status refused = options_image::set_sound_image(*owner, short_image);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(options_image::word(*owner, 11), 0xABABABABu) << "a refused image changes nothing";
    // Word 10 stands at byte 10 * 4 = 40 of this image and ends at 44, so 43 bytes are again one
    // too few.
    const std::array<std::uint8_t, 43> short_values{};
    EXPECT_FALSE(options_image::set_values_image(*owner, short_values).ok());
    const auto values = options_image::values_image(*owner);
    EXPECT_EQ(values[40], 0x0B);
}

}  // namespace
}  // namespace zelk::menu

namespace zelk::menu {
namespace {

TEST(MenuTexts, MadeTextsReadTheMenusBuffers) {
    const auto owner = build_menu_owner();
    MenuTexts texts(*owner);
    // The length is given so that the closing zero is written as well; a view made from the bare
    // literal would stop before it.
    ASSERT_TRUE(owner->text_buffers.caption.write_at(0, std::string_view("Caption\0", 8), "the caption").ok());
    ASSERT_TRUE(owner->text_buffers.number_text.write_at(0, std::string_view("42\0", 3), "the number text").ok());
    // Keys 0x1001 and 0x1002 read the same buffer, the first from its start and the second from
    // byte 54.
    ASSERT_TRUE(owner->text_buffers.text.write_at(54, std::string_view("later\0", 6), "a text").ok());
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 4100), "Caption");
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 4102), "42");
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 4099), "");
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 0x1002), "later");
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 0x1001), "") << "the text from its start";
}

TEST(MenuTexts, PageNumbersFollowTheFourTextsAndTheWord) {
    const auto owner = build_menu_owner();
    MenuTexts texts(*owner);
    TextBuffers& buffers = owner->text_buffers;
    ASSERT_TRUE(buffers.page_numbers.write_at(0, std::string_view("1\0", 2), "a page number").ok());
    // A page number has a cell of 4 bytes, so byte 36 is cell 9, and its key is 4103 + 9 = 4112.
    ASSERT_TRUE(buffers.page_numbers.write_at(36, std::string_view("10\0", 3), "a page number").ok());
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 4103), "1");
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 4112), "10");
    // The number text without its end runs on through the word into the first page number.
    ASSERT_TRUE(buffers.number_text.write_at(0, std::string(256, 'n'), "the number text").ok());
    // Four characters '0' with no zero byte among them. The reading goes through 256 times 'n',
    // then "0000", then the "1" of the first page number, and stops at the zero after it.
    buffers.word.word = 0x30303030u;
    EXPECT_EQ(*string_table::made_text(&texts, nullptr, 4102), std::string(256, 'n') + "00001");
    // The last cell filled to its end has nothing after it.
    ASSERT_TRUE(buffers.page_numbers.write_at(36, "9999", "a page number").ok());
    // Key 0x1010 is 4112, the last page number again; with no zero left in its block the reading
    // is refused instead of going on past the end.
    const Result<std::string> unended = string_table::made_text(&texts, nullptr, 0x1010);
    ASSERT_FALSE(unended.ok());
    EXPECT_EQ(unended.error().text, "a string without its end in its block");
}

}  // namespace
}  // namespace zelk::menu
