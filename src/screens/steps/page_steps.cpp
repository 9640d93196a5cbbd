/*
 * Runs the slot pages, the leave question and the two times pages as thin steps: read a page or
 * choice from the menu state, fetch the names or rows, then draw or fill a text buffer. The slot
 * pages share the pages store, which keeps a word for each kind of page. Saving and loading a
 * set-up read the same word, so both show the same page. Failed look-ups are returned to the
 * caller.
 */
#include "screens/steps/page_steps.hpp"

#include "menu/actions/slot_page_actions.hpp"
#include "menu/names/name_tables.hpp"
#include "owners/access.hpp"
#include "screens/class_times/class_times_page.hpp"
#include "screens/section_times/section_best_times.hpp"
#include "screens/slot_pages/page_captions.hpp"
#include "screens/slot_pages/slot_pages.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "strings/language_text.hpp"

namespace zelk::screens::steps {
namespace {

// Copies the one word out, so the store is not held afterwards. The word must be an index from
// menu::page_word, since it is not checked here.
std::uint32_t page_word_of(Owners& owners, std::size_t word) {
    return owners.screens->pages_store.read()->pages[word];
}

// Binds the language's strings alone, without the menus' made texts that draw_page_number adds.
string_table::TextContext page_step_texts(Owners& owners) {
    return string_table::TextContext{owners.language->strings};
}

// The title is the only thing that tells the save page from the load page; names and page number
// have the same source.
Status setup_page_step(Owners& owners, std::uint32_t title) {
    OwnedDrawing drawing(owners);
    return slot_pages::draw_setup_page(drawing.context, menu::names::setup_names(owners),
                                       page_word_of(owners, menu::page_word::setup), title);
}

}  // namespace

Status draw_section_best_times(Owners& owners) {
    const std::uint32_t section =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.section; });
    // Turns the section into an index for rally_lists; a section that has no table is refused
    // here, before the list is touched.
    const std::size_t table =
        ZELK_TRY(menu::section_table(section, *owners.screens->section_tables.read()));
    std::vector<BestTimeRow> rows;
    {
        // The list is held only while its rows are built, and the scope gives it back before
        // drawing starts.
        const auto list = owners.saves->best_times_store->rally_lists[table].read();
        rows = ZELK_TRY(section_times::best_time_rows(*list));
    }
    OwnedDrawing drawing(owners);
    // Only a setting of exactly 1 asks for the hours.
    return section_times::draw_best_time_rows(drawing.context, rows, owners.language->always_show_hours == 1);
}

Status draw_page_number(Owners& owners) {
    // The text context below keeps the address of this object, so it has to be declared first and
    // outlive it. No OwnedDrawing is needed, because the step writes the number to the text
    // buffers and draws nothing itself.
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    return slot_pages::set_page_number(texts, owners.screens->text_buffers, page_word_of(owners, menu::page_word::savegame));
}

Status draw_saved_game_names(Owners& owners) {
    OwnedDrawing drawing(owners);
    return slot_pages::draw_saved_game_names(drawing.context, menu::names::savegame_names(owners),
                                             page_word_of(owners, menu::page_word::savegame));
}

Status draw_setup_save_page(Owners& owners) {
    return setup_page_step(owners, slot_pages::setup_save_title);
}

Status draw_setup_load_page(Owners& owners) {
    return setup_page_step(owners, slot_pages::setup_load_title);
}

Status draw_replay_page(Owners& owners) {
    OwnedDrawing drawing(owners);
    return slot_pages::draw_replay_page(drawing.context, menu::names::replay_names(owners),
                                        page_word_of(owners, menu::page_word::replay));
}

Status set_question_caption(Owners& owners) {
    const std::uint8_t question = owners.screens->captions_store.read()->ask_before_leaving;
    return slot_pages::set_question_caption(page_step_texts(owners), owners.screens->text_buffers, question);
}

Status draw_question_prompt(Owners& owners) {
    // The question's item shows the answer Return gives, the line under it the keys that answer.
    const bool yes = owners.screens->pages_store.read()->answer == 1;
    const string_table::TextContext texts = page_step_texts(owners);
    // The answer is written before the prompt's context is built, and a failure here or in the
    // keys line leaves the prompt undrawn.
    ZELK_TRY(slot_pages::set_question_answer(texts, owners.screens->text_buffers, yes));
    const std::string keys = ZELK_TRY(slot_pages::question_keys_line(
        texts, language::added_text_of(owners.language.get(), slot_pages::question_keys_text)));
    OwnedDrawing drawing(owners);
    return slot_pages::draw_question_prompt(drawing.context, keys);
}

Status set_replay_page_caption(Owners& owners) {
    // Whatever kind of error comes back is turned into bad input, and only its text is kept.
    const Status set = menu::pages::replay_page_caption(*owners.screens, page_step_texts(owners));
    if (!set.ok()) return Error::bad_input(set.error().text);
    return ok();
}

Status draw_class_times_page(Owners& owners) {
    class_times::ClassTimesChoice choice;
    choice.standing_class =
        static_cast<std::int32_t>(system::owner::read(owners.screens->events, [](const EventStore& e) {
            return e.selected_class;
        }));
    {
        // The first row and the highlighted player are taken in one read, so they match each
        // other.
        const auto champ = owners.screens->champ_store.read();
        choice.first = champ->first_row;
        choice.highlighted_player = static_cast<std::int32_t>(champ->words[menu::highlighted_player_word]);
    }
    choice.hours = owners.language->always_show_hours == 1;
    const class_times::ClassTimesPage page = ZELK_TRY(class_times::class_times_page(owners, choice));
    // A page without rows is a success with nothing drawn, and no drawing context is built for it.
    if (page.rows.empty()) return ok();
    OwnedDrawing drawing(owners);
    return class_times::draw_class_times_rows(drawing.context, page, choice.hours);
}

}  // namespace zelk::screens::steps
