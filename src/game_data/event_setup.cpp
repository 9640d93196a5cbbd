/*
 * Takes a new event from the players choice to its closing pages by alternating writes to the
 * event store with numbered steps handed to the step runner. The public entry checks the choice,
 * keeps a snapshot of the player store and puts it back once the run has ended. The run itself has
 * three parts: one of three openings, a loop over the players, and the captions and closing pages.
 * The event store is the shared state, so current_player is written before a player's steps and
 * the cancel word is read back after each car page.
 */
#include "game_data/event_setup.hpp"

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::event_setup {
namespace {

template <typename Fn>
void with_events(Owners& owners, Fn&& change) {
    system::owner::write(owners.screens->events, std::forward<Fn>(change));
}

bool cancelled(Owners& owners) {
    return system::owner::read(owners.screens->events, [](const EventStore& e) { return e.pages_cancel != 0; });
}

// The words every kind of set-up starts the event with.
void start_event(Owners& owners, std::uint8_t start_mode, bool carousel) {
    with_events(owners, [&](EventStore& e) {
        e.pages_cancel = 0;
        e.event_start_mode = start_mode;
        if (carousel) e.carousel_last_index = carousel_last;
    });
}

void first_stage(Owners& owners) {
    with_events(owners, [](EventStore& e) {
        e.stage = 0;
        e.event_choices = {0, 0};
    });
}

void set_player_count(Owners& owners, std::uint32_t count) {
    with_events(owners, [&](EventStore& e) { e.player_count = count; });
}

Result<SetUpEnd> run_set_up(Owners& owners, std::uint8_t kind_flag, std::uint8_t choice, const StepRunner& run_step) {
    const bool rally = kind_flag == 1;
    // Neither table lookup tests its index, so the caller must have refused choices of 7 and
    // above. Choice 5, for example, gives 3 players here and game mode 11 further down.
    std::uint32_t players = players_of_choice[choice];
    if (choice == 0 && !rally) {
        ZELK_TRY(run_step(step::clear_player_tables));
        start_event(owners, 2, true);
        first_stage(owners);
        set_player_count(owners, 1);
    } else if (choice == 0) {
        start_event(owners, 3, false);
        set_player_count(owners, 1);
        // The repeat word has to be read before it is cleared below. When it is 1, this event
        // skips the three restart steps, and the one after it runs them again unless the word is
        // set anew.
        const bool repeat =
            system::owner::read(owners.screens->events, [](const EventStore& e) { return e.repeat == 1; });
        if (!repeat) {
            ZELK_TRY(run_step(step::start_championship));
            ZELK_TRY(run_step(step::restart_drivers));
            ZELK_TRY(run_step(step::reset_condition));
        }
        with_events(owners, [](EventStore& e) { e.repeat = 0; });
        first_stage(owners);
    } else {
        start_event(owners, rally ? 3 : 2, true);
        ZELK_TRY(run_step(step::reset_condition));
        first_stage(owners);
        set_player_count(owners, players);
    }

    for (std::uint32_t player = 0; player < players; ++player) {
        with_events(owners, [&](EventStore& e) { e.current_player = player; });
        ZELK_TRY(run_step(step::clear_player_tables));
        ZELK_TRY(run_step(rally ? step::rally_car_page : step::car_page));
        // Cancelling is a successful end, so it is returned as a value and not as an error. It
        // leaves before the player_car step and before the done byte is written.
        if (cancelled(owners)) return SetUpEnd::Cancelled;
        ZELK_TRY(run_step(step::player_car));
    }

    with_events(owners, [&](EventStore& e) { e.game_mode_choice = game_mode_of_choice[choice]; });
    if (kind_flag != 0) {
        if (players == 1) {
            ZELK_TRY(run_step(step::no_captions));
            ZELK_TRY(run_step(step::closing_pages));
            ZELK_TRY(run_step(step::player_captions));
        } else {
            ZELK_TRY(run_step(step::closing_pages));
        }
    } else {
        ZELK_TRY(run_step(step::other_closing_pages));
        with_events(owners, [](EventStore& e) { e.text_entry_words = {0, 0}; });
    }
    with_events(owners, [](EventStore& e) { e.done = 1; });
    return SetUpEnd::Done;
}

}  // namespace

Result<SetUpEnd> set_up_event(Owners& owners, std::uint8_t kind_flag, std::uint8_t players_choice,
                              const StepRunner& run_step) {
    if (players_choice >= choice_count) return Error::bad_input("a players choice past 6");
    const players_store::PlayersSnapshot kept = players_store::snapshot(owners);
    // The result is held instead of being unwrapped with ZELK_TRY, because an early return here
    // would skip the restore when a step fails.
    Result<SetUpEnd> end = run_set_up(owners, kind_flag, players_choice, run_step);
    players_store::restore(owners, kept);
    return end;
}

}  // namespace zelk::event_setup
