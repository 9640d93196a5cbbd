/*
 * Gives the event flows their shared building blocks: small accessors over the menu stores, the
 * players and the race state, and sequences of numbered steps built on them. A sequence sets
 * current_player or the carry first and then runs its steps, and it reports through its Ok value
 * whether the caller should leave. Because current_player is shared, it stays at the last player
 * handled when a sequence returns. Failures of a step are passed up at once, with the writes made
 * so far left in place.
 */
#include "menu/flow/event_rounds.hpp"

#include "game_data/players_store.hpp"
#include "menu/flow/flow_variables.hpp"
#include "menu/flow/run_step.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::menu::flow {
namespace {

constexpr std::uint8_t rounds_kind_reset_player = 56;
constexpr std::uint8_t rounds_kind_race = 63;
constexpr std::uint8_t rounds_kind_check_best_time = 70;
constexpr std::uint8_t rounds_kind_insert_best_time = 72;

// next_player tells the race step whether another player's race follows this one; it travels as 1
// or 0 beside the mode.
StepResult race_step(FlowContext& f, std::uint8_t mode, bool next_player) {
    return run_step(f, FlowStep{rounds_kind_race, mode, static_cast<std::uint8_t>(next_player ? 1 : 0), 0, 0});
}

bool new_best_time(FlowContext& f) { return flow_game::read_variable(f, flow_game::variable_id(5)) == 1; }

// Step 70 leaves its verdict in variable 5, which must be read before another step runs; step 72
// follows only on a 1.
StepResult check_best_time_of(FlowContext& f, std::uint32_t player) {
    set_current_player(f, player);
    ZELK_TRY(run_kind(f, rounds_kind_check_best_time));
    if (new_best_time(f)) ZELK_TRY(run_kind(f, rounds_kind_insert_best_time));
    return std::uint8_t{0};
}

}  // namespace

// Gives the stored byte as it is. choose_cars tests bit 0 of it, whereas leave_confirmed is
// compared with 1 as a whole.
std::uint8_t backed_out(FlowContext& f) { return f.menus.captions_store.read()->ask_before_leaving; }
std::uint8_t leave_confirmed(FlowContext& f) { return f.menus.loop_store.read()->event_left; }
std::uint8_t asked_to_leave(FlowContext& f) { return f.menus.loop_store.read()->ask_leave; }
std::uint8_t left_by_back(FlowContext& f) { return f.menus.draw_work_store.read()->escape_flag; }
void set_leave_confirmed(FlowContext& f, std::uint8_t value) { f.menus.loop_store.write()->event_left = value; }

void set_current_player(FlowContext& f, std::uint32_t n) {
    system::owner::write(f.menus.events, [&](EventStore& e) { e.current_player = n; });
}

void set_player_time(FlowContext& f, std::uint32_t n, std::uint32_t time) {
    flow_game::write_variable(f, flow_game::variable_id(10, n), time);
}

// The first word of the car's race record. The index is not checked here, so the caller keeps it
// within the cars of the race.
std::uint32_t car_overbits(FlowContext& f, std::uint32_t car) {
    return f.owners.session->race.state.read()->u32(race::state_cell::race_records +
                                                     std::size_t{car} * race::state_cell::race_record_size);
}

bool stopped_by_the_race(FlowContext& f, std::uint32_t car) {
    // One read covers both words, so they come from the same state of the race.
    const auto state = f.owners.session->race.state.read();
    const std::size_t at = race::state_cell::race_records + std::size_t{car} * race::state_cell::race_record_size;
    return state->u32(at) == 0 && state->u32(at + 4) == 2;
}

void set_car_overbits(FlowContext& f, std::uint32_t car, std::uint32_t overbits) {
    f.owners.session->race.state.write()->set_u32(
        race::state_cell::race_records + std::size_t{car} * race::state_cell::race_record_size, overbits);
}

