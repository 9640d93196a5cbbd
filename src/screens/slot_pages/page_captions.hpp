// The captions of the slot pages and of the leave question: the saved games' page range with its
// ten page-number cells, the question's caption and its prompt.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::screens::slot_pages {

inline constexpr std::string_view numbers_off_places = "a page whose numbers do not fit their places";
inline constexpr strings::TextId auto_saves_caption = 8658;
inline constexpr strings::TextId first_question_text = 1387;
inline constexpr strings::TextId question_prompt_text = 1335;

// Saved-game page p: the caption "10p-10p+9" (each number at least two digits) and the cells
// 10p .. 10p + 9; page 10 (the automatic saves) has added text 8658 as its caption and the cells
// 00 .. 09. A page whose first number is past 990 is refused, nothing written.
Status set_page_number(const string_table::TextContext& texts, menu::TextBuffers& buffers, std::uint64_t page);

// The caption := the text of question 1387 + `question` (empty when the lexicon has no such
// text: the lookup notes the first such failure of the run).
Status set_question_caption(const string_table::TextContext& texts, menu::TextBuffers& buffers,
                            std::uint8_t question);

// The question's answers as its item shows them (added texts "menus.answer_yes" and
// "menus.answer_no": "Yes, leave", "No, stay"), and the line under
// it that names the keys: added text "menus.question_keys" with its "{}" made the answer letters
// (the first letters of the language's answer texts 195 and 196, which the question keys read).
inline constexpr strings::TextId question_yes_text = 0x21E9, question_no_text = 0x21EA;
inline constexpr strings::TextId question_keys_text = 0x21E8;

// The title buffer (the item's text) := the answer's word.
Status set_question_answer(const string_table::TextContext& texts, menu::TextBuffers& buffers, bool yes);
// The keys' line from that text (Windows-1252): "Y (yes) or N (no)" in place of its "{}".
Result<std::string> question_keys_line(const string_table::TextContext& texts, std::string_view line);

// Text 1335 in typeface 40 at (407, 290); the keys' line centred under the answer.
Status draw_question_prompt(DrawContext& context, std::string_view keys);

}  // namespace zelk::screens::slot_pages
