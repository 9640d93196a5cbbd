// The time trial's flows of one, two (split or in turn), three and four players.
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/flow_variables.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/flow/start_event.hpp"
#include "owners/access.hpp"

namespace zelk::menu::flow {
namespace {

constexpr std::uint8_t tt_kind_stage_choice = 61;
constexpr std::uint8_t tt_kind_service = 62;
constexpr std::uint8_t tt_kind_results = 65;
constexpr std::uint8_t tt_kind_clear_marks = 71;
// The mode handed to each race of a time trial, where the single rally's flows pass 0.
constexpr std::uint8_t tt_race_mode = 3;

void set_at_service(FlowContext& f) { flow_game::write_variable(f, flow_game::variable_id(6), 1); }
void set_show_best_times(FlowContext& f, std::uint8_t value) {
    system::owner::write(f.menus.events, [&](EventStore& e) { e.show_best_times = value; });
}
std::uint8_t show_best_times(FlowContext& f) {
    return system::owner::read(f.menus.events, [](const EventStore& e) { return e.show_best_times; });
}
// One variable serves every player, so it has to be read right after a player's step 70, before
// the next player's check can change it.
bool new_best(FlowContext& f) { return flow_game::read_variable(f, flow_game::variable_id(5)) == 1; }

// Players 3 and 4 are given the times behind every real one before a stage of fewer players.
void preset_back_times(FlowContext& f, bool with_cur) {
    // With with_cur set, the current player is left at 3 and not put back, so a caller that needs
    // another player afterwards must set it.
    if (with_cur) set_current_player(f, 2);
    set_player_time(f, 2, third_player_time);
    if (with_cur) set_current_player(f, 3);
    set_player_time(f, 3, fourth_player_time);
}

// The results of a round raced in turn or at once: the results screen, the holders, the marks
// cleared and each player's best time checked; Ok(1) to leave.
StepResult pair_results(FlowContext& f) {
    ZELK_TRY(run_kind(f, tt_kind_results));
    if (left_to_menu(f)) return std::uint8_t{1};
    ZELK_TRY(time_trial_holders_of_pair(f));
    // Cleared before the best times are checked, so that a 1 found afterwards belongs to this
    // round and not to an earlier one.
    set_show_best_times(f, 0);
    ZELK_TRY(run_kind(f, tt_kind_clear_marks));
    ZELK_TRY(check_best_times_of_pair(f, 0));
    return go_on;
}

// Backing out of the car choice returns go_on without leave_event. Once the rounds have begun, the
// loop has no end of its own: it stops when the player leaves, through leave_event, or when a step
// fails and its error is passed up.
StepResult one_player_trial(FlowContext& f) {
    for (const std::uint8_t k : {5, 6}) ZELK_TRY(run_kind(f, k));
    set_arrangement(f, 1, 3);
    set_time_trial_family(f);
    set_leave_confirmed(f, 0);
    ZELK_TRY(run_kind(f, 0));
    if (is_leave(ZELK_TRY(choose_cars(f, 1, true, {})))) return go_on;
    for (;;) {
        if (is_leave(ZELK_TRY(run_step_then_check_leave(f, tt_kind_stage_choice)))) return leave_event(f);
        ZELK_TRY(run_kind(f, 0));
        set_at_service(f);
        ZELK_TRY(run_kind(f, tt_kind_service));
        if (left_to_menu(f)) return leave_event(f);
        ZELK_TRY(run_step(f, FlowStep{63, tt_race_mode, 0, 0, 0}));
        // With no overbits on the car there is no result to show or check, and the round goes
        // straight to the review.
        if (car_overbits(f, 0) != 0) {
            set_current_player(f, 0);
            ZELK_TRY(run_kind(f, 64));
            if (left_to_menu(f)) return leave_event(f);
            ZELK_TRY(run_kind(f, 69));
            // Step 70 reports through this variable. Zeroing it first keeps a best time of an
            // earlier stage from being taken for a new one here.
            flow_game::write_variable(f, flow_game::variable_id(5), 0);
            ZELK_TRY(run_kind(f, 70));
            if (new_best(f)) {
                for (const std::uint8_t k : {71, 72, 73}) ZELK_TRY(run_kind(f, k));
                if (left_to_menu(f)) return leave_event(f);
            }
        }
        if (is_leave(ZELK_TRY(review_rally(f, true, 1, true)))) return leave_event(f);
    }
}

StepResult split_pair_trial(FlowContext& f) {
    if (is_leave(ZELK_TRY(set_up_time_trial_pair(f, 4)))) return go_on;
    for (;;) {
        set_current_player(f, 0);
        ZELK_TRY(run_kind(f, 9));
        // Only the two who race are reset one by one. Players 3 and 4 just get their back times
        // below, and the stage choice then runs with player 1 (the second) as the current one.
        for (const std::uint32_t n : {0u, 1u}) {
            set_current_player(f, n);
            ZELK_TRY(run_kind(f, 56));
        }
        preset_back_times(f, false);
        if (is_leave(ZELK_TRY(run_step_then_check_leave(f, tt_kind_stage_choice)))) return leave_event(f);
        set_at_service(f);
        ZELK_TRY(run_kind(f, tt_kind_service));
        // is_leave only tests for a 1 here: from the race it means that there are results to show,
        // not that the players are leaving. The 1 from pair_results inside does mean leaving.
        if (is_leave(ZELK_TRY(race_all_at_once(f, tt_race_mode)))) {
            if (is_leave(ZELK_TRY(pair_results(f)))) return leave_event(f);
        }
        if (is_leave(ZELK_TRY(show_best_times_if_new(f)))) return leave_event(f);
        if (is_leave(ZELK_TRY(review_rally(f, true, 2, false)))) return leave_event(f);
    }
}

StepResult turns_pair_trial(FlowContext& f) {
    if (is_leave(ZELK_TRY(set_up_time_trial_pair(f, 5)))) return go_on;
    for (;;) {
        set_current_player(f, 0);
        ZELK_TRY(run_kind(f, 9));
        ZELK_TRY(reset_all_players(f));
        // Comes after the reset of all players, so these are the last times written to players 3
        // and 4 before the stage choice.
        preset_back_times(f, true);
        ZELK_TRY(run_kind(f, tt_kind_stage_choice));
        if (left_to_menu(f) || (leave_confirmed(f) & 1) != 0) return leave_event(f);
        set_at_service(f);
        ZELK_TRY(run_kind(f, tt_kind_service));
        const std::uint8_t raced = ZELK_TRY(race_in_turn(f, 2, tt_race_mode, false));
        // A 0 means no results screen: the best times are still checked, with 1 as the second
        // argument, where pair_results passes 0 after a race that answered 1. With another answer
        // both checks are skipped and the round goes on to the review.
        if (raced == 0) {
            ZELK_TRY(check_best_times_of_pair(f, 1));
            if (is_leave(ZELK_TRY(show_best_times_if_new(f)))) return leave_event(f);
        } else if (raced == 1) {
            if (is_leave(ZELK_TRY(pair_results(f)))) return leave_event(f);
            if (is_leave(ZELK_TRY(show_best_times_if_new(f)))) return leave_event(f);
        }
        if (is_leave(ZELK_TRY(review_rally(f, true, 2, true)))) return leave_event(f);
    }
}

// Sets up the event and the cars for three or four players, then hands the rounds to
// time_trial_in_turn. That function returns go_on when the players leave, so leave_event is called
// here, once, for all its ways out.
StepResult in_turn_trial(FlowContext& f, std::uint32_t n) {
    const bool four = n == 4;
    flow_game::write_variable(f, flow_game::variable_id(2), 3);
    ZELK_TRY(new_event_steps(f));
    if (!four) flow_game::write_variable(f, flow_game::variable_id(4), 0);
    // The second number tells the arrangements apart: one player alone sets 3, three in turn 6 and
    // four in turn 7.
    set_arrangement(f, n, four ? 7 : 6);
    set_time_trial_family(f);
    // The first round reads this flag's low bit after its stage choice, so a 1 left over from
    // before would end the event there.
    set_leave_confirmed(f, 0);
    if (!four) clear_result_figures(f, 4);
    const StepResult chosen = four ? choose_cars(f, 4, true, {0}) : choose_cars(f, 3, true, {1, 2});
    if (is_leave(ZELK_TRY(chosen))) return go_on;
    ZELK_TRY(time_trial_in_turn(f, n, four));
    return leave_event(f);
}

}  // namespace

StepResult time_trial_in_turn(FlowContext& f, std::uint32_t n, bool four) {
    for (;;) {
        // Three players start each round from player 0. With four, the current player stays as the
        // last round left it.
        if (!four) set_current_player(f, 0);
        ZELK_TRY(run_kind(f, 9));
        ZELK_TRY(reset_all_players(f));
        preset_back_times(f, false);
        ZELK_TRY(run_kind(f, tt_kind_stage_choice));
        if (left_to_menu(f) || (leave_confirmed(f) & 1) != 0) return go_on;
        set_at_service(f);
        ZELK_TRY(run_kind(f, tt_kind_service));
        if (four && left_to_menu(f)) return go_on;
        if ((ZELK_TRY(race_in_turn(f, n, tt_race_mode, false)) & 1) != 0) {
            ZELK_TRY(run_kind(f, tt_kind_results));
            if (left_to_menu(f)) return go_on;
            // Two passes over the players: step 69 runs for all of them before the marks are
            // cleared and the first best time is checked in the second pass.
            for (std::uint32_t i = 0; i < n; ++i) {
                set_current_player(f, i);
                ZELK_TRY(run_kind(f, 69));
            }
            set_show_best_times(f, 0);
            ZELK_TRY(run_kind(f, tt_kind_clear_marks));
            for (std::uint32_t i = 0; i < n; ++i) {
                set_current_player(f, i);
                ZELK_TRY(run_kind(f, 70));
                if (new_best(f)) ZELK_TRY(run_kind(f, 72));
            }
            // Asked once after the whole pass, so the best times screen is shown a single time
            // however many players set a new one.
            if (show_best_times(f) == 1) {
                ZELK_TRY(run_kind(f, 73));
                if (left_to_menu(f)) return go_on;
            }
        }
        // Four players pass false as the second argument, where the other time trials pass true.
        if (is_leave(ZELK_TRY(review_rally(f, !four, n, true)))) return go_on;
    }
}

StepResult time_trial(FlowContext& f, PlayerMode mode) {
    switch (mode) {
    case PlayerMode::One: return one_player_trial(f);
    case PlayerMode::Split: return split_pair_trial(f);
    case PlayerMode::Two: return turns_pair_trial(f);
    case PlayerMode::Three: return in_turn_trial(f, 3);
    case PlayerMode::Four: return in_turn_trial(f, 4);
    // The three and four player split screens exist only in the single rally. They are refused
    // before a step has run or a variable of the flow has been written.
    case PlayerMode::SplitThree:
    case PlayerMode::SplitFour: break;
    }
    return Error::bad_input(std::string(split_outside_single_rally));
}

}  // namespace zelk::menu::flow
