#include "menu/flow/start_event.hpp"

#include "game_data/players_store.hpp"
#include "menu/flow/championship.hpp"
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/flow_variables.hpp"
#include "menu/flow/run_step.hpp"
#include "owners/access.hpp"

namespace zelk::menu::flow {
namespace {

constexpr std::uint8_t rally_kind_check_count = 9;
constexpr std::uint8_t rally_kind_clear_results = 8;
constexpr std::uint8_t rally_kind_reset_player = 56;
constexpr std::uint8_t rally_kind_stage_choice = 60;

std::uint32_t rallies_done(FlowContext& f) { return flow_game::read_variable(f, flow_game::variable_id(4)); }
void set_rallies_done(FlowContext& f, std::uint32_t n) { flow_game::write_variable(f, flow_game::variable_id(4), n); }

// Step 56 for players 0 .. n-1, then cur := 0.
StepResult reset_players_up_to(FlowContext& f, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) {
        set_current_player(f, i);
        ZELK_TRY(run_kind(f, rally_kind_reset_player));
    }
    set_current_player(f, 0);
    return go_on;
}

// Every player of the event entered for the round's stage (time and figure 0, entry 1): a player
// stood down in the last stage (a race left, a car retired) races this one. The first player
// alone was entered here once, and the others, out since the race left, were passed over at
// every later stage.
StepResult enter_every_player(FlowContext& f) {
    ZELK_TRY(players_store::enter_players(f.owners));
    return go_on;
}

// The start of a round of players taking turns: cur := 0, the count checked, every player reset.
StepResult open_round(FlowContext& f, bool cur_to_first) {
    if (cur_to_first) set_current_player(f, 0);
    ZELK_TRY(run_kind(f, rally_kind_check_count));
    return reset_all_players(f);
}

StepResult one_player(FlowContext& f) {
    ZELK_TRY(new_event_steps(f));
    set_arrangement(f, 1, 0);
    set_leave_confirmed(f, 0);
    ZELK_TRY(run_kind(f, rally_kind_clear_results));
    set_current_player(f, 0);
    f.carry = free_car_carry(f);
    ZELK_TRY(run_kind(f, 58));
    if ((backed_out(f) & 1) != 0) return go_on;
    ZELK_TRY(run_kind(f, 59));
    for (;;) {
        if (is_leave(ZELK_TRY(run_step_then_check_leave(f, rally_kind_stage_choice)))) return leave_event(f);
        const std::uint32_t p = flow_game::read_variable(f, flow_game::variable_id(3));
        if (p > 3) return Error::bad_input(std::string(current_player_past_four));
        players_store::mark_entered(f.owners, p);
        ZELK_TRY(run_kind(f, rally_kind_reset_player));
        ZELK_TRY(run_step(f, FlowStep{63, 0, 0, 0, 0}));
        // A car the race stopped (broken down) has its result shown as a finished one has.
        if (car_overbits(f, 0) != 0 || stopped_by_the_race(f, 0)) {
            set_current_player(f, 0);
            ZELK_TRY(run_kind(f, 64));
            if (left_to_menu(f)) return leave_event(f);
        }
        ZELK_TRY(run_kind(f, 53, 1));
        ZELK_TRY(run_kind(f, 74));
        if ((left_by_back(f) & 1) != 0 || (asked_to_leave(f) & 1) != 0 || leave_confirmed(f) == 1) return leave_event(f);
    }
}

// The two players' rallies, racing at once (split) or in turn.
StepResult two_players(FlowContext& f, bool split) {
    ZELK_TRY(new_event_steps(f));
    set_arrangement(f, 2, split ? 1 : 2);
    set_leave_confirmed(f, 0);
    ZELK_TRY(run_kind(f, rally_kind_clear_results));
    if (is_leave(ZELK_TRY(choose_cars(f, 2, false, {})))) return go_on;
    for (;;) {
        ZELK_TRY(open_round(f, true));
        if (is_leave(ZELK_TRY(run_step_then_check_leave(f, rally_kind_stage_choice)))) return leave_event(f);
        ZELK_TRY(enter_every_player(f));
        bool results = false;
        if (split) {
            set_current_player(f, 0);
            ZELK_TRY(reset_players_up_to(f, 2));
            results = is_leave(ZELK_TRY(race_all_at_once(f, 0)));
        } else {
            results = (ZELK_TRY(race_in_turn(f, 2, 0, true)) & 1) != 0;
        }
        if (results) {
            ZELK_TRY(run_kind(f, 66));
            if (left_to_menu(f)) return leave_event(f);
        }
        if (is_leave(ZELK_TRY(review_rally(f, true, 2, !split)))) return leave_event(f);
    }
}

StepResult in_turn_players(FlowContext& f, std::uint32_t n) {
    ZELK_TRY(new_event_steps(f));
    ZELK_TRY(run_kind(f, rally_kind_clear_results));
    if (n == 3) {
        set_rallies_done(f, 0);
        set_arrangement(f, 3, 2);
        set_leave_confirmed(f, 0);
    } else {
        set_arrangement(f, 4, 2);
    }
    if (is_leave(ZELK_TRY(choose_cars(f, n, false, {})))) return go_on;
    ZELK_TRY(single_rally_in_turn(f, n));
    return leave_event(f);
}

}  // namespace

