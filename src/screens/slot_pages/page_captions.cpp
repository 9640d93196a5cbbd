/*
 * Fills the menu's text buffers with the captions of the saved-game pages and the leave question,
 * and draws the question's prompt. The setters look up or build a text, end it with a NUL where
 * needed and write it into a fixed buffer, passing a refused write back to the caller.
 * question_keys_line only builds a string, which draw_question_prompt can then print under the
 * prompt.
 */
#include "screens/slot_pages/page_captions.hpp"

#include <string>

#include <fmt/format.h>

#include "gfx/typefaces/typefaces_draw.hpp"

#include "screens/menu_items/draw_helpers.hpp"
#include "screens/value_texts.hpp"

namespace zelk::screens::slot_pages {
namespace {

constexpr std::string_view page_caption_name = "the caption";
constexpr std::string_view page_cell_name = "a page number";
// Room for three digits and a NUL, just enough for page 99, whose last cell is 999.
constexpr std::size_t page_cell_room = 4;
// The keys' line: centred (typeface 40) in the bottom band, under the answer's button.
constexpr std::uint32_t question_keys_typeface = 40;
constexpr std::int32_t question_keys_y = 430;

Status write_page_caption(menu::TextBuffers& buffers, std::string text) {
    text.push_back('\0');
    return buffers.caption.write_at(0, text, page_caption_name);
}

}  // namespace

Status set_page_number(const string_table::TextContext& texts, menu::TextBuffers& buffers, std::uint64_t page) {
    std::uint64_t first = 0;
    std::string caption;
    if (page == 10) {
        // The first number stays 0 on this path, so the cells count from 00.
        ZELK_TRY(string_table::push_id_text(texts, caption, auto_saves_caption));
    } else {
        // The page is compared, not its first number, so no page's number can wrap into range.
        if (page > 99) return Error::bad_input(std::string(numbers_off_places));
        // Page 7 gives the caption 70-79 and the cells 70 to 79.
        first = 10 * page;
        caption = two_digit_text(static_cast<std::uint32_t>(first)) + "-" +
                  two_digit_text(static_cast<std::uint32_t>(first + 9));
    }
    // Written before the cells, so a cell that is refused leaves the new caption in place.
    ZELK_TRY(write_page_caption(buffers, caption));
    for (std::uint32_t k = 0; k < 10; ++k) {
        std::string cell = two_digit_text(static_cast<std::uint32_t>(first) + k);
        cell.push_back('\0');
        ZELK_TRY(buffers.page_numbers.write_at(page_cell_room * k, cell, page_cell_name));
    }
    return ok();
}

Status set_question_caption(const string_table::TextContext& texts, menu::TextBuffers& buffers,
                            std::uint8_t question) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts, text, static_cast<strings::TextId>(first_question_text + question)));
    const std::string placed = ZELK_TRY(text_in_place(text));
    return buffers.caption.write_at(0, placed, page_caption_name);
}

Status set_question_answer(const string_table::TextContext& texts, menu::TextBuffers& buffers, bool yes) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts, text, yes ? question_yes_text : question_no_text));
    const std::string placed = ZELK_TRY(text_in_place(text));
    return buffers.title.write_at(0, placed, "the question's answer");
}

Result<std::string> question_keys_line(const string_table::TextContext& texts, std::string_view line) {
    std::string letters;
    for (const strings::TextId answer : {strings::TextId{195}, strings::TextId{196}}) {
        std::string word;
        ZELK_TRY(string_table::push_id_text(texts, word, answer));
        // A missing word adds neither a letter nor a separator.
        if (word.empty()) continue;
        // Only a to z are raised; an accented first letter is kept as it is.
        const char first = word[0] >= 'a' && word[0] <= 'z' ? static_cast<char>(word[0] - 'a' + 'A') : word[0];
        if (!letters.empty()) letters += " / ";
        // The words yes and no give "Y (yes) / N (no)".
        letters += fmt::format("{} ({})", first, word);
    }
    std::string filled(line);
    // Only the first mark is replaced, and a line without one is returned unchanged. If both words
    // are empty, the mark is simply removed.
    if (const std::size_t at = filled.find("{}"); at != std::string::npos) filled.replace(at, 2, letters);
    return filled;
}

Status draw_question_prompt(DrawContext& context, std::string_view keys) {
    ZELK_TRY(print_id_in(context, 40, question_prompt_text, 407, 290));
    if (keys.empty()) return ok();
    // The view need not end in a NUL, so a copy with one added is printed.
    ZELK_TRY(gfx::print_text_via(false, question_keys_typeface, gfx::text_bytes(std::string(keys) + '\0'), 400,
                                 question_keys_y, context.sink));
    return ok();
}

}  // namespace zelk::screens::slot_pages
