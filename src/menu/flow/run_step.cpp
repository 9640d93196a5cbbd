/*
 * Looks up a flow step's kind number in one constant table and calls the function found there,
 * once a pending refusal and the flow's answerer have had their turn. Control comes in through
 * run_step, run_step_list or run_kind, and small adapters bring functions of different shapes to
 * the one signature the table holds. Steps share the stores reached through the flow context, and
 * the leave answer travels the same way. event_step_ops points the other way: it hands the game
 * data code callbacks into the loops, frames, clock and menus.
 */
#include "menu/flow/run_step.hpp"
#include "menu/flow/service_round_steps.hpp"

#include <array>

#include <fmt/format.h>

#include "fatal/local_time.hpp"
#include "game_data/cars_store.hpp"
#include "game_data/drivers_store.hpp"
#include "game_data/event_steps.hpp"
#include "game_data/event_store.hpp"
#include "game_data/players_store.hpp"
#include "gfx/owner.hpp"
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/flow_screens.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/event_flow/time_trial_records.hpp"
#include "menu/flow/reload_scene.hpp"
#include "menu/flow/stage_into_race.hpp"
#include "menu/flow/stage_record_steps.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/standings/best_class_scores.hpp"
#include "menu/standings/build_standings.hpp"
#include "menu/standings/calc_cpu_times.hpp"
#include "menu/standings/championship_points.hpp"
#include "menu/standings/cpu_stage_steps.hpp"
#include "menu/standings/places.hpp"
#include "menu/standings/standings_screens.hpp"
#include "menu/standings/standings_tables.hpp"
#include "menu/standings/winner_finish.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/access.hpp"
#include "saves/rankings.hpp"
#include "scene/menu_frame.hpp"
#include "strings/language_owner.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::flow {
namespace {

using StepFn = Status (*)(FlowContext&, const FlowStep&);

// Fields set in one callback change within a single write access to the event store, as new_event
// does with its two.
template <typename Fn>
void change_events(FlowContext& f, Fn&& change) {
    system::owner::write(f.menus.events, std::forward<Fn>(change));
}

// The plain auto return gives back a copy, so a callback that returns values leaves nothing
// pointing into the event store after the access ends.
template <typename Fn>
auto read_events(FlowContext& f, Fn&& read) {
    return system::owner::read(f.menus.events, std::forward<Fn>(read));
}

// The loop number is a template argument because a table row holds a bare function pointer, which
// can carry no captured value: loop_step<86> and loop_step<56> are two separate functions.
template <std::uint8_t Loop>
Status loop_step(FlowContext& f, const FlowStep&) {
    LoopContext context = loop_context(f);
    return flow_world().run_loop(Loop, context);
}

// A stage-choice screen, then its stage into the race.
template <std::uint8_t Loop>
Status stage_choice_step(FlowContext& f, const FlowStep& step) {
    ZELK_TRY(loop_step<Loop>(f, step));
    // Leaving for the menu ends the step as Ok before the race state or the flow's current record
    // is written.
    if (left_to_menu(f)) return ok();
    return stage_choice_into_race(f);
}

// The step's operands are dropped here, so a function that needs at_4 or at_8 must have its own
// wrapper, as blank_items_after does.
template <Status (*Step)(Owners&)>
Status owners_step(FlowContext& f, const FlowStep&) {
    return Step(f.owners);
}

template <Status (*Step)(FlowContext&)>
Status flow_step(FlowContext& f, const FlowStep&) {
    return Step(f);
}

// Keeps only the error of the screen's result and drops its answer number. A list still learns of
// a leave answer, because run_step_list reads it from the pages store and not from the steps'
// results.
template <StepResult (*Screen)(FlowContext&)>
Status screen_step(FlowContext& f, const FlowStep&) {
    StepResult result = Screen(f);
    if (!result.ok()) return std::move(result).error();
    return ok();
}

// The digit at the end of a row's name is the Mode, not the Flag: rank_champ_history_2 sorts with
// mode 2 and flag 1, while rank_champ_history_0 is the one row with flag 0.
template <std::uint32_t Mode, std::uint32_t Flag>
Status rank_champ_history(FlowContext& f, const FlowStep&) {
    return saves::rankings_sort(f.owners, Mode, Flag);
}

template <StandingsTable Table>
Status clear_places_of(FlowContext& f, const FlowStep&) {
    return standings_steps::clear_places(f.owners, Table);
}

template <StandingsTable Table>
Status number_all_of(FlowContext& f, const FlowStep&) {
    ZELK_TRY(standings_steps::number_all(f.owners, Table));
    return ok();
}

// All four player slots are marked entered, whatever the player count. The event and championship
// stores are reset last, so a failure in count or restart_drivers returns with section_open,
// stage_count and service_count as they were.
Status new_event(FlowContext& f, const FlowStep&) {
    ZELK_TRY(drivers_store::count(f.owners));
    for (std::uint32_t n = 0; n < 4; ++n) players_store::mark_entered(f.owners, n);
    ZELK_TRY(drivers_store::restart_drivers(f.owners));
    change_events(f, [](EventStore& e) {
        e.section_open = 1;
        e.stage_count = 0;
    });
    f.menus.champ_store.write()->service_count = 0;
    return ok();
}

// Takes its randomness from the first word of the session's random state, the same word
// drive_championship_stage hands to the computer drivers' stage.
Status shuffle_classes(FlowContext& f, const FlowStep&) {
    drivers_store::shuffle_groups(f.owners, f.owners.session->race.random_state[0]);
    return ok();
}

Status prepare_championship(FlowContext& f, const FlowStep&) {
    players_store::prepare_championship(f.owners);
    return ok();
}

Status close_records(FlowContext& f, const FlowStep&) {
    players_store::reset_hud_bits(f.owners);
    return ok();
}

Status copy_word_to_texts(FlowContext& f, const FlowStep&) {
    players_store::units_word_to_texts(f.owners);
    return ok();
}

// These three steps reach the in-game options menu through the set_item_value callback of
// event_step_ops, which ends in set_options_item.
Status blank_player_items(FlowContext& f, const FlowStep&) { return event_steps::clear_option_items(event_step_ops(f)); }
Status set_player_items(FlowContext& f, const FlowStep&) { return event_steps::caption_option_items(event_step_ops(f)); }
Status blank_items_after(FlowContext& f, const FlowStep& step) {
    return event_steps::clear_items_past_players(event_step_ops(f), step.at_4);
}

// `stage_count` and the results from player 1's result record up to `rallies_done` := 0; the
// finishing order stays.
Status clear_results(FlowContext& f, const FlowStep&) {
    change_events(f, [](EventStore& e) { e.stage_count = 0; });
    auto results = f.menus.results_store.write();
    results->players = {};
    results->rallies_done = 0;
    return ok();
}

// Passes counts 1 to 4. A count of 0 or 5 is an error, which stops a list at this step.
Status check_player_count(FlowContext& f, const FlowStep&) {
    const std::uint32_t count = read_events(f, [](const EventStore& e) { return e.player_count; });
    if (count < 1 || count > 4) return Error::bad_input(std::string(player_count_off));
    return ok();
}

// Reads two operands: at_4 is the section and at_8 the other search value. The section is checked
// before the search, and current_record is replaced only when both succeed, so a failed step
// leaves the earlier record in place.
Status find_current_record(FlowContext& f, const FlowStep& step) {
    const std::uint32_t section = step.at_4;
    if (!ZELK_TRY(event_steps::section_exists(f.owners, section))) return Error::bad_input(std::string(section_past_table));
    const std::int32_t index = ZELK_TRY(system::owner::read(f.owners.system->stage_tables, [&](const records::StagesStore& s) {
        return event_store::find_section_record(s, static_cast<std::int32_t>(step.at_8), section);
    }));
    // The two zeros are the table's kind and slot, the same pair championship_record uses in
    // stage_record_steps.cpp for the championship table.
    f.current_record = records::StageTableRef{0, 0, index};
    return ok();
}

Status section_cpu_times(FlowContext& f, const FlowStep&) { return drivers_store::advance_sections(f.owners, event_step_ops(f)); }

// The check of the stage's computer times first, then stage step 2 works them out.
Status drive_championship_stage(FlowContext& f, const FlowStep&) {
    drivers_store::StageSteps steps;
    steps.calc_cpu_times = [&f]() -> Status {
        // Section and record are copied out in one read, so they belong together, and that read is
        // over before the stage tables are opened.
        const auto [section, record] =
            read_events(f, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
        const records::StageTableRef ref = ZELK_TRY(system::owner::read(
            f.owners.system->stage_tables,
            [&](const records::StagesStore& store) { return event_store::section_for_event(store, section, record); }));
        // Only a failure matters here; whatever else calc_cpu_times gives back is dropped.
        ZELK_TRY(calc_cpu_times(f.owners, ref));
        return ok();
    };
    steps.flow_step = [&f] { return cpu_stage_step(f, 2); };
    const std::string message =
        ZELK_TRY(drivers_store::computer_stage(f.owners, f.owners.session->race.random_state[0], steps));
    // A message is not a failure: it goes to the program log and the step still ends Ok. Real
    // errors have already left through ZELK_TRY.
    if (!message.empty()) logfile::write_program_line(fmt::format("menu::flow: the computer drivers' stage: {}", message));
    return ok();
}

// The standings entries are fetched first because the search needs them.
Status find_first_player(FlowContext& f, const FlowStep&) {
    const std::vector<std::uint8_t> standings = ZELK_TRY(standings::game_entries(f.owners));
    Status found = players_store::find_first_player(f.owners, standings, event_step_ops(f));
    // The error is recognised by its exact text. Only that one becomes a fatal error with the
    // player_not_found code; an error worded otherwise is passed on unchanged, so the constant and
    // the text the search gives must stay the same.
    if (!found.ok() && found.error().text == player_not_found_text)
        return Error::fatal(player_not_found, std::string(player_not_found_text));
    return found;
}

// Only asks whether a local time can be had; the time itself is not kept.
Status read_local_time(FlowContext&, const FlowStep&) {
    if (!os::try_local_time()) return Error::bad_input(std::string(no_local_time));
    return ok();
}

// Closes the section that new_event opened by setting section_open to 1.
Status give_up_all(FlowContext& f, const FlowStep&) {
    players_store::stand_down_players(f.owners);
    change_events(f, [](EventStore& e) { e.section_open = 0; });
    return ok();
}

// Bit 1 of the cheat word (Unlock Cars) raises the carry to 5; nothing ever lowers it here.
Status cheat_carry(FlowContext& f, const FlowStep&) {
    const std::uint32_t cheats = system::owner::read(f.owners.players->cheats, [](const CheatWords& c) { return c.bits; });
    // The mask 2 is bit 1. With cheat bits 6 (binary 110) a carry of 3 becomes 5 and a carry of 7
    // stays 7; with cheat bits 4 the carry is untouched.
    if ((cheats & 2) != 0 && f.carry < 5) f.carry = 5;
    return ok();
}

// Uses the carry as it stands at this moment, so a raise by cheat_carry counts only if that step
// ran earlier in the flow.
Status current_player_car(FlowContext& f, const FlowStep&) { return cars_store::current_player_car(f.owners, f.carry); }

// The race takes its two operands from the step's single bytes, which run_kind sets to 0; a race
// that needs other values must come as a full FlowStep.
Status run_event(FlowContext& f, const FlowStep& step) {
    LoopContext context = loop_context(f);
    return flow_world().run_race(context, step.byte_1, step.byte_2);
}

// at_4 is handed on as a signed number, so 0xFFFFFFFF arrives as -1. The step has no failure of
// its own to report.
Status play_speech(FlowContext& f, const FlowStep& step) {
    flow_world().play_speech_and_wait(f.owners, intro_speech, static_cast<std::int32_t>(step.at_4));
    return ok();
}

Status sync_audio_step(FlowContext& f, const FlowStep&) {
    flow_world().sync_audio(f.owners);
    return ok();
}

Status stop_speech_step(FlowContext& f, const FlowStep&) {
    flow_world().stop_speech(f.owners);
    return ok();
}

// A picture buffer of 0 means there is none. Placed before present_picture in a list, this step
// ends the list with an error instead of letting it go on without a picture.
Status require_picture(FlowContext& f, const FlowStep&) {
    if (f.owners.picture->gfx.picture_buffer == 0) return Error::bad_input(std::string(gfx::no_picture_buffer));
    return ok();
}

Status present_picture_step(FlowContext& f, const FlowStep&) { return present_picture(f); }

// The name is what step_name gives out; run is what run_unanswered_step calls.
struct KindRow {
    std::string_view name;
    StepFn run;
};

using TimedOrChamp = StandingsTable;
// A row's position is its kind number, counted from 0: reload_scene_tables is 55,
// select_stage_loop 60 and ask_to_leave 80. A row put in or moved shifts the meaning of the steps
// after it, so new kinds go at the end together with a larger step_kind_count. Too many rows do
// not compile, but too few do, and leave null functions at the end.
constexpr std::array<KindRow, step_kind_count> kinds{{
    {"new_event", new_event},
    {"shuffle_classes", shuffle_classes},
    {"prepare_championship", prepare_championship},
    {"clear_stage_figures", owners_step<drivers_store::clear_points>},
    {"set_opening_words", owners_step<drivers_store::reset_condition>},
    {"close_records", close_records},
    {"copy_word_to_texts", copy_word_to_texts},
    {"blank_player_items", blank_player_items},
    {"clear_results", clear_results},
    {"check_player_count", check_player_count},
    {"new_a8_event", owners_step<drivers_store::start_event>},
    {"intro_screen", screen_step<intro_screen>},
    {"wait_screen", screen_step<wait_screen>},
    {"find_current_record", find_current_record},
    {"welcome_loop", loop_step<86>},
    {"rally_stages_loop", loop_step<56>},
    {"next_stage_loop", loop_step<37>},
    {"players_cars", flow_step<cars_store::players_cars>},
    {"init_standings_b", owners_step<init_standings_b>},
    {"rank_champ_history_0", rank_champ_history<0, 0>},
    {"award_stage_points", owners_step<award_stage_points>},
    {"rank_champ_history_2", rank_champ_history<2, 1>},
    {"class_championship_standings", flow_step<standings_steps::class_championship_standings>},
    {"award_overall_points", owners_step<award_overall_points>},
    {"clear_champ_places", clear_places_of<TimedOrChamp::Champ>},
    {"rank_champ_history_1", rank_champ_history<1, 1>},
    {"number_all_champ", number_all_of<TimedOrChamp::Champ>},
    {"championship_standings", flow_step<standings_steps::championship_standings>},
    {"section_winner_finish", flow_step<standings_steps::section_winner_finish>},
    {"championship_standings_review_loop", loop_step<22>},
    {"section_cpu_times", section_cpu_times},
    {"standings_a_from_all", owners_step<standings_a_from_all>},
    {"class_rally_results", flow_step<standings_steps::class_rally_results>},
    {"clear_timed_places", clear_places_of<TimedOrChamp::Timed>},
    {"number_all_timed", number_all_of<TimedOrChamp::Timed>},
    {"overall_rally_results", flow_step<standings_steps::overall_rally_results>},
    {"drive_championship_stage", drive_championship_stage},
    {"players_stage_step", flow_step<players_store::stage_step>},
    {"class_stage_results", flow_step<standings_steps::class_stage_results>},
    {"find_first_player", find_first_player},
    {"names_into_records", flow_step<players_store::names_into_records>},
    {"players_best_times", flow_step<cheats_store::players_best_times>},
    {"best_times_loop", loop_step<14>},
    {"inspection_round", flow_step<standings_steps::inspection_round>},
    {"read_local_time", read_local_time},
    {"championship_service_review_loop", loop_step<20>},
    {"championship_races_review_loop", loop_step<19>},
    {"leader_finish", flow_step<standings_steps::leader_finish>},
    {"clear_best_marks", flow_step<standings_steps::clear_best_marks>},
    {"class_best_scores", flow_step<standings_steps::class_best_scores>},
    {"closing_screens", flow_step<players_store::closing_screens>},
    {"championship_end_review_loop", loop_step<17>},
    {"set_player_items", set_player_items},
    {"blank_items_after", blank_items_after},
    {"give_up_all", give_up_all},
    {"reload_scene_tables", flow_step<reload_scene_tables>},
    {"reset_current_player", owners_step<players_store::clear_current_player_tables>},
    {"cheat_carry", cheat_carry},
    {"select_car_loop", loop_step<65>},
    {"current_player_car", current_player_car},
    {"select_stage_loop", stage_choice_step<66>},
    {"time_trial_select_stage_loop", stage_choice_step<78>},
    {"service_round", flow_step<standings_steps::service_round>},
    {"run_event", run_event},
    {"stage_result_loop", loop_step<73>},
    {"time_trial_results_loop", loop_step<76>},
    {"single_rally_two_results_loop", loop_step<71>},
    {"single_rally_three_four_results_loop", loop_step<70>},
    {"single_rally_overall_results_loop", loop_step<68>},
    {"update_time_trial_holder", flow_step<event_flow::update_time_trial_holder>},
    {"check_best_time", flow_step<event_flow::check_best_time>},
    {"clear_best_time_marks", flow_step<event_flow::clear_best_time_marks>},
    {"insert_best_time", owners_step<event_flow::insert_best_time>},
    {"time_trial_best_times_loop", loop_step<75>},
    {"single_rally_review_loop", loop_step<69>},
    {"play_speech_and_wait", play_speech},
    {"sync_audio", sync_audio_step},
    {"stop_speech", stop_speech_step},
    {"require_picture", require_picture},
    {"present_picture", present_picture_step},
    {"ask_to_leave", screen_step<ask_to_leave>},
}};

// A kind is one byte, so values 81 to 255 can be written in a step though no row exists for them.
// They stop the program here, before the table is indexed.
const KindRow& kind_row(std::uint8_t kind) {
    if (kind >= kinds.size()) panic(fmt::format("a flow step kind past the 80: {}", kind));
    return kinds[kind];
}

}  // namespace

Status set_options_item(MenuOwner& menus, std::uint32_t item, const event_steps::ItemValue& value) {
    // The menu number comes from the options loop's descriptor and not from the menu being shown,
    // which is why the items can be set while another screen is up.
    const std::uint16_t options = loop_descriptor(in_game_options_loop).menu_number(menus);
    // Packs three fields into one word: the value in bits 0 to 31, second in bits 32 to 39 and
    // first above it from bit 40. Value 5 with second 2 and first 1 gives 0x10200000005. Each part
    // is widened to 64 bits before its shift, since shifting a narrower integer that far is
    // undefined.
    const std::uint64_t word = std::uint64_t{value.value} | std::uint64_t{value.second} << 32 |
                               std::uint64_t{value.first} << 40;
    return menus_store::set_item_value(menus.menus_store, options, item, word);
}

std::string_view step_name(std::uint8_t kind) { return kind_row(kind).name; }

StepResult run_step(FlowContext& flow, const FlowStep& step) {
    // The refusal comes before the step_begun hook, so a step that never starts is not announced.
    if (std::optional<Error> pending = flow.take_pending()) return *std::move(pending);
    // The hook is optional and also fires for steps that the answerer then answers without running
    // them.
    if (const auto& begun = flow_world().step_begun) begun(step);
    if (flow.answerer != nullptr) {
        // An empty answer means the answerer declines and the step runs normally; any other
        // answer, an error included, becomes the step's result.
        if (std::optional<StepResult> answered = flow.answerer->answer(flow, step)) return *std::move(answered);
    }
    return run_unanswered_step(flow, step);
}

// Skips the pending check, the hook and the answerer. An answerer that wants the real work done
// must call this one, as run_step would put the same step to it again. The kind is looked up only
// here, so a step that was answered never has its kind checked.
StepResult run_unanswered_step(FlowContext& flow, const FlowStep& step) {
    return step_result(kind_row(step.kind).run(flow, step));
}

StepResult run_step_list(FlowContext& flow, std::span<const FlowStep> steps, std::size_t count) {
    // The list ends at count or at the end of the span, whichever comes first: a count of 10 over
    // 6 steps runs 6. A leave answer does not cut it short; only an error does.
    for (std::size_t n = 0; n < count && n < steps.size(); ++n) ZELK_TRY(run_step(flow, steps[n]));
    // The answer is read after the last step, so it reflects the pages store at that time. Values
    // other than 1 count as 0.
    return std::uint8_t{leave_code(flow) == 1 ? std::uint8_t{1} : std::uint8_t{0}};
}

// Goes through run_step, so the pending check and the answerer apply. The other operands are 0:
// find_current_record run this way would search with at_8 as 0.
StepResult run_kind(FlowContext& flow, std::uint8_t kind, std::uint32_t at_4) {
    return run_step(flow, FlowStep{kind, 0, 0, at_4, 0});
}

std::uint8_t leave_code(FlowContext& flow) { return flow.menus.pages_store.read()->answer; }

// The callbacks hold the flow context by reference and read it when called, so the returned ops
// must not outlive that context.
event_steps::EventStepOps event_step_ops(FlowContext& f) {
    event_steps::EventStepOps ops;
    // A fresh loop context is built for each call. The loop number is cut to one byte, so it has
    // to stay within 0 to 255.
    ops.run_loop = [&f](std::uint32_t loop) {
        LoopContext context = loop_context(f);
        return flow_world().run_loop(static_cast<std::uint8_t>(loop), context);
    };
    ops.show_menu_frame = [&f]() -> Status {
        // The frame takes its wash step as an optional error, where an empty value means success,
        // so the Status is turned round here. A failed wash can then come back through shown.error
        // and become this callback's own error.
        scene::MenuFrameContext frame{f.plain, nullptr, nullptr,
                                      [&f]() -> std::optional<Error> {
                                          Status washed = screen_world().wash(f.owners);
                                          if (!washed.ok()) return std::move(washed).error();
                                          return std::nullopt;
                                      },
                                      [&f] { flow_world().show_frame(f.owners); }};
        scene::MenuResult shown = scene::show_menu_frame(frame);
        if (shown.error) return *std::move(shown.error);
        return ok();
    };
    ops.follow_window = [&f] { screen_world().follow_window(f.owners); };
    ops.now = [&f] { return screen_world().game_clock(f.owners); };
    ops.sleep = [](std::uint32_t ms) { screen_world().sleep_ms(ms); };
    // The quit flag is loaded afresh on each call, so code that polls it while waiting sees the
    // window being closed.
    ops.quit = [&f] { return f.owners.system->window.quit.load() != 0; };
    ops.take_key = [&f] { return flow_world().take_pending_key(f.owners) != 0; };
    ops.calc_cpu_times = [&f] { return cpu_times_for_stage(f.owners); };
    ops.standings_caption = [&f](std::uint32_t page) -> Status {
        // first_row is already in place when standings_caption runs, and the write access ends
        // with this statement, so it is not held during that call.
        f.menus.champ_store.write()->first_row = page;
        return champ_store::standings_caption(f.owners);
    };
    ops.set_item_value = [&f](std::uint32_t item, const event_steps::ItemValue& value) {
        return set_options_item(f.menus, item, value);
    };
    return ops;
}

}  // namespace zelk::menu::flow