StepResult single_rally_in_turn(FlowContext& f, std::uint32_t n) {
    for (;;) {
        ZELK_TRY(open_round(f, n == 3));
        if (n == 3) set_player_time(f, 3, fourth_player_time);
        ZELK_TRY(run_kind(f, rally_kind_stage_choice));
        if (left_to_menu(f) || (leave_confirmed(f) & 1) != 0) return go_on;
        ZELK_TRY(enter_every_player(f));
        if ((ZELK_TRY(race_in_turn(f, n, 0, true)) & 1) != 0) {
            ZELK_TRY(run_kind(f, 67));
            if (left_to_menu(f)) return go_on;
            if (rallies_done(f) != 0) {
                ZELK_TRY(run_kind(f, 68));
                if (left_to_menu(f)) return go_on;
            }
        }
        if (is_leave(ZELK_TRY(review_rally(f, true, n, true)))) return go_on;
        set_rallies_done(f, rallies_done(f) + 1);
    }
}

StepResult single_rally_split(FlowContext& f, std::uint32_t n) {
    ZELK_TRY(new_event_steps(f));
    ZELK_TRY(run_kind(f, rally_kind_clear_results));
    set_rallies_done(f, 0);
    set_arrangement(f, n, 1);
    set_leave_confirmed(f, 0);
    if (is_leave(ZELK_TRY(choose_cars(f, n, false, {})))) return go_on;
    for (;;) {
        ZELK_TRY(open_round(f, true));
        if (n == 3) set_player_time(f, 3, fourth_player_time);
        ZELK_TRY(run_kind(f, rally_kind_stage_choice));
        if (left_to_menu(f) || (leave_confirmed(f) & 1) != 0) return leave_event(f);
        ZELK_TRY(enter_every_player(f));
        set_current_player(f, 0);
        ZELK_TRY(reset_players_up_to(f, n));
        if (is_leave(ZELK_TRY(race_split_screen(f, n)))) {
            ZELK_TRY(run_kind(f, 67));
            if (left_to_menu(f)) return leave_event(f);
        }
        if (is_leave(ZELK_TRY(review_rally(f, true, n, true)))) return leave_event(f);
    }
}

StepResult single_rally(FlowContext& f, PlayerMode mode) {
    switch (mode) {
    case PlayerMode::One: return one_player(f);
    case PlayerMode::Split: return two_players(f, true);
    case PlayerMode::Two: return two_players(f, false);
    case PlayerMode::Three: return in_turn_players(f, 3);
    case PlayerMode::Four: return in_turn_players(f, 4);
    case PlayerMode::SplitThree: return single_rally_split(f, 3);
    case PlayerMode::SplitFour: return single_rally_split(f, 4);
    }
    return go_on;
}

namespace {

// The event store's time-trial byte while an event runs: 1 through a time trial, which the service
// area's stage details page reads to show the time trial's own chosen stage; 0 again once the
// event is left, so a later event or a resumed championship reads no time trial.
void mark_event_time_trial(MenuOwner& menu, bool on) {
    system::owner::write(menu.events, [on](EventStore& e) { e.time_trial = on ? 1 : 0; });
}

}  // namespace

Status start_event(LoopContext& context, PlayerMode mode, EventKind kind) {
    FlowContext flow = flow_context(context);
    mark_event_time_trial(context.menu, kind == EventKind::TimeTrial);
    struct Unmarked {
        MenuOwner& menu;
        ~Unmarked() { mark_event_time_trial(menu, false); }
    } unmarked{context.menu};
    StepResult ran = go_on;
    switch (kind) {
    case EventKind::SingleRally: ran = single_rally(flow, mode); break;
    case EventKind::TimeTrial: ran = time_trial(flow, mode); break;
    case EventKind::Championship:
    case EventKind::A8: ran = step_result(launch_championship(context, kind == EventKind::A8, mode, nullptr)); break;
    }
    if (std::optional<Error> pending = flow.take_pending()) return *std::move(pending);
    if (!ran.ok()) return std::move(ran).error();
    return ok();
}

}  // namespace zelk::menu::flow
