/*
 * Builds a page in two stages and draws it in a third. The standings are first walked and the
 * wanted entries copied out; names and the class leader's time are then looked up from the copies,
 * after the walk has let go of the table. Drawing works from the finished rows alone, and each row
 * takes its height from the answer of its name's drawing, so the name has to be printed first.
 */
#include "screens/class_times/class_times_page.hpp"

#include <algorithm>
#include <optional>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu/names/name_tables.hpp"
#include "menu/results/results_pages.hpp"
#include "menu/standings/standings_tables.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/value_texts.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens::class_times {
namespace {

namespace tf = menu::standings::timed_field;
// Bounds the index over all classes, not the entries of the chosen one.
constexpr std::size_t class_times_walk_limit = 1024;
constexpr std::size_t class_times_page_rows = 10;

// An entry copied off the table with its number on the page.
struct ClassTimesEntry {
    std::uint8_t kind = 0, name_slot = 0;
    std::int32_t name_text_id = 0, player = 0, nationality = 0, car_number = 0, total = 0;
    std::uint32_t place = 0;
};

// The place is the list's end: its end mark, or past the entries counted.
bool ends_class_times_list(const saves::TableRecords& rows, std::size_t i) {
    // The count is tested first so that no field is read past the records.
    if (i >= rows.count) return true;
    return menu::standings::field(rows, i, tf::name_entry) == -1;
}

// Either the copied entries or the reason for refusing; a refusal drops the entries gathered so
// far.
struct ClassTimesWalk {
    std::vector<ClassTimesEntry> entries;
    std::optional<std::string_view> refused;
};

ClassTimesWalk walk_class_entries(const saves::TableRecords& rows, const ClassTimesChoice& choice) {
    ClassTimesWalk out;
    const auto of_class = [&](std::size_t i) {
        return menu::standings::field(rows, i, tf::standing_class) == choice.standing_class;
    };
    std::size_t i = 0;
    for (std::uint32_t counted = 0;; ++i) {
        // Tested before the list's end, so a table of 1,024 records with no end mark is refused
        // once the walk reaches index 1,024, and does not count as ended there.
        if (i >= class_times_walk_limit) return {{}, list_without_end};
        if (ends_class_times_list(rows, i)) return {{}, page_past_list};
        // The break leaves i on the entry found, and the next loop starts there. For class 2 with
        // first = 2 and classes 2, 5, 2, 2, it stops at index 2, and the page gets indexes 2 and 3
        // as places 2 and 3. A first of 0 matches nothing and ends as a page past the list.
        if (of_class(i) && ++counted == choice.first) break;
    }
    for (std::uint32_t number = choice.first; out.entries.size() < class_times_page_rows; ++i) {
        if (i >= class_times_walk_limit) return {{}, list_without_end};
        if (ends_class_times_list(rows, i)) break;  // the page ends with the list
        // Entries of other classes take no number, so places count within the class.
        if (!of_class(i)) continue;
        const auto record = rows.record(i);
        out.entries.push_back({record[tf::is_computer], record[tf::name_slot_index],
                               menu::standings::field(rows, i, tf::name_text_id),
                               menu::standings::player_of(menu::StandingsTable::Timed, rows, i),
                               menu::standings::field(rows, i, tf::nationality),
                               menu::standings::field(rows, i, tf::car_number), menu::standings::field(rows, i, tf::total),
                               number++});
    }
    return out;
}

Result<ClassTimesRow> class_times_row_of(Owners& owners, const ClassTimesEntry& entry, const ClassTimesChoice& choice) {
    ClassTimesRow row;
    row.place = entry.place;
    row.time = entry.total;
    row.nationality = entry.nationality;
    row.car_number = entry.car_number;
    const bool by_id = (entry.kind & 1) != 0;
    // Player 0 means the entry is no player's: its name is a text id, either its own or the first
    // driver's id plus the name slot, so slot 3 gives first_driver_id + 3.
    if (entry.player == 0) {
        row.name_by_id = true;
        row.name_id = by_id ? static_cast<std::uint32_t>(entry.name_text_id)
                            : strings::first_driver_id + std::uint32_t{entry.name_slot};
        return row;
    }
    // A player's name is stored as bytes, so a player's entry marked as named by id is refused.
    if (by_id) return Error::bad_input(std::string(no_players_name));
    const std::vector<std::uint8_t> bytes = ZELK_TRY(menu::names::player_names(owners).read(
        std::size_t{entry.name_slot} * menu::names::name_room, menu::names::name_room, "a player's name"));
    // Stops at the first zero byte, or takes the whole room when there is none.
    row.name.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    row.highlighted = entry.player == choice.highlighted_player;
    return row;
}

// The text and its NUL, which the printer reads up to.
Status print_class_times_text(DrawContext& context, std::uint32_t slot, std::string text, std::int32_t x, std::int32_t y) {
    text.push_back('\0');
    ZELK_TRY(gfx::print_text_via(false, slot, gfx::text_bytes(text), x, y, context.sink));
    return ok();
}

// The name's drawing answers the row's y.
Result<std::int32_t> draw_class_times_name(DrawContext& context, const ClassTimesRow& row, std::int32_t y) {
    const std::uint32_t slot = row.highlighted ? 12 : 15;
    if (row.name_by_id) {
        const gfx::DrawnText drawn = ZELK_TRY(gfx::print_game_text_via(
            context.texts, static_cast<strings::TextId>(row.name_id), false, slot, 250, y, context.game_text, context.sink));
        return drawn.y;
    }
    std::string text = row.name;
    text.push_back('\0');
    // The name also goes into the shared text, where the row's place overwrites it later.
    ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
    const gfx::DrawnText drawn = ZELK_TRY(gfx::print_text_via(false, slot, gfx::text_bytes(text), 250, y, context.sink));
    return drawn.y;
}

}  // namespace

