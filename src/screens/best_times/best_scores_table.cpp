/*
 * Draws a heading and up to ten ranked scores from one of two saved tables. The choice record
 * decides the table, the group and the row style; the group's rows are copied out of the table
 * first, and all drawing then works on that copy. Both row layouts pass through one decoder driven
 * by a set of offsets. A missing table or a bad group stops the table before its first row,
 * whereas a broken name is reported only after the rows are drawn.
 */
#include "screens/best_times/best_scores_table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "game_data/best_scores.hpp"
#include "menu/event_flow/arcade_records.hpp"
#include "owners/access.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/field_texts.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

constexpr std::size_t scores_group_rows = 10;
constexpr std::uint32_t classes_groups = 5, levels_groups = 7;
constexpr std::uint32_t event_mode_sections = 19;
constexpr std::uint32_t class_heading_base = 862, overall_heading = 866;

// Copies the bytes because the row gives no alignment guarantee for a word read. Nothing is
// checked here: the row must hold at least at + 4 bytes.
std::uint32_t scores_word(std::span<const std::uint8_t> row, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, row.data() + at, 4);
    return value;
}

// All ones ends the list only when bit 0 of the raw flag is set too; the same raw value without
// that bit is an ordinary row.
bool ends_list(const saves::PlayerNameRef& ref) {
    return (ref.raw_flag & 1) != 0 && ref.raw == 0xFFFFFFFFu;
}

// A row's words, and the reader of its entry's name window.
struct RowPlaces {
    std::size_t nationality, car, score, highlight;
    std::optional<std::string> (*name_of)(std::span<const std::uint8_t> entry);
};
constexpr RowPlaces classes_places{best_score_row::nationality, best_score_row::car_number, best_score_row::score,
                                   best_score_row::highlight, field_text_36};
constexpr RowPlaces levels_places{menu::event_flow::level_score_row::nationality,
                                  menu::event_flow::level_score_row::car_number,
                                  menu::event_flow::level_score_row::score,
                                  menu::event_flow::level_score_row::new_mark, field_text_48};

// A kept row is its stored entry without the entry's first word (the name slot's reference, held
// typed beside the row), so the row's byte b is the entry's byte b + 4.
constexpr std::size_t entry_head = 4;
// Room for the longer row, 80 bytes, plus the 4-byte head.
constexpr std::size_t longest_entry = 84;

BestScoresRow scores_row_at(std::span<const std::uint8_t> row, const saves::PlayerNameRef& ref, const RowPlaces& at) {
    BestScoresRow out;
    out.nationality = scores_word(row, at.nationality);
    out.car = scores_word(row, at.car);
    out.score = scores_word(row, at.score);
    out.highlighted = scores_word(row, at.highlight) == 1;
    out.ends = ends_list(ref);
    // The name readers work on whole entries, so the entry is rebuilt with its first four bytes
    // left zero and the row behind them. The copy is clamped to the buffer, and the reader is
    // handed only the part filled, 64 bytes for a 60-byte row.
    std::array<std::uint8_t, longest_entry> entry{};
    const std::size_t kept = std::min(row.size(), entry.size() - entry_head);
    std::memcpy(entry.data() + entry_head, row.data(), kept);
    const std::optional<std::string> name = at.name_of(std::span<const std::uint8_t>(entry).first(entry_head + kept));
    out.name_broken = !name || name->size() > 64;
    if (!out.name_broken) out.name = *name;
    return out;
}

Result<std::uint32_t> scores_group(menu::MenuOwner& menus, const BestScoresChoice& choice) {
    // The order matters: a fixed group wins over a reader, and a reader over the page lookup. A
    // negative fixed group turns into a huge unsigned number, which copy_scores_group then
    // refuses.
    if (choice.value_mode == 1) return static_cast<std::uint32_t>(choice.fixed_group);
    if (choice.value_reader) return choice.value_reader(menus);
    const std::uint32_t page = menus.pages_store.read()->pages[menu::page_word::scores];
    if (page > 10) return Error::bad_input(std::string(scores_page_past_title));
    return menu::lists::get(menus.lists_store, menu::list_id::best_scores_pages, page);
}

saves::TypedTable& scores_table(saves::BestTimesStore& tables, std::uint32_t kind) {
    return tables.table((kind & scores_levels) != 0 ? saves::table_number::level_scores
                                                    : saves::table_number::best_scores);
}

// The group's ten rows, copied under the table's lock.
Result<std::array<BestScoresRow, scores_group_rows>> copy_scores_group(saves::BestTimesStore& tables,
                                                                       std::uint32_t kind, std::uint32_t group) {
    const bool levels = (kind & scores_levels) != 0;
    std::array<BestScoresRow, scores_group_rows> rows;
    bool past = false;
    ZELK_TRY(scores_table(tables, kind).with_records([&](const saves::TableRecords& records) {
        // The first test also keeps group + 1 from wrapping in the second. Group 4 needs (4 + 1) *
        // 10 = 50 records, so a table with fewer is refused rather than read past its end. The
        // result leaves through the flag because the callback itself returns nothing.
        past = group >= (levels ? levels_groups : classes_groups) || (group + 1) * scores_group_rows > records.count;
        if (past) return;
        for (std::size_t k = 0; k < scores_group_rows; ++k) {
            const std::size_t n = group * scores_group_rows + k;
            rows[k] = levels ? best_scores_row_b(records.record(n), records.refs[n])
                             : best_scores_row_a(records.record(n), records.refs[n]);
        }
    }));
    if (past) return Error::bad_input(std::string(levels ? group_past_seven : group_past_five));
    return rows;
}

}  // namespace

