/*
 * Drives an arcade event as a loop over a small set of states, from the car choice through the
 * stages to the level's end, a retry or the finish. The loop in `run_arcade` decides what comes
 * next, and the work is done by numbered steps that open menu loops, start the race, score it and
 * update the record tables. The two sides talk through shared stores: the arcade store's level,
 * stage and failed words, the results store's place, and the leave flags that the menu loops set.
 * Order matters, since the race words must be written before the race and scoring must come before
 * the stage number goes up. A failing step ends the whole run with its error.
 */
#include "menu/event_flow/arcade_flow.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/event_flow/arcade_car_display.hpp"
#include "menu/event_flow/arcade_records.hpp"
#include "menu/event_flow/time_trial_records.hpp"
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/flow/run_step.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"
#include "saves/save_game_data.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

Result<std::uint8_t> launch_choice_counted(LaunchAnswers& answers, std::uint8_t selection) {
    // With no turns left or no function set, 255 comes back and the counter stays as it is.
    if (answers.counter == 0 || !answers.answer) return std::uint8_t{255};
    // The turn is taken before the call, so an answer of 255 or a failure uses one up as well.
    --answers.counter;
    return answers.answer(selection);
}

Status remove_shown_car(Owners& owners) {
    const std::uint32_t shown = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.shown_car; });
    {
        // The write handle lives in this inner block, so it is gone before `list_car_numbers`
        // runs.
        auto list = owners.players->car_lists->store_lists.at(saves::car_lists::shown_list).write();
        // The search covers at most the first 47 entries, or the whole list when it is shorter, so
        // it never runs past the list's own end.
        const auto end = std::find(list->begin(), list->begin() + std::min<std::ptrdiff_t>(47, std::ssize(*list)),
                                   saves::car_lists::end_mark);
        std::size_t count = static_cast<std::size_t>(end - list->begin());
        if (end == list->begin() + std::min<std::ptrdiff_t>(47, std::ssize(*list))) {
            // No mark among the first 47 is still good when the list has 48 entries and the last
            // is the mark: that is a full list of 47 cars.
            if (list->size() < 48 || ((*list)[46] != saves::car_lists::end_mark && (*list)[47] != saves::car_lists::end_mark))
                return Error::bad_input("a list of cars without its end");
            count = 47;
        }
        // This also refuses an empty list, where the count is 0 and no index can be below it.
        if (shown >= count) return Error::bad_input("a shown car past the list");
        // The range takes the end mark along, so the shorter list stays closed. With 3 cars and
        // index 1 shown, entries 2 and 3 (the last car and the mark) move to 1 and 2. The target
        // lies before the source, which `std::copy` allows for overlapping ranges.
        std::copy(list->begin() + shown + 1, list->begin() + static_cast<std::ptrdiff_t>(count) + 1, list->begin() + shown);
    }
    return saves::list_car_numbers(owners);
}

