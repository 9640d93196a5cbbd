/*
 * Draws the card in one fixed order, printing values and their labels as it goes. The marker
 * places and the start time come from the stage's record; the other values come from a reader that
 * is called once, part way through. Texts built here go out through the shared text buffer one at
 * a time. The first step that refuses returns at once, so the steps below it are not reached.
 */
#include "screens/best_times/stage_card.hpp"

#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

namespace rf = records::record_field;

constexpr std::size_t long_text_room = 1024;

std::uint32_t card_word(std::span<const std::uint8_t> record, std::size_t at) {
    return static_cast<std::uint32_t>(records::stages_store::field_i32(record, at));
}

// A built text and the text of a label id after it, through the shared text buffer.
Status print_with_label(DrawContext& context, std::string text, std::uint32_t label, std::int32_t x, std::int32_t y) {
    std::string label_text = ZELK_TRY(id_text(context, label));
    while (!label_text.empty() && label_text.back() == '\0') label_text.pop_back();
    ZELK_TRY(print_shared(context, 15, text + label_text, x, y));
    return ok();
}

// A length of 0 prints an empty text with no unit label. Any unit but 0 takes label 1392, and a
// length that hundredths_text gives no text for becomes the div_traps refusal.
Status draw_card_length(DrawContext& context, std::uint32_t length, std::uint32_t unit) {
    if (length == 0) {
        ZELK_TRY(print_shared(context, 15, "", 700, 232));
        return ok();
    }
    const std::optional<std::string> text = hundredths_text(length, unit != 0);
    if (!text) return Error::bad_input(std::string(div_traps));
    return print_with_label(context, *text, unit == 0 ? 1391 : 1392, 700, 232);
}

// Stricter than the length and the distance, which take any unit but 0 as metric: a unit of 2 gets
// through the length and ends the card here.
Status draw_card_temperature(DrawContext& context, std::int32_t celsius, std::uint32_t unit) {
    if (unit > 1) return Error::bad_input(std::string(unit_without_label));
    const TemperatureText t = temperature_text(celsius, unit == 1);
    return print_with_label(context, t.text, t.label, 533, 367);
}

// Any unit switch but 0 shows the distance in kilometres, as the card's length does.
Status draw_card_distance(DrawContext& context, std::uint32_t tenths, std::uint32_t unit) {
    const std::string text = ZELK_TRY(unit_value_text(context.texts, tenths, unit == 0 ? 0 : 1, true));
    ZELK_TRY(print_shared(context, 15, text, 700, 367));
    return ok();
}

// The text is fetched here only to test its size in bytes, 1,024 passing and 1,025 being refused,
// and is then printed by its id.
Status draw_card_long_text(DrawContext& context, std::uint32_t id) {
    const std::string text = ZELK_TRY(id_text(context, id));
    if (text.size() > long_text_room) return Error::bad_input(std::string(text_past_buffer));
    return print_id_in(context, 2, id, 408, 445);
}

// With the flag set, text 856 stands alone and the figure is not shown. Otherwise trailing NULs
// are taken off label 857 first, or they would stand between the label and its number.
Status draw_card_figure(DrawContext& context, const StageCardFacts& facts) {
    if (facts.flag) return print_id_in(context, 1, 856, 192, 518);
    std::string line = ZELK_TRY(id_text(context, 857));
    while (!line.empty() && line.back() == '\0') line.pop_back();
    ZELK_TRY(print_shared(context, 1, line + " " + strings::format::number_text(facts.figure, 0, 0), 192, 518));
    return ok();
}

}  // namespace

// A packed hour counts 100 but lasts 60 minutes, so 40 come off for each whole hour: 950 gives 950
// - 9 * 40 = 590. The division must come first, as it drops the minutes.
std::uint32_t clock_minutes(std::uint32_t hhmm) {
    return hhmm - hhmm / 100 * 40;
}

Status draw_stage_card(DrawContext& context, const records::StagesStore& stages, const records::StageTableRef& ref,
                       const StageFactsReader& read_facts, const StageCard& card) {
    const std::span<const std::uint8_t> record = ZELK_TRY(records::stages_store::record_of(stages, ref));
    ZELK_TRY(draw_glyph_at(context, 156, records::stages_store::field_i32(record, rf::marker_points),
                           records::stages_store::field_i32(record, rf::marker_points + 4)));
    ZELK_TRY(draw_glyph_at(context, 157, records::stages_store::field_i32(record, rf::marker_points + 8),
                           records::stages_store::field_i32(record, rf::marker_points + 12)));
    ZELK_TRY(print_id_in(context, 16, 845, 529, 209));
    const std::uint32_t start = clock_minutes(card_word(record, rf::start_hhmm));
    ZELK_TRY(print_shared(context, 15, minutes_text(start), 533, 209));
    // The reader is called without a test, so it must hold a function. When it refuses, the
    // markers, the start time and its label are already drawn.
    const StageCardFacts facts = ZELK_TRY(read_facts());
    // Both times of day in minutes before they are added: 09:50 and 0:50 finish at 10:40.
    ZELK_TRY(print_shared(context, 15, minutes_text(start + clock_minutes(facts.duration)), 700, 209));
    ZELK_TRY(print_id_in(context, 16, 846, 696, 209));
    ZELK_TRY(print_id_in(context, 16, 854, 529, 232));
    // The course the stage races (its race word) beside its label, as the start time stands
    // beside its own.
    ZELK_TRY(print_shared(context, 15, strings::format::number_text(facts.race_word, 0, 0), 533, 232));
    // Written only after the word has been printed, so a refusal before this leaves the caller's
    // value as it was.
    if (card.race_stage) *card.race_stage = facts.race_word;
    ZELK_TRY(draw_card_length(context, facts.length, card.unit));
    ZELK_TRY(print_id_in(context, 16, 847, 696, 232));
    ZELK_TRY(print_id_in(context, card.heading_typeface, 837, 614, 263));
    // The places run down the left column and then the right, while the labels below run across.
    // Share 1 at (533, 311) therefore stands by label 840, and share 2 at (700, 288) by label 839.
    constexpr std::array<std::array<std::int32_t, 2>, 4> share_places{{{533, 288}, {533, 311}, {700, 288}, {700, 311}}};
    for (std::size_t k = 0; k < 4; ++k)
        ZELK_TRY(print_shared(context, 15, strings::format::percent_text(facts.shares[k]), share_places[k][0],
                              share_places[k][1]));
    ZELK_TRY(print_id_in(context, 16, 838, 529, 288));
    ZELK_TRY(print_id_in(context, 16, 839, 696, 288));
    ZELK_TRY(print_id_in(context, 16, 840, 529, 311));
    ZELK_TRY(print_id_in(context, 16, 841, 696, 311));
    ZELK_TRY(print_id_in(context, card.heading_typeface, 852, 614, 342));
    ZELK_TRY(draw_card_temperature(context, facts.temperature, card.unit));
    ZELK_TRY(print_id_in(context, 16, 853, 529, 367));
    ZELK_TRY(draw_card_distance(context, facts.distance, card.unit));
    ZELK_TRY(print_id_in(context, 16, 850, 696, 367));
    ZELK_TRY(print_id_in(context, 15, facts.line_text, 408, 390));
    ZELK_TRY(draw_card_long_text(context, facts.long_text));
    return draw_card_figure(context, facts);
}

}  // namespace zelk::screens