// Writes both fields in one go, so no reader sees the time out without the matching entry. n must
// be a valid player index.
void give_up_player(FlowContext& f, std::uint32_t n) {
    system::owner::write(f.owners.players->players[n], [](PlayerRecord& r) {
        r.set_u32(player_field::time, players_store::time_out);
        r.set_u32(player_field::entry, players_store::entry_stood_down);
    });
}

bool left_to_menu(FlowContext& f) { return leave_code(f) == 1; }

StepResult run_step_then_check_leave(FlowContext& f, std::uint8_t kind) {
    ZELK_TRY(run_kind(f, kind));
    return std::uint8_t{left_to_menu(f) || leave_confirmed(f) == 1 ? std::uint8_t{1} : std::uint8_t{0}};
}

StepResult leave_event(FlowContext& f) {
    system::owner::write(f.menus.events, [](EventStore& e) { e.left_event = 1; });
    {
        // The block ends this write before step 52 runs, so the step can use the loop store
        // itself.
        auto loop = f.menus.loop_store.write();
        loop->event_left = 0;
        loop->ask_leave = 0;
    }
    return run_kind(f, 52);
}

StepResult reset_all_players(FlowContext& f) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        set_current_player(f, n);
        ZELK_TRY(run_kind(f, rounds_kind_reset_player));
    }
    return std::uint8_t{0};
}

std::uint8_t free_car_carry(FlowContext& f) {
    const std::uint32_t cheats = system::owner::read(f.owners.players->cheats, [](const CheatWords& c) { return c.bits; });
    if ((cheats & 2) != 0) return 5;
    return f.menus.flow_store.read()->car_choice_mode == 1 ? 0 : 1;
}

// Runs step 58, the choice, and step 59 for one player at a time. With fixed, step 57 with carry 1
// goes before the choice; for a forced player it goes after it. With count 2, not fixed and player
// 1 forced, player 0 runs 58, 59 and player 1 runs 58, 57, 59.
StepResult choose_cars(FlowContext& f, std::uint32_t count, bool fixed, std::initializer_list<std::uint32_t> forced) {
    const auto is_forced = [&forced](std::uint32_t i) {
        for (const std::uint32_t p : forced)
            if (p == i) return true;
        return false;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        set_current_player(f, i);
        if (fixed) {
            f.carry = 1;
            ZELK_TRY(run_kind(f, 57));
        } else {
            f.carry = free_car_carry(f);
        }
        ZELK_TRY(run_kind(f, 58));
        // Backing out returns before step 59 for this player, while the players before have
        // already been through it.
        if ((backed_out(f) & 1) != 0) return std::uint8_t{1};
        if (is_forced(i)) {
            f.carry = 1;
            ZELK_TRY(run_kind(f, 57));
        }
        ZELK_TRY(run_kind(f, 59));
    }
    return std::uint8_t{0};
}

StepResult review_rally(FlowContext& f, bool show_count, std::uint32_t count, bool check) {
    if (show_count) {
        ZELK_TRY(run_kind(f, 53, count));
    } else {
        ZELK_TRY(run_kind(f, 52));
    }
    ZELK_TRY(run_kind(f, 74));
    // check only decides whether the leave code counts; the leave request and the confirmed leave
    // end the review either way.
    const bool leave = (check && left_to_menu(f)) || (asked_to_leave(f) & 1) != 0 || leave_confirmed(f) == 1;
    return std::uint8_t{leave ? std::uint8_t{1} : std::uint8_t{0}};
}

StepResult race_all_at_once(FlowContext& f, std::uint8_t mode) {
    ZELK_TRY(race_step(f, mode, false));
    return std::uint8_t{car_overbits(f, 0) != 0 || car_overbits(f, 1) != 0 ? std::uint8_t{1} : std::uint8_t{0}};
}

