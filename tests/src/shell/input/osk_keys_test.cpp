/*
 * Drives the on-screen keyboard by menu keys and by pad events and checks what it types. Most key
 * tests place the selection in the shared text entry, send a key straight to the input store, then
 * read the selection, the typed queue, the echo or the last key. The layout tests only query the
 * character and label lookups. The last two tests go through the whole event pump at chosen game
 * times, since there the order of press, request for text and next pump decides whether the
 * keyboard opens.
 */
#include <string>

#include "pad_fixture.hpp"
#include "shell/on_screen_keyboard/osk_layouts.hpp"
#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::shell::test_pads {
namespace {

// Copies the queue without taking from it, so a test can look at it repeatedly.
std::string queued(const TextEntry& entry) {
    return std::string(entry.typed_text.begin(), entry.typed_text.end());
}

// The keyboard shown, in lower case, at a selected key.
class KeyboardKeys : public PadPump {
  protected:
    // Giving keyboard_shift a value is what shows the keyboard. The queue and the echo are left
    // alone, so text typed before a move of the selection stays. The lock is released on return,
    // before any key is sent.
    void show_at(std::uint64_t row, std::uint64_t column, std::uint8_t layout = 0, bool shift = false) {
        TextEntry& entry = text_entry();
        std::lock_guard hold(entry.lock);
        entry.keyboard_shift = shift;
        entry.keyboard_layout = layout;
        entry.keyboard_row = row;
        entry.keyboard_column = column;
    }
    void send(MenuKey key) { send_menu_key(*input_, key); }
    TextEntry& entry() { return text_entry(); }
};

TEST_F(KeyboardKeys, MovesKeepTheSelectionsPlaceAcrossRows) {
    struct Case {
        std::uint64_t row, column;
        MenuKey key;
        std::uint64_t to_row, to_column;
    };
    // Rows 0 to 3 have ten keys and row 4 has six, so a column is scaled on the way: 9 becomes 5
    // and 4 becomes 2 going down, 5 becomes 9 and 2 becomes 4 coming back. All four edges wrap
    // round.
    const Case cases[] = {
        {3, 9, MenuKey::Down, 4, 5},  {4, 5, MenuKey::Up, 3, 9},   {4, 0, MenuKey::Left, 4, 5},
        {4, 5, MenuKey::Right, 4, 0}, {0, 0, MenuKey::Up, 4, 0},   {4, 2, MenuKey::Down, 0, 4},
        {2, 0, MenuKey::Left, 2, 9},  {1, 4, MenuKey::Down, 2, 4}, {3, 4, MenuKey::Down, 4, 2},
    };
    for (const Case& c : cases) {
        show_at(c.row, c.column);
        send(c.key);
        EXPECT_EQ(entry().keyboard_row, c.to_row) << c.row << "," << c.column;
        EXPECT_EQ(entry().keyboard_column, c.to_column) << c.row << "," << c.column;
        // A move is used up by the keyboard and leaves no key behind.
        EXPECT_EQ(take_last_key(), 0);
    }
}

TEST(KeyboardLayouts, CharactersAndTheShiftRule) {
    struct Case {
        std::uint8_t layout;
        std::uint64_t row, column;
        bool shift;
        std::uint8_t character;
    };
    // Shift changes letters only, so '4' and '@' stay. Accented letters drop by 0x20, as 0xE1 to
    // 0xC1, but 0xDF and 0xFF keep their value.
    const Case cases[] = {
        {0, 1, 0, false, 'q'}, {0, 1, 0, true, 'Q'},   {0, 0, 3, true, '4'},  {0, 3, 9, true, '@'},
        {1, 1, 0, true, '!'},  {1, 2, 9, false, '\\'}, {1, 3, 9, true, '^'},  {2, 0, 0, false, 0xE1},
        {2, 0, 0, true, 0xC1}, {2, 0, 9, true, 0xDF},  {2, 1, 9, true, 0xFF}, {2, 2, 5, true, 0xD8},
        {2, 3, 0, true, 0xA1}, {2, 1, 8, true, 0xDD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(osk::key_character(c.layout, c.row, c.column, c.shift), c.character)
            << int(c.layout) << " " << c.row << "," << c.column;
    }
    // 0xF7 lies among the accented lower-case letters without being one, so a plain range test
    // would wrongly change it.
    EXPECT_EQ(osk::upper_case(0xF7), 0xF7);
    EXPECT_EQ(osk::upper_case(0xFE), 0xDE);
}

// A switching key is labelled with what a press leads to: "ABC" while lower case is on, and "abc"
// on the key of the layout already shown, because pressing it returns to the letters.
TEST(KeyboardLayouts, FunctionKeyLabels) {
    EXPECT_EQ(osk::key_label(0, 4, 0, false), "ABC");
    EXPECT_EQ(osk::key_label(0, 4, 0, true), "abc");
    EXPECT_EQ(osk::key_label(0, 4, 1, false), "!?#");
    EXPECT_EQ(osk::key_label(1, 4, 1, false), "abc");
    EXPECT_EQ(osk::key_label(0, 4, 2, false), "\xE1\xE9\xE7");
    EXPECT_EQ(osk::key_label(2, 4, 2, false), "abc");
    EXPECT_EQ(osk::key_label(0, 4, 3, false), "space");
    EXPECT_EQ(osk::key_label(0, 4, 4, false), "del");
    EXPECT_EQ(osk::key_label(0, 4, 5, false), "ok");
    EXPECT_EQ(osk::key_label(2, 0, 7, true), "\xC7");
}

TEST_F(KeyboardKeys, EnterTypesIntoTheQueueAndTheEcho) {
    show_at(1, 2);
    send(MenuKey::Enter);
    show_at(2, 0, 2, true);
    send(MenuKey::Enter);
    show_at(4, 3);
    send(MenuKey::Enter);
    EXPECT_EQ(queued(entry()), "e\xD3 ");
    EXPECT_EQ(entry().keyboard_text, "e\xD3 ");
    // Delete shortens the echo at once but doesn't touch the queue.
    send(MenuKey::Delete);
    EXPECT_EQ(entry().keyboard_text, "e\xD3");
    EXPECT_EQ(take_last_key(), code_backspace);
    EXPECT_EQ(queued(entry()), "e\xD3 ");  // the field takes the backspace as a key
}

TEST_F(KeyboardKeys, TheEchoKeepsItsLast64AndAFullQueueTypesNothing) {
    show_at(0, 0);
    for (int i = 0; i < 64; ++i) send(MenuKey::Enter);
    // The 64 presses filled the queue; without emptying it the '2' would be refused. The echo is
    // full too, so the '2' pushes out the oldest '1'.
    entry().typed_text.clear();
    show_at(0, 1);
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_text, std::string(63, '1') + "2");
    // The queue holds one '2' already, so 63 of these presses fit and the last 7 type nothing.
    for (int i = 0; i < 70; ++i) send(MenuKey::Enter);
    EXPECT_EQ(entry().typed_text.size(), 64u);
    EXPECT_EQ(entry().keyboard_text, std::string(63, '2') + "2");
}

TEST_F(KeyboardKeys, FunctionKeys) {
    show_at(4, 0);
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_shift, std::optional<bool>(true));
    // The selection stays on the pressed key, so a second Enter undoes the first.
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_shift, std::optional<bool>(false));
    show_at(4, 1);
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_layout, 1);
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_layout, 0);
    // Starts from layout 1 to show that the accents key goes straight to 2, and that its second
    // press returns to the letters, not to layout 1.
    show_at(4, 2, 1);
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_layout, 2);
    send(MenuKey::Enter);
    EXPECT_EQ(entry().keyboard_layout, 0);
    show_at(4, 4);
    send(MenuKey::Enter);
    EXPECT_EQ(take_last_key(), code_backspace);
    send(MenuKey::Tab);
    EXPECT_EQ(take_last_key(), code_tab);
    send(MenuKey::EscapeHeld);
    EXPECT_EQ(key_state(code_escape), 0xFF);
    send(MenuKey::EscapeReleased);
    EXPECT_EQ(key_state(code_escape), 0);
    show_at(4, 5);
    send(MenuKey::Enter);
    // "ok" hides the keyboard and sends Return; Back below hides it too but sends Escape.
    EXPECT_FALSE(entry().keyboard_shift);
    EXPECT_EQ(take_last_key(), code_return);
    show_at(0, 0);
    send(MenuKey::Back);
    EXPECT_FALSE(entry().keyboard_shift);
    EXPECT_EQ(take_last_key(), code_escape);
    EXPECT_EQ(input_->menu_signal.load(), 0);  // the menus saw no enter or back of their own
}