namespace arcade_flow {
namespace {

// The loops the steps run.
namespace loop {
// These ids go to the flow world's `run_loop`, so each must match the loop registered there.
constexpr std::uint8_t best_scores = 2, best_times = 3, level_end_results = 4, next_level_review = 5, next_stage = 6,
                       results = 7, retry_review = 8, review_options = 9, car_specs = 16, select_car = 65;
}
constexpr std::uint8_t race_mode = 2;
constexpr std::uint32_t arcade_game_mode = 2;
constexpr std::uint32_t cheat_first_selection_5 = 1u << 1, cheat_no_record = 1u << 2;

std::uint32_t cheat_bits(Owners& owners) {
    return system::owner::read(owners.players->cheats, [](const CheatWords& c) { return c.bits; });
}

// This gives a copy, so a value held across a step does not show what that step changed;
// `run_arcade` calls it afresh for each test.
ArcadeStore arcade(ArcadeRun& run) { return *run.flow.menus.arcade_store.read(); }
template <typename Fn>
void change_arcade(ArcadeRun& run, Fn&& change) {
    auto store = run.flow.menus.arcade_store.write();
    change(*store);
}
PlayerResult& player_0(ResultsStore& results) { return results.players[0]; }

Status run_arcade_loop(ArcadeRun& run, std::uint8_t id) {
    // The selection is put into the flow before the loop context is made from it. Nothing is
    // copied back into `run.selection` afterwards.
    run.flow.carry = run.selection;
    LoopContext context = flow::loop_context(run.flow);
    return flow::flow_world().run_loop(id, context);
}

Status item_values(ArcadeRun& run, std::uint8_t kind) {
    const flow::StepResult done = flow::run_kind(run.flow, kind);
    if (!done.ok()) return done.error();
    return ok();
}

Status choose_car(ArcadeRun& run) {
    // The launch is asked before the player. A real answer drops `answers`, so later levels open
    // the car menu; 255 falls through to the menu and keeps `answers` for the next level's choice.
    if (run.answers != nullptr && run.selection != 255) {
        const std::uint8_t answer = ZELK_TRY(launch_choice_counted(*run.answers, run.selection));
        if (answer != 255) {
            run.selection = answer;
            run.answers = nullptr;
            run.flow.menus.captions_store.write()->ask_before_leaving = 0;
            return ok();
        }
    }
    return run_arcade_loop(run, loop::select_car);
}

Status race(ArcadeRun& run) {
    LoopContext context = flow::loop_context(run.flow);
    return flow::flow_world().run_race(context, race_mode, 0);
}

// The race state's stage, level, course and game mode and the record flag for the stage about to
// be driven: the course is the track entry's of record `stage` of the level's stage table.
Status race_stage_words(ArcadeRun& run) {
    Owners& owners = run.flow.owners;
    const ArcadeStore a = arcade(run);
    // The table's slot runs against the level: level 0 reads slot 5 and level 5 reads slot 0.
    const records::StageTableRef ref{1, 5 - a.arcade_level, static_cast<std::int32_t>(a.arcade_stage)};
    const std::uint32_t course = ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& tables) -> Result<std::uint32_t> {
            const auto record = ZELK_TRY(records::stages_store::record_of(tables, ref));
            // Only the track bits of the field index the track entries; the other bits of the word
            // must be masked off first.
            const auto track =
                static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::track)) &
                records::track_bits;
            return records::stages_store::track_entry_word(tables, track, records::track_word::course);
        }));
    logfile::write_program_line(
        fmt::format("menu::arcade_flow: level {}, stage {}: course {}", a.arcade_level, a.arcade_stage, course));
    // The record flag is 1 unless the cheat bit of value 4 is set.
    const bool recorded = (cheat_bits(owners) & cheat_no_record) == 0;
    {
        auto state = owners.session->race.state.write();
        state->set_u32(race::state_cell::stage_number, a.arcade_stage);
        // The race state takes the level as it is, not the reversed slot used for the table above.
        state->set_u32(race::state_cell::rally_number, a.arcade_level);
        state->set_u32(race::state_cell::track, course);
        state->set_u32(race::state_cell::game_mode, arcade_game_mode);
    }
    owners.session->race.arcade.write()->record_flag = recorded ? 1 : 0;
    return ok();
}