Result<ClassTimesPage> class_times_page(Owners& owners, const ClassTimesChoice& choice) {
    ClassTimesWalk walked;
    // The callback only copies. The lookups below wait until it has returned, because the table's
    // lock refuses a second step by the thread that holds it.
    ZELK_TRY(menu::standings::table_of(owners, menu::StandingsTable::Timed)
                 .with_records([&](const saves::TableRecords& rows) { walked = walk_class_entries(rows, choice); }));
    if (walked.refused) return Error::bad_input(std::string(*walked.refused));
    ClassTimesPage page;
    page.leader_time = ZELK_TRY(menu::results::class_leader_time(owners, choice.standing_class, true));
    for (const ClassTimesEntry& entry : walked.entries) page.rows.push_back(ZELK_TRY(class_times_row_of(owners, entry, choice)));
    return page;
}

Status draw_class_times_rows(DrawContext& context, const ClassTimesPage& page, bool hours) {
    std::int32_t y = 240;
    for (const ClassTimesRow& row : page.rows) {
        const bool lit = row.highlighted;
        // If the name's drawing answers the y it was given, the rows stand at 240, 265, 290 and so
        // on; any other answer moves the rest of this row and all rows below.
        y = ZELK_TRY(draw_class_times_name(context, row, y));
        ZELK_TRY(print_class_times_text(context, lit ? 11 : 14, time_text(static_cast<std::uint32_t>(row.time), hours), 600, y));
        const std::string place = strings::format::number_text(row.place, 0, 0);
        ZELK_TRY(context.shared_text.write_at(0, place + '\0', shared_text_name));
        ZELK_TRY(print_class_times_text(context, lit ? 13 : 16, place, 190, y));
        // The first of the class has no gap to show. For the others it is the total less the
        // leader's: 185,000 against 180,000 gives 5,000.
        if (row.place != 1) {
            ZELK_TRY(print_id_in(context, lit ? 13 : 16, gap_text, 630, y));
            const auto gap = static_cast<std::uint32_t>(row.time - page.leader_time);
            ZELK_TRY(print_class_times_text(context, lit ? 11 : 14, time_text(gap, hours), 740, y));
        }
        // Glyphs for nationalities follow on from 28, so nationality 4 draws glyph 32.
        ZELK_TRY(draw_glyph_at(context, 28 + static_cast<std::uint32_t>(row.nationality), 210, y + 4));
        ZELK_TRY(draw_glyph_at(context, menu::results::car_badge(row.car_number), 430, y + 4));
        y += 25;
    }
    return ok();
}

}  // namespace zelk::screens::class_times
