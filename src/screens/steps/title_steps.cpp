/*
 * Fills the menus' title, caption and number-text buffers for the function lists. A step takes its
 * text id from a constant, from the current player or from a titles list, then resolves it through
 * a text context made of the language's strings and the menu's own texts. The page title and the
 * best scores caption share one helper, which checks the index against the list's length before
 * reading the list.
 */
#include "screens/steps/title_steps.hpp"

#include "game_data/players_store.hpp"
#include "menu_state/lists_store.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/screen_texts.hpp"
#include "screens/value_texts.hpp"

namespace zelk::screens {
namespace {

constexpr strings::TextId first_gearing_title = 543, slideshow_title = 829;
constexpr strings::TextId first_player_text = 401, number_tail_text = 368;

std::uint32_t titled_player(Owners& owners) {
    return system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
}

// Buffer `buffer` := the text of entry `index` of the titles list `list`, a list of `count` titles.
Status set_listed_title(Owners& owners, std::uint32_t list, std::uint32_t index, std::uint32_t count,
                        std::string_view past, PlainBuffer<256>& buffer) {
    // The count is the first index refused: of 12 titles, 0 to 11 pass and 12 returns the error
    // with the buffer still unwritten.
    if (index >= count) return Error::bad_input(std::string(past));
    const std::uint32_t id = menu::lists::get(owners.screens->lists_store, list, index);
    menu::MenuTexts places(*owners.screens);
    // The context keeps a pointer to places, so places must outlive every use of texts.
    const string_table::TextContext texts{owners.language->strings, &places};
    return plain_buffer::set_caption_text(texts, id, buffer);
}

}  // namespace

Status set_gearing_title_step(Owners& owners) {
    const std::uint32_t player = titled_player(owners);
    // The player indexes the array of records, so the check must stand before the read: 0 to 3
    // pass, 4 is refused.
    if (player >= 4) return Error::bad_input(std::string(current_player_past_four));
    const std::uint32_t gearing = system::owner::read(
        owners.players->players[player], [](const PlayerRecord& record) { return record.u32(player_field::gearing); });
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    // The gearing titles have consecutive ids: gearing 0 gives 543, gearing 2 gives 545.
    ZELK_TRY(plain_buffer::set_caption_text(texts, first_gearing_title + gearing, owners.screens->text_buffers.title));
    // Stored only after the title is written; when the text fails, the step has already returned
    // and gearing_shown keeps its former value.
    owners.screens->flow_store.write()->gearing_shown = gearing;
    return ok();
}

Status set_page_title_step(Owners& owners) {
    const std::uint32_t page = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_page; });
    return set_listed_title(owners, menu::list_id::page_titles, page, 4, title_page_past_four,
                            owners.screens->text_buffers.title);
}

Status set_best_scores_caption_step(Owners& owners) {
    const std::uint32_t page = owners.screens->pages_store.read()->pages[menu::page_word::scores];
    return set_listed_title(owners, menu::list_id::best_scores_titles, page, 12, scores_title_past_twelve,
                            owners.screens->text_buffers.caption);
}

Status set_slideshow_title_step(Owners& owners) {
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    return plain_buffer::set_caption_text(texts, slideshow_title, owners.screens->text_buffers.title);
}

Status set_player_number_text_step(Owners& owners) {
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    std::string text;
    // Player 0 takes id 401 and player 3 takes id 404.
    ZELK_TRY(string_table::push_id_text(texts, text, first_player_text + titled_player(owners)));
    text += " ";
    ZELK_TRY(string_table::push_id_text(texts, text, number_tail_text));
    // Adds the NUL that ends the line in the buffer, and refuses a text of more than 255 bytes.
    const std::string placed = ZELK_TRY(text_in_place(text));
    return owners.screens->text_buffers.number_text.write_at(0, placed, "the number text");
}

}  // namespace zelk::screens