// The level's end: a won level (place 1) marked and its car given once, else the level lost.
Status level_end(ArcadeRun& run) {
    Owners& owners = run.flow.owners;
    const std::uint32_t level = arcade(run).arcade_level;
    // The level indexes `levels_won` below, so it is checked before any tune, screen or write.
    if (level > last_level) return Error::bad_input(std::string(event_flow::level_past_five));
    // A race without a result has stored place 0, so it takes the lost branch along with places 2
    // and lower.
    const std::int32_t place = run.flow.menus.results_store.read()->players[0][result_word::place];
    if (place != 1) {
        flow::flow_world().level_end_tune(owners, false);
        ZELK_TRY(run_arcade_loop(run, loop::level_end_results));
        // `run_arcade` reads this word right after step 20 to choose the retry.
        change_arcade(run, [](ArcadeStore& a) { a.failed = 1; });
        return ok();
    }
    flow::flow_world().level_end_tune(owners, true);
    ZELK_TRY(event_flow::arcade_car_display(run.flow));
    // A level won before shows its car again but gives none; the game is only saved.
    if (arcade(run).levels_won[level] == 1) return saves::save_game_data(owners);
    change_arcade(run, [&](ArcadeStore& a) { a.levels_won[level] = 1; });
    ZELK_TRY(run_arcade_loop(run, loop::car_specs));
    // With every car to win already won (or none to win in the folder), the level is won all the
    // same: there is only no car to take. A list without its end is still refused below.
    const saves::car_lists::Entries to_win = ZELK_TRY(saves::car_lists::read_list(
        *owners.players->car_lists, saves::car_lists::shown_list, saves::car_lists::store_list_lengths[saves::car_lists::shown_list]));
    if (to_win.empty()) {
        logfile::write_program_line(fmt::format("menu::arcade_flow: level {} won with no car left to give", level));
    } else {
        // The car is added before it is removed: the removal moves the later cars down, and the
        // same index would then name another car.
        ZELK_TRY(cars_store::add_shown_car(owners));
        ZELK_TRY(remove_shown_car(owners));
    }
    return saves::save_game_data(owners);
}

void clear_scores(ArcadeRun& run) {
    // Place and both totals go back to 0 at the start, on a new level and on a retry, so a level's
    // score never carries into the next attempt. The time bonus is left alone.
    auto results = run.flow.menus.results_store.write();
    PlayerResult& r = player_0(*results);
    r[result_word::place] = 0;
    r[result_word::total_before] = 0;
    r[result_word::total_after] = 0;
}

void set_player_0_entry(ArcadeRun& run) {
    system::owner::write(run.flow.owners.players->players[0], [](PlayerRecord& r) { r.set_u32(player_field::entry, 1); });
}

bool left(ArcadeRun& run) { return flow::leave_code(run.flow) == 1; }
// Just the lowest bit of each word counts, so other bits set there do not end the event.
bool asked_or_confirmed(ArcadeRun& run) {
    return (flow::asked_to_leave(run.flow) & 1) != 0 || (flow::leave_confirmed(run.flow) & 1) != 0;
}
// After a review: left unless its go-on item (the next level, the retry) set `class_shown`.
bool review_left(ArcadeRun& run) {
    return (flow::asked_to_leave(run.flow) & 1) != 0 || run.flow.menus.loop_store.read()->class_shown != 1;
}
// One flag serves both checks: it is read after step 12 for the stage time and after step 16 for
// the level score.
bool new_best(ArcadeRun& run) {
    return system::owner::read(run.flow.menus.events, [](const EventStore& e) { return e.best_time_beaten; }) == 1;
}

enum class Next : std::uint8_t { Level, Stage, LevelEnd, Retry, End };

}  // namespace

