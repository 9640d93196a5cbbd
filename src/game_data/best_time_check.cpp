/*
 * Checks the player count, the names and the event before it changes a flag, then takes the
 * players in turn. No event store access is held while a step runs, since each one ends with its
 * own small function.
 */
#include "game_data/best_time_check.hpp"

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::best_time_check {
namespace {

template <typename Fn>
void with_events(Owners& owners, Fn&& change) {
    system::owner::write(owners.screens->events, std::forward<Fn>(change));
}

}  // namespace

Status check_best_times(Owners& owners, const BestTimeSteps& steps) {
    const std::uint32_t count =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.player_count; });
    if (count < 1 || count > 4) return Error::bad_input("a player count of 0 or past 4");
    for (std::uint32_t player = 0; player < count; ++player) {
        const std::uint32_t slot = players_store::record(owners, player).u32(player_field::name_slot);
        if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
    }
    // The row is not kept: the call is here so that a failing lookup ends the check before the
    // flags change.
    ZELK_TRY(steps.find_event_row());

    // Cleared once, outside the loop, so that a later player's slower time does not undo an
    // earlier player's 1.
    with_events(owners, [](EventStore& e) { e.show_best_times = 0; });
    for (std::uint32_t player = 0; player < count; ++player) {
        with_events(owners, [&](EventStore& e) { e.current_player = player; });
        const EventRow row = ZELK_TRY(steps.find_event_row());
        const std::uint32_t best = ZELK_TRY(steps.best_time(row.event));
        // An equal time beats the best time.
        if (best < players_store::record(owners, player).u32(player_field::time)) {
            with_events(owners, [](EventStore& e) { e.best_time_beaten = 0; });
            continue;
        }
        with_events(owners, [](EventStore& e) {
            e.best_time_beaten = 1;
            e.show_best_times = 1;
        });
        // An error from here on leaves the flags set and earlier players' times inserted; nothing
        // is rolled back.
        const EventRow again = ZELK_TRY(steps.find_event_row());
        const cheats_store::TimeRecord record = ZELK_TRY(cheats_store::current_player_record(owners, again.place));
        ZELK_TRY(steps.insert(again.event, record));
        ZELK_TRY(steps.update_names(again.event));
    }
    return ok();
}

}  // namespace zelk::best_time_check