std::uint32_t selected_class(menu::MenuOwner& menus) {
    return system::owner::read(menus.events, [](const EventStore& e) { return e.selected_class; });
}

std::uint32_t arcade_page(menu::MenuOwner& menus) {
    return menus.arcade_store.read()->arcade_level;
}

BestScoresRow best_scores_row_a(std::span<const std::uint8_t> row, const saves::PlayerNameRef& ref) {
    return scores_row_at(row, ref, classes_places);
}

BestScoresRow best_scores_row_b(std::span<const std::uint8_t> row, const saves::PlayerNameRef& ref) {
    return scores_row_at(row, ref, levels_places);
}

Status best_scores_table_present(std::uint32_t kind, saves::BestTimesStore& tables) {
    return table_loaded(scores_table(tables, kind), no_best_scores_table);
}

Status draw_best_scores_table(DrawContext& context, menu::MenuOwner& menus, saves::BestTimesStore& tables,
                              const BestScoresChoice& choice) {
    ZELK_TRY(best_scores_table_present(choice.kind, tables));
    const std::uint32_t group = ZELK_TRY(scores_group(menus, choice));
    const std::array<BestScoresRow, scores_group_rows> rows = ZELK_TRY(copy_scores_group(tables, choice.kind, group));
    const bool highlight = (choice.kind & scores_highlight) != 0;
    const bool line_store = (choice.kind & scores_line_store) != 0;
    bool name_broken = false;
    // Looks at all ten rows, including those behind the end of the list that are never drawn.
    for (const BestScoresRow& row : rows) name_broken = name_broken || row.name_broken;
    std::int32_t rank_line = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const BestScoresRow& row = rows[k];
        // The first row is drawn even when it is marked as the end, so the table shows at least
        // one line.
        if (k > 0 && row.ends) break;
        const bool lit = highlight && row.highlighted;
        // Each text is placed at the y handed back by the one before it: name, score, rank, then
        // the next row 25 lower. If the prints return their y unchanged, the rows fall at 240,
        // 265, 290 and so on.
        const std::int32_t y = k == 0 ? 240 : rank_line + 25;
        const gfx::DrawnText name = ZELK_TRY(print_shared(context, lit ? 12 : 15, row.name, 240, y));
        const gfx::DrawnText score =
            ZELK_TRY(print_shared(context, lit ? 12 : 15, strings::format::number_text(row.score, 0, 0), 540, name.y));
        const gfx::DrawnText rank = ZELK_TRY(print_shared(
            context, lit ? 13 : 16, strings::format::number_text(static_cast<std::uint32_t>(k + 1), 0, 0), 200, score.y));
        rank_line = rank.y;
        const std::int32_t glyph_line = rank.y + static_cast<std::int32_t>(choice.glyph_line_offset);
        // Written again for each row, so after the loop the store holds the line of the last row
        // drawn.
        if (line_store) menus.draw_work_store.write()->screen_result = static_cast<std::uint32_t>(glyph_line);
        ZELK_TRY(draw_glyph_at(context, flag_glyph(row.nationality), 210, glyph_line));
        ZELK_TRY(draw_glyph_at(context, badge_glyph(row.car), 460, glyph_line));
    }
    // Held back until here so that a broken name costs only its own text, which is drawn empty,
    // and not the rows after it.
    if (name_broken) return Error::bad_input(std::string(best_name_without_end));
    return ok();
}

Status draw_best_scores_page(DrawContext& context, menu::MenuOwner& menus, saves::BestTimesStore& tables,
                             const BestScoresChoice& choice, bool class_heading) {
    // Tested before the heading so that nothing is printed without a table, although the table
    // drawing tests it again for its other callers.
    ZELK_TRY(best_scores_table_present(choice.kind, tables));
    std::uint32_t heading = overall_heading;
    // Event mode 19 takes the section's title even when a class heading was asked for.
    if (menus.champ_store.read()->event_mode == event_mode_sections) {
        const std::uint32_t section = system::owner::read(menus.events, [](const EventStore& e) { return e.section; });
        if (section > 6) return Error::bad_input(std::string(section_past_title));
        heading = menu::lists::get(menus.lists_store, menu::list_id::section_titles, section);
    } else if (class_heading) {
        // Class 0 gives text 862 and class 3 gives 865; a class of 4 would land on 866, the
        // overall heading.
        heading = class_heading_base + selected_class(menus);
    }
    ZELK_TRY(print_id_in(context, 48, heading, 747, 119));
    return draw_best_scores_table(context, menus, tables, choice);
}

Status draw_best_scores_pages(DrawContext& context, menu::MenuOwner& menus, saves::BestTimesStore& tables) {
    // The page picks only the table here. Both choices leave the group open, so scores_group reads
    // the same page word again, refuses one above 10 and looks the group up. Page 4 draws from the
    // classes' table, page 5 from the levels'.
    const std::uint32_t page = menus.pages_store.read()->pages[menu::page_word::scores];
    return draw_best_scores_page(context, menus, tables, scores_page_choice(page), false);
}

}  // namespace zelk::screens
