/*
 * Runs the edit step frame by frame on one field of the net text store: typed bytes are appended
 * while the measured text fits, then the frame's key is applied, and a status or an error comes
 * back. The tests prepare the field and the edit state through the fixture, call frame and read
 * the field again. Widths come from the scene's test font, where A, B, C and H are 3 wide with 1
 * between characters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gfx/typefaces/typefaces_edit.hpp"
#include "text_fixture.hpp"

namespace zelk::gfx {
namespace {

struct EditText : ::testing::Test {
    test::TextScene scene;
    NetTextFields fields;
    InlineSection<TextEdit> state;
    EditText() {
        auto edit = state.write();
        edit->active = 1;
        edit->max_width = 11;  // "ABC"
        edit->slot = 36;       // a measuring slot
        edit->field = 2;
    }
    // Copies up to the first 0, so the field must hold one; Failures fills the whole field and
    // therefore does not call this.
    std::string text(std::uint8_t number = 2) {
        return std::string(reinterpret_cast<const char*>(edited_field(fields, number)->read()->data()));
    }
    // Clearing the whole cell first supplies the 0 that ends the text, so bytes has to be shorter
    // than edited_text_bytes.
    void set_text(std::string_view bytes) {
        auto cell = edited_field(fields, 2)->write();
        std::memset(cell->data(), 0, edited_text_bytes);
        std::memcpy(cell->data(), bytes.data(), bytes.size());
    }
    Result<std::uint8_t> frame(std::string_view typed, std::uint32_t key = 0) {
        return edit_text_typed(fields, state, key, *scene.owner,
                               {reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size()});
    }
};

TEST_F(EditText, FieldsAreKeptInTheOrder3124) {
    EXPECT_EQ(edited_field(fields, 3), &fields.cells[0]);
    EXPECT_EQ(edited_field(fields, 1), &fields.cells[1]);
    EXPECT_EQ(edited_field(fields, 2), &fields.cells[2]);
    EXPECT_EQ(edited_field(fields, 4), &fields.cells[3]);
    EXPECT_EQ(edited_field(fields, 0), nullptr);
    EXPECT_EQ(edited_field(fields, 5), nullptr);
}

TEST_F(EditText, TypedCharactersAppendWhileTheyFit) {
    EXPECT_EQ(frame("A\x07"
                    "B")
                  .value(),
              edit_going_on);  // bytes below 32 are skipped
    EXPECT_EQ(text(), "AB");
    // "ABC" is 11 wide and fits; "ABCA" (15) does not.
    EXPECT_EQ(frame("CA").value(), edit_going_on);
    EXPECT_EQ(text(), "ABC");
    EXPECT_EQ(scene.slot(36).box_width, 15u);  // the last measure (ABCA) is kept in the slot
    set_text("A");
    EXPECT_EQ(frame("HHB").value(), edit_going_on);  // "AHH" 11 fits, "AHHB" does not
    EXPECT_EQ(text(), "AHH");
}

TEST_F(EditText, ARefusedCharacterLeavesTheFollowingOnesToBeTried) {
    state.write()->max_width = 10;
    set_text("A");
    // "AB" (7) fits, "ABC" (11) does not, "AB?" (10, the question mark is 2 wide) does.
    EXPECT_EQ(frame("BC?").value(), edit_going_on);
    EXPECT_EQ(text(), "AB?");
}

// From 62 characters the first B makes 63 and the second is refused, although the width limit is
// nowhere near; the byte left over holds the closing 0.
TEST_F(EditText, AFieldHoldsAtMost63Characters) {
    state.write()->max_width = 1 << 20;
    set_text(std::string(62, 'A'));
    EXPECT_EQ(frame("BB").value(), edit_going_on);
    EXPECT_EQ(text(), std::string(62, 'A') + "B");
}

TEST_F(EditText, Keys) {
    {
        auto edit = state.write();
        const std::string before = "AB";
        std::memcpy(edit->saved.write()->data(), before.data(), 2);
    }
    set_text("AB");
    EXPECT_EQ(frame("C", key_rub_out).value(), edit_going_on);
    EXPECT_EQ(text(), "AB");  // C typed, then rubbed out
    EXPECT_EQ(frame("", key_clear_text).value(), edit_going_on);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(frame("", key_rub_out).value(), edit_going_on);  // nothing to rub out
    EXPECT_EQ(text(), "");
    // Cancelling puts the kept copy back into the emptied field, and the C typed in the same frame
    // is lost.
    EXPECT_EQ(frame("C", key_cancel_edit).value(), edit_cancelled);
    EXPECT_EQ(text(), "AB");
    EXPECT_EQ(state.read()->active, 0);

    // Not editing: nothing changes and the status is 1.
    EXPECT_EQ(frame("C", key_rub_out).value(), edit_not_editing);
    EXPECT_EQ(text(), "AB");

    state.write()->active = 1;
    // Ending keeps the C typed in the same frame. The status equals that of a frame without an
    // edit, so it does not tell the two apart.
    EXPECT_EQ(frame("C", key_end_edit).value(), edit_not_editing);
    EXPECT_EQ(text(), "ABC");
    EXPECT_EQ(state.read()->active, 0);
}

TEST_F(EditText, Failures) {
    // With no 0 left in the field, the end of the text cannot be found and rubbing out fails.
    std::memset(edited_field(fields, 2)->write()->data(), 'A', edited_text_bytes);
    auto endless = frame("", key_rub_out);
    ASSERT_FALSE(endless.ok());
    EXPECT_EQ(endless.error().text, edited_text_without_end);

    // Field number 0 has no cell, so the step fails before any typing.
    state.write()->field = 0;
    auto none = frame("A");
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text, no_edited_text);

    state.write()->field = 1;
    scene.slot(36).glyph_table = 0x4C3F;  // no such table: the measuring error passes up
    auto unmeasured = frame("A");
    ASSERT_FALSE(unmeasured.ok());
    EXPECT_EQ(unmeasured.error().text, nothing_there);
}

}  // namespace
}  // namespace zelk::gfx
