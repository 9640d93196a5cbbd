// The name entries over a typed-text queue filled by hand and a fixed-width font: what is taken,
// what the width limit and the keys do, which slot a line names, the cursor, and the set-up file
// that Return writes.
#include <fstream>
#include <mutex>
#include <vector>

#include "names_fixture.hpp"
#include "menu/service/setup_slot_file.hpp"
#include "saves/slot_names.hpp"
#include "game_data/names_store.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::menu::test_names {
namespace {

// Runs the name entries one frame at a time: a test picks the slot with set_page, starts the entry
// with begin_entry, queues text or a key, and calls the edit function once for each frame. The
// outcome is read from the slot's 32 bytes and from the entry's state. begin_entry sets only the
// entry's own state, so what the slot holds at the start is up to the test. The set-up table has
// 3200 / 32 = 100 slots, the saved games' 3520 / 32 = 110.
class NameEntry : public NamesFixture {
  protected:
    PlainBuffer<3200>& setups() { return owners->saves->slots.setup_names; }
    PlainBuffer<3520>& saved_games() { return owners->saves->slots.savegame_names; }
};

TEST_F(NameEntry, TypedBytesGoIntoTheSlotWithoutTheZeroBytesAndTheCursorAfterThem) {
    set_page(page_word::setup, 0, 8);  // slot 7
    begin_entry("Old");
    // The length is given because a plain literal would end at its zero byte. Of the 7 bytes 6 are
    // kept, and the cursor is not counted in the entry's length.
    type(std::string_view("Gr\0avel", 7));
    ASSERT_TRUE(edit_setup_name(context));
    EXPECT_EQ(slot_text(setups(), 7), "Gravel_");
    EXPECT_EQ(entry().length, 6u);
    EXPECT_EQ(entry().active, 1);
}

TEST_F(NameEntry, AtTheMaximumOneMoreCharacterIsTakenAndNoMore) {
    menu().loop_store.write()->entry_max = 3;
    set_page(page_word::setup, 0, 1);
    begin_entry("");
    type("abcdef");
    ASSERT_TRUE(edit_setup_name(context));
    // At length 3 the entry still takes the d; at 4 it is past the maximum, and e and f are
    // dropped.
    EXPECT_EQ(slot_text(setups(), 0), "abcd_");
    EXPECT_EQ(entry().length, 4u);
}

TEST_F(NameEntry, ACharacterThatMakesTheName236PixelsWideIsRemoved) {
    set_page(page_word::savegame, 0, 3);  // slot 2
    begin_entry("");
    menu().draw_work_store.write()->blink_slow = 1;
    type("abWc");  // 20 + 236: W goes, c stays
    ASSERT_TRUE(edit_savegame_name(context));
    EXPECT_EQ(slot_text(saved_games(), 2), "abc_");
    EXPECT_EQ(entry().length, 3u);
    // 236 on its own is too wide as well.
    set_page(page_word::setup, 0, 1);
    begin_entry("");
    type("W");
    ASSERT_TRUE(edit_setup_name(context));
    EXPECT_EQ(slot_text(setups(), 0), "_");
}

TEST_F(NameEntry, TheSetupLinesNameTheirSlotsAndLineSeventeenRepeatsSixteen) {
    const std::pair<std::uint32_t, std::size_t> lines[] = {{1, 30}, {16, 45}, {17, 45}, {18, 46}, {31, 59}};
    for (const auto& [line, slot] : lines) {
        set_slot(setups(), slot, "");
        set_page(page_word::setup, 1, line);
        begin_entry("");
        type("x");
        ASSERT_TRUE(edit_setup_name(context)) << line;
        EXPECT_EQ(slot_text(setups(), slot), "x_") << line;
    }
}

// The text field (and the on-screen keyboard) stands on the row the page draws the slot's name
// on: the set-up page's second column from its line 17, the saved games' five rows a column.
TEST_F(NameEntry, TheEntrysLineIsItsSlotsRowOnThePage) {
    struct Case {
        std::size_t page_word;
        std::uint32_t page, line;
        std::int32_t row;
    };
    for (const Case c : {Case{page_word::setup, 0, 2, 97}, Case{page_word::setup, 1, 17, 68},
                         Case{page_word::setup, 2, 31, 474}, Case{page_word::savegame, 0, 1, 181},
                         Case{page_word::savegame, 3, 7, 210}}) {
        set_page(c.page_word, c.page, c.line);
        begin_entry("");
        type("x");
        ASSERT_TRUE(c.page_word == page_word::setup ? edit_setup_name(context) : edit_savegame_name(context)) << c.line;
        shell::TextEntry& field = shell::text_entry();
        // type takes this same lock, so it is held only after the edit and let go at the end of
        // each pass.
        const std::lock_guard hold(field.lock);
        EXPECT_TRUE(field.text_entry_at.has_value());
        EXPECT_EQ(field.text_entry_y, c.row) << c.page << " " << c.line;
    }
}

TEST_F(NameEntry, LineZeroOnPageZeroIsRefused) {
    set_page(page_word::setup, 0, 0);
    begin_entry("");
    auto setup = edit_setup_name(context);
    ASSERT_FALSE(setup);
    EXPECT_EQ(setup.error().text, "slot past the name table");
    set_page(page_word::savegame, 0, 0);
    auto saved_game = edit_savegame_name(context);
    ASSERT_FALSE(saved_game);
    EXPECT_EQ(saved_game.error().text, "highlighted name past the list");
    // On a later page line 0 names the slot before the page's first.
    set_page(page_word::savegame, 3, 0);
    type("z");
    ASSERT_TRUE(edit_savegame_name(context));
    // The slot is 3 * 10 + 0 - 1 = 29. Only the first character is compared, as the cursor after
    // it comes and goes with the blink.
    EXPECT_EQ(slot_text(saved_games(), 29).front(), 'z');
}

TEST_F(NameEntry, TheSavedGameCursorBlinksAndTheSetupCursorStays) {
    set_page(page_word::savegame, 0, 1);
    begin_entry("", 0);
    type("ab");
    menu().draw_work_store.write()->blink_slow = 0;
    ASSERT_TRUE(edit_savegame_name(context));
    EXPECT_EQ(slot_text(saved_games(), 0), "ab");
    menu().draw_work_store.write()->blink_slow = 1;
    ASSERT_TRUE(edit_savegame_name(context));
    EXPECT_EQ(slot_text(saved_games(), 0), "ab_");
    // The replay entry answers true on a frame without its cursor.
    set_page(page_word::replay, 0, 1);
    begin_entry("", 0);
    // The cursor shows on odd counts and is hidden on even ones: 2 hides it as 0 did, and 3 shows
    // it as 1 did.
    menu().draw_work_store.write()->blink_slow = 2;
    EXPECT_EQ(edit_replay_name(context).value(), true);
    menu().draw_work_store.write()->blink_slow = 3;
    EXPECT_EQ(edit_replay_name(context).value(), false);
    // The set-up cursor is drawn whatever the blink.
    set_page(page_word::setup, 0, 1);
    begin_entry("", 0);
    menu().draw_work_store.write()->blink_slow = 0;
    ASSERT_TRUE(edit_setup_name(context));
    EXPECT_EQ(slot_text(setups(), 0), "_");
}

TEST_F(NameEntry, AFullNameKeepsTheCursorInsideItsSlot) {
    set_slot(setups(), 7, std::string(31, 'a'));
    set_slot(setups(), 8, "Next");
    set_page(page_word::setup, 0, 8);
    // With 31 characters the last byte is the NUL. A cursor put there would push the NUL on to
    // byte 32, the first byte of slot 8, and that slot would read as empty.
    begin_entry("", 31);
    ASSERT_TRUE(edit_setup_name(context));
    EXPECT_EQ(slot_text(setups(), 7), std::string(31, 'a'));
    EXPECT_EQ(slot_text(setups(), 8), "Next");
}

TEST_F(NameEntry, ReturnOnAnEmptyNameBringsTheOldOneBackWholeAndWritesTheSetup) {
    set_page(page_word::setup, 0, 8);
    set_slot(setups(), 7, "");
    begin_entry("Gravel set");
    press(key_return);
    ASSERT_TRUE(edit_setup_name(context));
    EXPECT_EQ(slot_text(setups(), 7), "Gravel set");
    EXPECT_EQ(entry().length, 10u);
    EXPECT_EQ(entry().active, 0);
    EXPECT_TRUE(std::filesystem::exists("savedata/carsetup/carset07"));
    ASSERT_TRUE(saves::carsetup_slot_name(owners->saves->slots, 7));
}

TEST_F(NameEntry, ASetupThatCannotBeWrittenIsLoggedAndItsNamePutBack) {
    std::filesystem::remove_all("savedata/carsetup");
    // A plain file under the folder's name makes the write fail. The edit still answers success,
    // and the typed New does not stay in the slot.
    std::ofstream("savedata/carsetup") << "a file where the folder would be";
    set_page(page_word::setup, 0, 8);
    begin_entry("Tarmac");
    type("New");
    press(key_return);
    ASSERT_TRUE(edit_setup_name(context));
    EXPECT_TRUE(log.contains("service: the set-up in slot 7 was not written"));
    EXPECT_EQ(slot_text(setups(), 7), "Tarmac");
}

TEST_F(NameEntry, EscapeBackspaceAndDelete) {
    set_page(page_word::replay, 0, 2);  // slot 1
    begin_entry("Kept");
    type("abc");
    // Text and key are both waiting in the same frame, and the text is taken first: abc goes in,
    // then Backspace removes the c.
    press(key_backspace);
    menu().draw_work_store.write()->blink_slow = 1;
    ASSERT_TRUE(edit_replay_name(context));
    EXPECT_EQ(slot_text(owners->saves->slots.replay_names, 1), "ab_");
    press(key_delete);
    ASSERT_TRUE(edit_replay_name(context));
    EXPECT_EQ(slot_text(owners->saves->slots.replay_names, 1), "_");
    EXPECT_EQ(entry().length, 0u);
    press(key_escape);
    // blink_slow is still 1, a count on which the cursor shows, so the true here comes from Escape
    // and not from a frame without the cursor.
    EXPECT_EQ(edit_replay_name(context).value(), true);
    EXPECT_EQ(slot_text(owners->saves->slots.replay_names, 1), "Kept");
    EXPECT_EQ(entry().active, 0);
    EXPECT_EQ(menu().captions_store.read()->ask_before_leaving, 1);
}

TEST_F(NameEntry, APlayerNameReturnedFromAnEmptyEntryIsTheOldOne) {
    // A player's old name is kept in names.edited and not in the entry's saved text, which is why
    // begin_entry is given an empty one.
    system::owner::write(owners->players->names.edited, [](Image<32>& kept) { kept.put_text(0, "Ari"); });
    const auto clear_first_name = [&] {
        ASSERT_TRUE(names_store::write_names(owners->players->names, 0, std::string(32, '\0'), "a test's name"));
    };
    clear_first_name();
    begin_entry("");
    type("Bo");
    // Return in the same frame as the first text still counts the entry as empty, so the old name
    // comes back and Bo is lost.
    press(key_return);
    ASSERT_TRUE(edit_player_name(context));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(names_store::name_entry(owners->players->names, 0).data())), "Ari");
    EXPECT_EQ(entry().active, 0);
    // Typed on a later frame, the name stays.
    clear_first_name();
    begin_entry("");
    type("Bo");
    ASSERT_TRUE(edit_player_name(context));
    press(key_return);
    ASSERT_TRUE(edit_player_name(context));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(names_store::name_entry(owners->players->names, 0).data())), "Bo");
}