Status arcade_step(ArcadeRun& run, std::uint8_t step, std::uint32_t) {
    Owners& owners = run.flow.owners;
    switch (step) {
    case 0:
        players_store::reset_hud_bits(owners);
        return ok();
    case 1: return item_values(run, 7);
    // The starting selection is 5 with the cheat bit of value 2 set, else 1.
    case 2: run.selection = (cheat_bits(owners) & cheat_first_selection_5) != 0 ? 5 : 1; return ok();
    case 3: return choose_car(run);
    case 4: return cars_store::current_player_car(owners, run.selection);
    case 5: return run_arcade_loop(run, loop::next_stage);
    case 6: return event_flow::arcade_course_best_to_race(owners);
    case 7: return players_store::clear_current_player_tables(owners);
    case 8: return race(run);
    case 9: event_flow::score_stage(owners); return ok();
    case 10: return run_arcade_loop(run, loop::results);
    case 11: {
        const ArcadeStore a = arcade(run);
        const records::StageListEntry level = ZELK_TRY(records::arcade_level_entry(a.arcade_level));
        // In `run_arcade` this step comes before the stage number goes up, so it sees stages 1 to
        // 6.
        if (a.arcade_stage > 7) return Error::bad_input("a record index past its table's end");
        const PlayerRecord player = players_store::record(owners, 0);
        const records::FastestCandidate candidate{player.i32(player_field::figure), player.u32(player_field::name_slot),
                                                  player.u32(player_field::nationality), player.u32(player_field::car_number)};
        const records::NameOfSlot name_of = event_flow::slot_name_of(owners);
        const records::StageTableRef ref{1, level.slot, static_cast<std::int32_t>(a.arcade_stage)};
        return system::owner::write(owners.system->stage_tables, [&](records::StagesStore& s) {
            return records::stages_store::update_fastest(s, ref, 0, candidate, name_of);
        });
    }
    case 12: return event_flow::check_arcade_best_time(owners);
    case 13: return event_flow::clear_course_marks(owners);
    case 14: return event_flow::arcade_enter_best_time(owners);
    case 15: return run_arcade_loop(run, loop::best_times);
    case 16: return event_flow::check_arcade_best_score(owners);
    case 17: return event_flow::clear_level_marks(owners);
    case 18: return event_flow::arcade_enter_best_score(owners);
    case 19: return run_arcade_loop(run, loop::best_scores);
    case 20: return level_end(run);
    case 21: return run_arcade_loop(run, loop::next_level_review);
    case 22: return run_arcade_loop(run, loop::retry_review);
    case 23: return run_arcade_loop(run, loop::review_options);
    case 24: return item_values(run, 52);
    // Steps 0 to 24 are known; any other number stops the program instead of returning an error.
    default: panic(fmt::format("an arcade step past the 24: {}", step));
    }
}