// Enter from a pad marks pad typing; a text field that then asks for text opens the keyboard,
// which types into the queue the field takes, and start closes it with Return.
TEST_F(PadPump, TheKeyboardOpensForPadTypingAndTypesIntoTheQueue) {
    // With the keyboard hidden, the south button acts as Return.
    pump_at(0, {pad_button(south, true), pad_button(south, false)});
    EXPECT_EQ(take_last_key(), code_return);
    // Nothing is queued yet; the call matters because it is the field's request for text, which
    // the pump at 10 answers.
    EXPECT_TRUE(text::take_typed_text().empty());
    pump_at(10);
    EXPECT_EQ(text_entry().keyboard_shift, std::optional<bool>(false));
    // Right and down lead from '1' at row 0, column 0 to 'w' at row 1, column 1. South now types
    // that character, so no Return is left.
    pump_at(20, {pad_button(dpad_right, true), pad_button(dpad_right, false), pad_button(dpad_down, true),
                 pad_button(dpad_down, false), pad_button(south, true), pad_button(south, false)});
    EXPECT_EQ(take_last_key(), 0);
    const std::deque<std::uint8_t> typed = text::take_typed_text();
    EXPECT_EQ(std::string(typed.begin(), typed.end()), "w");
    pump_at(30, {pad_button(start, true), pad_button(start, false)});
    EXPECT_FALSE(text_entry().keyboard_shift);
    EXPECT_EQ(take_last_key(), code_return);
    EXPECT_EQ(input_->start_presses.load(), 0u);
}

TEST_F(PadPump, TheKeyboardStaysHiddenForKeyboardTyping) {
    pump_at(0, {pad_button(south, true), pad_button(south, false)});
    // A Return from the real keyboard at 5 cancels the pad typing marked at 0. The request and the
    // pump at 10 match the test above, so this key makes the difference.
    sdl::Event enter;
    enter.kind = sdl::Event::Kind::Key;
    enter.scancode = sdl::scancode_return;
    enter.down = true;
    pump_at(5, {enter});
    (void)text::take_typed_text();
    pump_at(10);
    EXPECT_FALSE(text_entry().keyboard_shift);
}

}  // namespace
}  // namespace zelk::shell::test_pads