TEST_F(NameEntry, APlayerNameStopsAtThirtyCharactersSoItsNextFrameIsNoRefusal) {
    ASSERT_TRUE(names_store::write_names(owners->players->names, 0, std::string(32, '\0'), "a test's name"));
    begin_entry("");
    // 40 characters of 5 pixels are 200, under the 236 limit, so it is the count and not the width
    // that stops the name at 30.
    type(std::string(40, 'i'));
    ASSERT_TRUE(edit_player_name(context));
    EXPECT_EQ(entry().length, 30u);
    EXPECT_TRUE(edit_player_name(context));
}

struct SlotFileCase {
    std::uint32_t slot;
    const char* file;
};

TEST_F(NameEntry, TheSetupSlotFileHoldsItsHeadNameAndValues) {
    for (const SlotFileCase& c : {SlotFileCase{0, "savedata/carsetup/carset00"}, SlotFileCase{99, "savedata/carsetup/carset99"}}) {
        // The file takes the slot's bytes as they are, the zero byte and the tail included, while
        // the name read back from it ends at the zero byte.
        std::string name = "Snow" + std::string("\0tail", 5);
        set_slot(setups(), c.slot, name);
        system::owner::write(owners->players->service, [](ServiceRecord& s) {
            s.values[0].chosen = 3, s.values[1].chosen = 4, s.values[2].chosen = 55, s.values[3].chosen = 66;
        });
        system::owner::write(owners->players->players[0], [](PlayerRecord& r) {
            r.set_u32(player_field::setup_brake_balance, 7);
            r.set_u32(player_field::setup_steering_sensitivity, 8);
        });
        // A write that succeeds holds the value false, so the value is compared here and not the
        // truth of the result.
        ASSERT_EQ(service::write_setup_slot(*owners, c.slot).value(), false);
        const std::vector<std::uint8_t> bytes = dir.read(c.file);
        ASSERT_EQ(bytes.size(), 72u) << c.file;
        Image<72> file;
        file.put_bytes(0, bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), 4), "CRSU");
        EXPECT_EQ(file.u32(4), 0u);
        EXPECT_EQ(file.u32(8), 0x00050000u);
        EXPECT_EQ(file.u32(12), 0x7E8CFDFBu);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 16), 9), name.substr(0, 9));
        // The file's order is not the record's: service values 1, 2, 3 and 0 stand at places 0, 2,
        // 3 and 5, and the two words of player 0's record at 1 and 4. They start after the 32-byte
        // name, at 16 + 32 = 48, and end at 72, the file's size.
        const std::uint32_t values[] = {4, 7, 55, 66, 8, 3};
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(file.u32(48 + 4 * k), values[k]) << k;
        ASSERT_EQ(saves::carsetup_slot_name(owners->saves->slots, c.slot).value(), saves::SlotState::Named);
        EXPECT_EQ(slot_text(setups(), c.slot), "Snow");
    }
    EXPECT_FALSE(std::filesystem::exists("savedata/carsetup/carset00.tmp"));
    auto past = service::write_setup_slot(*owners, 100);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "slot past the name table");
}

}  // namespace
}  // namespace zelk::menu::test_names
