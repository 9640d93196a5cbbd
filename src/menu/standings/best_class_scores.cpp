/*
 * Enters the players' points into the best-score tables and runs the screens that show them.
 * class_best_scores goes class by class and runs its loop after each class that gained an entry;
 * closing_screens does the same for the overall group, once at the end. Both tell the screens what
 * happened through the event store, so its fields are set before the loop is run. clear_best_marks
 * wipes the player and highlight words that rows carry.
 */
#include "menu/standings/best_class_scores.hpp"

#include <cstring>
#include <string>

#include "game_data/best_scores.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/flow/run_step.hpp"
#include "owners/access.hpp"

namespace zelk {
namespace {

constexpr std::uint8_t best_class_scores_loop = 12, best_scores_entry_loop = 13;
constexpr std::size_t points_total = 6 * 4;  // the seventh word of a points row

// Both scoring walks use this count as their bound for player records, so a count outside 1 to 4
// is refused before the first record is read.
Result<std::uint32_t> players_in_event(menu::flow::FlowContext& f) {
    const std::uint32_t count = system::owner::read(f.menus.events, [](const EventStore& e) { return e.player_count; });
    if (count < 1 || count > 4) return Error::bad_input(std::string(menu::flow::player_count_off));
    return count;
}

Status run_flow_loop(menu::flow::FlowContext& f, std::uint8_t loop) {
    menu::LoopContext context = menu::flow::loop_context(f);
    return menu::flow::flow_world().run_loop(loop, context);
}

}  // namespace

Status menu::standings_steps::clear_best_marks(flow::FlowContext& f) {
    namespace bs = best_score_row;
    return names_store::best_scores(f.owners).with_records([](saves::TableRecords& rows) {
        const std::uint32_t zero = 0;
        // Bounded by the table's own row count as well, so a shorter table is not written past its
        // end. The words are copied as bytes, which asks no alignment of the row.
        for (std::size_t n = 0; n < bs::groups * bs::rows_per_group && n < rows.count; ++n) {
            std::memcpy(rows.record(n).data() + bs::player, &zero, 4);
            std::memcpy(rows.record(n).data() + bs::highlight, &zero, 4);
        }
    });
}

Status menu::standings_steps::class_best_scores(flow::FlowContext& f) {
    const std::uint32_t count = ZELK_TRY(players_in_event(f));
    if (!names_store::best_scores(f.owners).exists()) return Error::bad_input("no best-score table");
    for (std::uint32_t c = 0; c < 4; ++c) {
        // Reset for each class, otherwise one class's entry would also bring up the screen for the
        // classes after it.
        system::owner::write(f.menus.events, [](EventStore& e) { e.new_class_best = 0; });
        for (std::uint32_t i = 0; i < count; ++i) {
            system::owner::write(f.menus.events, [&](EventStore& e) { e.current_player = i; });
            const PlayerRecord player = players_store::record(f.owners, i);
            if (player.u32(player_field::player_class) != c) continue;
            // Read again for each player, because an entry made for an earlier player can raise
            // it. If the lowest is 40, scores of 40 and 50 both qualify, since a tie is let in; 39
            // is passed over.
            const std::int32_t lowest = ZELK_TRY(names_store::lowest_score(f.owners, c));
            const std::int32_t score = player.i32(player_field::stage_points + points_total);
            if (score < lowest) continue;
            ZELK_TRY(names_store::enter_best_score(f.owners, i, false, score));
            system::owner::write(f.menus.events, [](EventStore& e) { e.new_class_best = 1; });
        }
        if (system::owner::read(f.menus.events, [](const EventStore& e) { return e.new_class_best; }) != 1) continue;
        // The class has to be in the store before the loop runs, as the loop is given nothing but
        // the shared context.
        system::owner::write(f.menus.events, [&](EventStore& e) { e.selected_class = c; });
        ZELK_TRY(run_flow_loop(f, best_class_scores_loop));
        // Bit 0 of the leave code ends the walk: leaving with 1 or 3 skips the remaining classes,
        // leaving with 2 goes on to the next one.
        if ((flow::leave_code(f) & 1) != 0) return ok();
    }
    return ok();
}

Status players_store::closing_screens(menu::flow::FlowContext& f) {
    const std::uint32_t count = ZELK_TRY(players_in_event(f));
    bool entered = false;
    // Cleared before the walk, so an earlier event's entry does not linger when nobody qualifies
    // this time.
    system::owner::write(f.menus.events, [](EventStore& e) { e.champ.entered = 0; });
    for (std::uint32_t i = 0; i < count; ++i) {
        system::owner::write(f.menus.events, [&](EventStore& e) { e.champ.player_index = i; });
        const std::int32_t lowest = ZELK_TRY(names_store::lowest_score(f.owners, names_store::overall_group));
        // The overall points row is used here, and its total is compared as signed with the lowest
        // score of the overall group.
        const std::int32_t score = record(f.owners, i).i32(player_field::overall_points + points_total);
        if (score < lowest) continue;
        ZELK_TRY(names_store::enter_best_score(f.owners, i, true, score));
        entered = true;
        system::owner::write(f.menus.events, [](EventStore& e) { e.champ.entered = 1; });
    }
    // One run serves however many players got in; without an entry no screen is shown and the
    // answer is ok.
    if (entered) return run_flow_loop(f, best_scores_entry_loop);
    return ok();
}

}  // namespace zelk