// Races the players one by one, each in car 0, whose record is therefore the one read after every
// race. A result of 1 ends the round at once, while other early ends are noted and the remaining
// players still race.
StepResult race_in_turn(FlowContext& f, std::uint32_t count, std::uint8_t mode, bool reset_each) {
    std::uint8_t any = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        set_current_player(f, i);
        if (reset_each) ZELK_TRY(run_kind(f, rounds_kind_reset_player));
        // With count 3 the flag is 1, 1 and then 0 for the last player.
        ZELK_TRY(race_step(f, mode, i + 1 < count));
        const std::uint32_t ended = car_overbits(f, 0);
        if (ended == 1) {
            ZELK_TRY(run_kind(f, 54));
            ZELK_TRY(run_kind(f, 55));
            return std::uint8_t{2};
        }
        // A race stopped by its own rules has 0 in the first word, so ended alone would miss it
        // and the second word is asked as well.
        if (ended != 0 || stopped_by_the_race(f, 0)) any = 1;
    }
    return any;
}

StepResult race_split_screen(FlowContext& f, std::uint32_t count) {
    ZELK_TRY(race_step(f, 0, false));
    // The limit of 4 keeps the index within the split screen's cars even if count is larger.
    for (std::uint32_t car = 0; car < count && car < 4; ++car)
        if (car_overbits(f, car) != 0) return std::uint8_t{1};
    return std::uint8_t{0};
}

StepResult new_event_steps(FlowContext& f) {
    for (const std::uint8_t k : {0, 5, 6}) ZELK_TRY(run_kind(f, k));
    return std::uint8_t{0};
}

void set_arrangement(FlowContext& f, std::uint32_t player_count, std::uint32_t event_type) {
    system::owner::write(f.menus.events, [&](EventStore& e) {
        e.player_count = player_count;
        e.event_kind = event_type;
    });
}

void set_time_trial_family(FlowContext& f) {
    system::owner::write(f.menus.events, [](EventStore& e) { e.event_family = 1; });
    flow_game::write_variable(f, flow_game::variable_id(2), 3);
}

// Each player has two entries, four apart: for 2 players the indices 0, 4, 1 and 5 are cleared.
void clear_result_figures(FlowContext& f, std::uint32_t players) {
    for (std::uint32_t n = 0; n < players; ++n) {
        flow_game::write_variable(f, flow_game::variable_id(9, n), 0);
        flow_game::write_variable(f, flow_game::variable_id(9, n + 4), 0);
    }
}

// Variable 2 is set before the new-event steps, so they run with it at 3. The arrangement and the
// family are written after them and so stand whatever those steps put there. The car choice comes
// last, and its Ok(1) for backing out is the result.
StepResult set_up_time_trial_pair(FlowContext& f, std::uint32_t event_type) {
    flow_game::write_variable(f, flow_game::variable_id(2), 3);
    ZELK_TRY(new_event_steps(f));
    set_arrangement(f, 2, event_type);
    system::owner::write(f.menus.events, [](EventStore& e) { e.event_family = 1; });
    set_leave_confirmed(f, 0);
    clear_result_figures(f, 2);
    return choose_cars(f, 2, true, {});
}

StepResult show_best_times_if_new(FlowContext& f) {
    const std::uint8_t show = system::owner::read(f.menus.events, [](const EventStore& e) { return e.show_best_times; });
    // Bit 0 clear means nothing to show, and the answer is then to go on without looking at the
    // leave code.
    if ((show & 1) == 0) return std::uint8_t{0};
    ZELK_TRY(run_kind(f, 73));
    return std::uint8_t{left_to_menu(f) ? std::uint8_t{1} : std::uint8_t{0}};
}

StepResult time_trial_holders_of_pair(FlowContext& f) {
    for (const std::uint32_t n : {0u, 1u}) {
        set_current_player(f, n);
        ZELK_TRY(run_kind(f, 69));
    }
    return std::uint8_t{0};
}

StepResult check_best_times_of_pair(FlowContext& f, std::uint32_t first) {
    ZELK_TRY(check_best_time_of(f, first));
    // Starting from player 1 checks that player alone; starting from 0 checks both, the second
    // only if the first did not fail.
    if (first == 0) ZELK_TRY(check_best_time_of(f, 1));
    return std::uint8_t{0};
}

}  // namespace zelk::menu::flow