flow::StepResult run_arcade(LoopContext& context, LaunchAnswers* answers) {
    ArcadeRun run{flow::flow_context(context), answers, 1};
    flow::FlowContext& f = run.flow;
    logfile::write_program_line(fmt::format("menu::arcade_flow: from level {}", arcade(run).arcade_level));
    ZELK_TRY(arcade_step(run, 0));
    set_player_0_entry(run);
    // The store outlives a run, so the failed word and the stage are reset here, while the level
    // is kept as the starting point.
    change_arcade(run, [](ArcadeStore& a) { a.failed = 0; });
    ZELK_TRY(arcade_step(run, 1));
    clear_scores(run);
    flow::set_arrangement(f, 1, arcade_event_type);
    flow::set_leave_confirmed(f, 0);
    change_arcade(run, [](ArcadeStore& a) { a.arcade_stage = 1; });

    std::uint32_t retry_with = 0;
    Next next = Next::Level;
    while (next != Next::End) {
        switch (next) {
        case Next::Level:
            flow::set_current_player(f, 0);
            ZELK_TRY(arcade_step(run, 2));
            ZELK_TRY(arcade_step(run, 3));
            if ((flow::backed_out(f) & 1) != 0) {
                next = Next::End;
                break;
            }
            // The car choice may have replaced the selection with the launch's answer, so step 2
            // sets it back to 1 or 5 before step 4 uses it.
            ZELK_TRY(arcade_step(run, 2));
            ZELK_TRY(arcade_step(run, 4));
            next = Next::Stage;
            break;
        case Next::Stage: {
            change_arcade(run, [](ArcadeStore& a) { a.failed = 0; });
            ZELK_TRY(arcade_step(run, 5));
            if (left(run)) {
                next = Next::End;
                break;
            }
            ZELK_TRY(arcade_step(run, 6));
            ZELK_TRY(race_stage_words(run));
            ZELK_TRY(arcade_step(run, 7));
            ZELK_TRY(arcade_step(run, 8));
            // A zero here means no result is taken: place 0 and the failed word send the flow
            // straight to the level's end, with no scoring and the stage number unchanged.
            if (flow::car_overbits(f, 0) != 0) {
                const event_flow::ArcadeRaceResult result = event_flow::arcade_race_result(f.owners);
                auto results = f.menus.results_store.write();
                player_0(*results)[result_word::place] = result.place;
                player_0(*results)[result_word::time_bonus] = result.time_bonus;
            } else {
                f.menus.results_store.write()->players[0][result_word::place] = 0;
                change_arcade(run, [](ArcadeStore& a) { a.failed = 1; });
                next = Next::LevelEnd;
                break;
            }
            flow::set_current_player(f, 0);
            ZELK_TRY(arcade_step(run, 9));
            // The failed word was cleared at the top of this state, so a value here was set by a
            // step since. It is read again after step 11 for the same reason.
            if (arcade(run).failed == 0) {
                ZELK_TRY(arcade_step(run, 10));
                if (left(run)) {
                    next = Next::End;
                    break;
                }
                ZELK_TRY(arcade_step(run, 11));
                if (arcade(run).failed == 0) {
                    ZELK_TRY(arcade_step(run, 12));
                    if (new_best(run)) {
                        for (const std::uint8_t s : {13, 14, 15}) ZELK_TRY(arcade_step(run, s));
                        if (left(run)) {
                            next = Next::End;
                            break;
                        }
                    }
                }
            }
            // The number goes up after a failed stage too. Failing stage 3 leaves 4 and goes to
            // the retry.
            change_arcade(run, [](ArcadeStore& a) { ++a.arcade_stage; });
            const std::uint32_t stage = arcade(run).arcade_stage;
            // Stage 6 leaves 7, and this is tested before the failed word, so the last stage
            // reaches the level's end whether it was won or failed.
            if (stage >= 7) {
                next = Next::LevelEnd;
            } else if (arcade(run).failed != 0) {
                retry_with = stage;
                next = Next::Retry;
            } else {
                ZELK_TRY(arcade_step(run, 23, stage));
                next = asked_or_confirmed(run) ? Next::End : Next::Stage;
            }
            break;
        }
        case Next::LevelEnd:
            // Both tests are needed: the score is checked only after all six stages, with the last
            // not failed.
            if (arcade(run).failed == 0 && arcade(run).arcade_stage == 7) {
                ZELK_TRY(arcade_step(run, 16));
                if (new_best(run))
                    for (const std::uint8_t s : {17, 18, 19}) ZELK_TRY(arcade_step(run, s));
            }
            ZELK_TRY(arcade_step(run, 20));
            // Step 20 may have set the failed word itself, when the place was not 1, so it is read
            // afresh here.
            if (arcade(run).failed != 0) {
                retry_with = 0;
                next = Next::Retry;
                break;
            }
            if (arcade(run).arcade_level == last_level) {
                next = Next::End;
                break;
            }
            ZELK_TRY(arcade_step(run, 21));
            if (review_left(run)) {
                next = Next::End;
                break;
            }
            // The next level goes back through the car choice, starting from stage 1.
            change_arcade(run, [](ArcadeStore& a) {
                ++a.arcade_level;
                a.arcade_stage = 1;
            });
            clear_scores(run);
            next = Next::Level;
            break;
        case Next::Retry:
            ZELK_TRY(arcade_step(run, 22, retry_with));
            if (review_left(run)) {
                next = Next::End;
                break;
            }
            clear_scores(run);
            // A retry drives the same level again from stage 1, and goes on to the stage state, so
            // the car is not chosen anew.
            change_arcade(run, [](ArcadeStore& a) {
                a.arcade_stage = 1;
                a.failed = 0;
            });
            set_player_0_entry(run);
            next = Next::Stage;
            break;
        case Next::End: break;
        }
    }
    // The end leaves `event_left` as the reviews' leave question set it: a "yes" there leaves the
    // screens the arcade was started from too, back to the main menu.
    system::owner::write(f.menus.events, [](EventStore& e) { e.left_event = 1; });
    {
        auto loop_store = f.menus.loop_store.write();
        loop_store->class_shown = 0;
        loop_store->ask_leave = 0;
    }
    ZELK_TRY(arcade_step(run, 24));
    return std::uint8_t{0};
}

Status arcade_results(LoopContext& context, std::uint32_t) {
    // Without launch answers, each car choice is made in the menu.
    const flow::StepResult ran = run_arcade(context, nullptr);
    if (!ran.ok()) return ran.error();
    return ok();
}

}  // namespace arcade_flow
}  // namespace zelk::menu
