/*
 * Each step settles which table and classes, or which single entry, to show, and ends in
 * show_page, which stores the page through open_page and then runs a menu loop. The class steps
 * share class_screens, which numbers a class before it looks up the place, because the lookup
 * reads the place field from a new copy of the table. The class rally and stage steps sort the
 * rally standings first; overall_rally_results takes the places as they stand. Steps and loops
 * pass the page and class on through the champ, event and loop stores, not through return values.
 */
#include "menu/standings/standings_screens.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "game_data/players_store.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/standings/places.hpp"
#include "menu/standings/standings_tables.hpp"
#include "owners/access.hpp"
#include "saves/rankings.hpp"

namespace zelk::menu {

namespace {

using standings::Entries;

// Each cap is itself the first place of a page of ten, so a place past it opens that last page:
// place 64 under 51 is shown as 51 on the page 51-60.
constexpr std::uint32_t standings_cap = 51, a8_rally_cap = 81, overall_cap = 171;
constexpr std::uint8_t a8_event_mode = 19, ordinary_class_mode = 2;
// The rally standings' sort by stage time and by rally total.
constexpr std::uint32_t by_time = 5, by_total = 6;

// What one class screen step shows.
struct ClassScreen {
    StandingsTable table;
    std::size_t place_field;  // the players' record field the class places go to
    // The highest place the page can open at; larger ones are cut to it in page_of_place.
    std::uint32_t cap;
    std::uint8_t loop;
    std::uint32_t unlocated;  // the code of the fatal stop when the class's player is not found
};

void set_class_shown(flow::FlowContext& f, std::uint8_t shown) { f.menus.loop_store.write()->class_shown = shown; }

// The place of the first entry the test picks in a copy of the table; none when no entry does.
template <typename Pick>
Result<std::optional<std::int32_t>> first_place(Owners& owners, StandingsTable table, Pick&& pick) {
    // The test runs over a copy, so the table is not held while it is called, and a change made to
    // the table afterwards is not seen.
    const Entries entries = ZELK_TRY(standings::copy_entries(standings::table_of(owners, table)));
    // The first match in table order wins, which need not be the lowest place unless the table is
    // sorted.
    for (std::size_t n = 0; n < entries.count; ++n)
        if (pick(entries, n)) return std::optional<std::int32_t>{standings::field(entries, n, standings::place_at(table))};
    return std::optional<std::int32_t>{};
}

// Only player words 1 to 4 count, so a class made up of computer drivers (0) or entries without a
// player (-1) is passed over.
Result<bool> class_has_player(Owners& owners, StandingsTable table, std::int32_t c) {
    const Entries entries = ZELK_TRY(standings::copy_entries(standings::table_of(owners, table)));
    for (std::size_t n = 0; n < entries.count; ++n) {
        const std::int32_t player = standings::player_of(table, entries, n);
        if (standings::field(entries, n, standings::class_at(table)) == c && player >= 1 && player <= 4) return true;
    }
    return false;
}

Status show_page(flow::FlowContext& f, std::int32_t place, std::uint32_t cap, std::uint8_t loop) {
    // A negative place becomes 0 before the cast; otherwise it would turn into a huge unsigned
    // number and open the last page instead of the first. The page is stored before the loop runs,
    // since the loop draws from it.
    ZELK_TRY(champ_store::open_page(f.owners, static_cast<std::uint32_t>(std::max(place, 0)), cap));
    LoopContext context = flow::loop_context(f);
    return flow::flow_world().run_loop(loop, context);
}

// Classes `first`..3 in turn: each class with a player numbered, opened at its first player's page
// and shown, until a leave or the last class.
Status class_screens(flow::FlowContext& f, const ClassScreen& screen, std::int32_t first) {
    for (std::int32_t c = first; c <= 3; ++c) {
        // Cleared before the player test and set only after it passes, so a skipped class leaves
        // the flag at 0.
        set_class_shown(f, 0);
        if (!ZELK_TRY(class_has_player(f.owners, screen.table, c))) continue;
        set_class_shown(f, 1);
        // This has to come before first_place below, which reads the places from the table; the
        // count it returns also becomes the row count.
        const std::uint32_t placed = ZELK_TRY(standings::number_places(
            f.owners, screen.table, class_mode(static_cast<std::uint32_t>(c)), screen.place_field));
        // The class page's page item turns through the results row count; the class placed
        // here is the table the page shows, so its count is that row count (nothing else writes
        // it on a championship's way, and the turns stood at the first page).
        system::owner::write(f.menus.events, [&](EventStore& e) {
            e.placed_count = placed;
            e.results_rows = placed;
            e.selected_class = static_cast<std::uint32_t>(c);
        });
        const std::optional<std::int32_t> place =
            ZELK_TRY(first_place(f.owners, screen.table, [&](const Entries& entries, std::size_t n) {
                return standings::field(entries, n, standings::class_at(screen.table)) == c &&
                       standings::player_of(screen.table, entries, n) != 0;
            }));
        // An entry that passed class_has_player would pass this test too, so finding none means
        // the table changed between the two copies.
        if (!place) return Error::fatal(screen.unlocated, std::string(flow::player_not_found_text));
        ZELK_TRY(show_page(f, *place, screen.cap, screen.loop));
        // Bit 0 of the leave code ends the whole sequence, not just this class; the remaining
        // classes are dropped and the step still succeeds.
        if ((flow::leave_code(f) & 1) != 0) return ok();
    }
    return ok();
}

std::uint8_t class_mode_of(flow::FlowContext& f) { return f.menus.state_store.read()->class_mode; }
std::uint8_t event_mode_of(flow::FlowContext& f) { return f.menus.champ_store.read()->event_mode; }

}  // namespace

// A multiple of ten closes its page and needs its own case: 20 gives 20 - 9 = 11, where the
// general formula would give 21, the next page. For 57 under a cap of 171 the formula gives 57 - 7
// + 1 = 51. Place 0 stays 0 and opens the page at 1.
StandingsPageStart page_of_place(std::uint32_t place, std::uint32_t cap) {
    const std::uint32_t q = std::min(place, cap);
    if (place <= 10) return {q, 1};
    return {q, q % 10 == 0 ? q - 9 : q - q % 10 + 1};
}

Status sort_rally_standings(Owners& owners, std::uint32_t kind) {
    std::uint32_t ranked = 0;
    ZELK_TRY(saves::rankings::sort_time_rows(standings::table_of(owners, StandingsTable::Timed), owners.players->names,
                                             kind, ranked));
    // Reached only when the sort succeeds; a failed sort returns above and leaves the former count
    // in place.
    owners.screens->draw_work_store.write()->ranked_count = ranked;
    return ok();
}

Status champ_store::standings_caption(Owners& owners) {
    // The row comes from the store, so first_row must be written before this is called. The range
    // spans ten places even when fewer entries remain.
    const std::uint32_t first = owners.screens->champ_store.read()->first_row;
    std::string text = fmt::format("{}-{}", first, first + 9);
    // The terminator is made part of the text, so that it is written together with the digits.
    text.push_back('\0');
    return owners.screens->text_buffers.caption.write_at(0, text, "the caption");
}

Status champ_store::open_page(Owners& owners, std::uint32_t place, std::uint32_t cap) {
    const StandingsPageStart page = page_of_place(place, cap);
    {
        // The inner block gives up the write access before standings_caption reads the same store.
        auto champ = owners.screens->champ_store.write();
        champ->shown_place = page.shown_place;
        champ->first_row = page.page_start;
    }
    return standings_caption(owners);
}

Status standings_steps::class_championship_standings(flow::FlowContext& f) {
    // Class 0 is included only when the class mode is not 2 and the event mode is 19; either
    // condition failing starts the screens at class 1.
    const bool from_class_1 = class_mode_of(f) == ordinary_class_mode || event_mode_of(f) != a8_event_mode;
    return class_screens(f,
                         {StandingsTable::Champ, player_field::number_standings_b, standings_cap, 23,
                          class_player_unlocated},
                         from_class_1 ? 1 : 0);
}

Status standings_steps::championship_standings(flow::FlowContext& f) {
    const UnplacedPlayer first = ZELK_TRY(first_player_unplaced(f.owners));
    return show_page(f, first.place, overall_cap, 21);
}

Status standings_steps::class_rally_results(flow::FlowContext& f) {
    ZELK_TRY(sort_rally_standings(f.owners, by_total));
    // Only the cap depends on the event mode here. The classes start at 0 in every mode, and
    // class_screens skips class 0 when it has no player.
    const std::uint32_t cap = event_mode_of(f) == a8_event_mode ? a8_rally_cap : standings_cap;
    return class_screens(f, {StandingsTable::Timed, player_field::number_standings_a, cap, 24, flow::player_not_found}, 0);
}

Status standings_steps::overall_rally_results(flow::FlowContext& f) {
    constexpr StandingsTable timed = StandingsTable::Timed;
    // Class 0 entries are left out, so a player in class 0 alone leads to the fatal stop below.
    const std::optional<std::int32_t> place =
        ZELK_TRY(first_place(f.owners, timed, [](const Entries& entries, std::size_t n) {
            return standings::field(entries, n, standings::class_at(timed)) != 0 &&
                   standings::player_of(timed, entries, n) != 0;
        }));
    if (!place) return Error::fatal(flow::player_not_found, std::string(flow::player_not_found_text));
    return show_page(f, *place, overall_cap, 39);
}

Status standings_steps::class_stage_results(flow::FlowContext& f) {
    ZELK_TRY(sort_rally_standings(f.owners, by_time));
    // Unlike the championship step, only the class mode decides whether class 0 is tried.
    const std::int32_t first = class_mode_of(f) == ordinary_class_mode ? 1 : 0;
    return class_screens(f, {StandingsTable::Timed, player_field::number_standings_a, standings_cap, 25,
                             flow::player_not_found},
                         first);
}

}  // namespace zelk::menu
