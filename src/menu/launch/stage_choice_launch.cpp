/*
 * Resolves the set and stage a launch names, then runs the event's ordinary flow with a
 * LaunchAnswerer taking the player's part. The stage is found before a flow context exists, so a
 * name that fits nothing stops the launch before the event begins. While the flow runs, the
 * answerer passes its choices on through the shared event, player and menu stores and through the
 * context's carry and current_record. Each kind of answer is used up, so later steps of the same
 * event get none from the launch.
 */
#include "menu/launch/stage_choice_launch.hpp"

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/run_step.hpp"
#include "menu/flow/stage_into_race.hpp"
#include "menu/flow/start_event.hpp"
#include "menu/launch/launch_car.hpp"
#include "menu/launch/then_cell.hpp"
#include "menu/standings/service_rounds.hpp"
#include "owners/access.hpp"
#include "race/launch/race_seed.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"
#include "strings/language_owner.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::launch {
namespace {

// Each id opens a run of texts: set s is named by 832 + s, tyre t by 1200 + t.
constexpr strings::TextId first_stage_set_text = 832;
constexpr strings::TextId first_tyre_text = 1200;
constexpr std::uint8_t car_choice_kind = 58, stage_choice_kind = 60, trial_stage_choice_kind = 61,
                       trial_check_kind = 62, race_kind = 63;

string_table::TextContext texts_of(Owners& owners) { return string_table::TextContext{owners.language->strings}; }

// The stage table reference of stage s of the set's rally r, or none when the list names no table.
Result<std::optional<records::StageTableRef>> stage_reference(std::uint32_t set, std::uint32_t rally, std::uint32_t stage) {
    const records::StageListEntry entry = ZELK_TRY(records::stage_list_entry(set, rally));
    if (entry.kind == records::end_mark_kind) return std::optional<records::StageTableRef>{};
    // Only entries of this kind have their slot held against the table count; an entry of another
    // kind goes on with its slot unchecked here.
    if (entry.kind == records::stage_table_kind && entry.slot >= records::stage_table_count)
        return std::optional<records::StageTableRef>{};
    // The stage goes in 1-based, as the caller counts it, and serves as the record number within
    // the table.
    return std::optional<records::StageTableRef>(
        records::StageTableRef{entry.kind, entry.slot, static_cast<std::int32_t>(stage)});
}

// The text id of the record's track's name, or none past its table or of another pack.
Result<std::optional<std::uint32_t>> stage_name_text(const records::StagesStore& tables, const records::StageTableRef& ref) {
    // The cast turns a negative record number into a huge one, so this one comparison refuses both
    // ends of the range.
    if (static_cast<std::size_t>(ref.record) >= records::stages_store::table_records(ref.kind))
        return std::optional<std::uint32_t>{};
    const auto record = ZELK_TRY(records::stages_store::record_of(tables, ref));
    namespace rf = records::record_field;
    // The record must carry the pack id that the tables' own header holds; otherwise its track is
    // not looked up and the stage stays unnamed.
    if (static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::pack_id)) != tables.header.u32(4))
        return std::optional<std::uint32_t>{};
    // The field holds more than the track number, so the other bits are masked off before it
    // indexes the track entries.
    const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::track)) & records::track_bits;
    return std::optional<std::uint32_t>(ZELK_TRY(records::stages_store::track_entry_word(tables, track, records::track_word::name_text)));
}

Status set_entry(Owners& owners, std::uint32_t player, std::uint32_t entry) {
    system::owner::write(owners.players->players[player], [&](PlayerRecord& r) { r.set_u32(player_field::entry, entry); });
    return ok();
}

// The tune's values written into the player's set-up, and the line that says what it races with.
Status apply_tune(flow::FlowContext& flow, const Tune& tune, std::uint32_t player) {
    // Works on a copy of the player's record that is written back whole. Only values the tune
    // holds replace the old ones, a held 0 included; the rest of the set-up stays as it was.
    PlayerRecord record = players_store::record(flow.owners, player);
    const auto put = [&](std::size_t field, const std::optional<std::uint32_t>& value) {
        if (value) record.set_u32(field, *value);
    };
    put(player_field::setup_tyre, tune.tyres);
    put(player_field::setup_gear_ratio, tune.gear_ratio);
    put(player_field::setup_ride_height, tune.ride_height);
    put(player_field::setup_suspension_stiffness, tune.suspension);
    put(player_field::setup_brake_balance, tune.brake_balance);
    put(player_field::setup_steering_sensitivity, tune.steering);
    players_store::set_record(flow.owners, player, record);
    // Read back from the merged record, so the log shows what the car really races with, not just
    // what was typed. The record is already stored here: a failing name lookup returns an error
    // but leaves the tune in place.
    const std::uint32_t tyre = record.u32(player_field::setup_tyre);
    std::string tyre_name;
    ZELK_TRY(string_table::push_id_text(texts_of(flow.owners), tyre_name, first_tyre_text + tyre));
    logfile::write_program_line(fmt::format(
        "menu::launch: tune for player {}: tyre {} ({}), gear ratio {}, ride height {}, stiffness {}, brake balance {}, "
        "steering {}",
        player + 1, tyre, strings::from_windows_1252(tyre_name), record.u32(player_field::setup_gear_ratio),
        record.u32(player_field::setup_ride_height), record.u32(player_field::setup_suspension_stiffness),
        record.u32(player_field::setup_brake_balance), record.u32(player_field::setup_steering_sensitivity)));
    return ok();
}

// Keeps apply_tune, and with it the log line, from running when the launch sets no tune value at
// all.
bool tune_given(const Tune& tune) {
    return tune.tyres || tune.gear_ratio || tune.ride_height || tune.suspension || tune.brake_balance || tune.steering;
}

// Every count other than 1, 2 or 3 falls to SplitFour, so a caller that needs an exact count has
// to check the range itself, as run_launched_event does for a single rally.
menu::PlayerMode player_mode(std::uint32_t players) {
    switch (players) {
    case 1: return PlayerMode::One;
    case 2: return PlayerMode::Split;
    case 3: return PlayerMode::SplitThree;
    default: return PlayerMode::SplitFour;
    }
}

}  // namespace

Result<std::vector<LaunchChoice>> stage_choices(Owners& owners, std::uint32_t set) {
    std::vector<LaunchChoice> choices;
    const string_table::TextContext texts = texts_of(owners);
    for (std::uint32_t r = 0; r < rallies_of_a_set; ++r) {
        for (std::uint32_t s = 1; s <= stages_of_a_rally; ++s) {
            // A choice is added even when no name is found for it. The list must keep all 36
            // places, because choose_stage works out rally and stage from the position alone: r *
            // 6 + s - 1.
            LaunchChoice choice{fmt::format("{}-{}", r + 1, s), std::nullopt};
            if (const auto ref = ZELK_TRY(stage_reference(set, r, s))) {
                const auto text = ZELK_TRY(system::owner::read(
                    owners.system->stage_tables, [&](const records::StagesStore& t) { return stage_name_text(t, *ref); }));
                if (text) choice.name = ZELK_TRY(english_text(texts, static_cast<strings::TextId>(*text)));
            }
            choices.push_back(std::move(choice));
        }
    }
    return choices;
}

// Without a set in the launch, chosen.set keeps its default 0. The set has to be settled before
// the stage, since the stage names are listed for that set only.
Result<ChosenStage> choose_stage(Owners& owners, const Launch& launch) {
    if (!launch.stage) return Error::bad_input("a launch of a stage choice without a stage");
    ChosenStage chosen;
    if (launch.stage_set) {
        std::vector<std::string> names;
        for (std::uint32_t s = 0; s < stage_sets; ++s)
            names.push_back(ZELK_TRY(english_text(texts_of(owners), first_stage_set_text + s)));
        std::vector<LaunchChoice> sets = choices_from_names(names);
        // The key is the 1-based number, so a set can be picked by "1" or "2" as well as by its
        // name.
        for (std::uint32_t s = 0; s < stage_sets; ++s) sets[s].key = std::to_string(s + 1);
        chosen.set = static_cast<std::uint32_t>(resolve_choice(*launch.stage_set, "stage set", sets));
    }
    const std::vector<LaunchChoice> stages = ZELK_TRY(stage_choices(owners, chosen.set));
    std::size_t index = 0;
    if (const auto* place = std::get_if<StagePlace>(&*launch.stage)) {
        const bool inside = place->rally >= 1 && place->rally <= rallies_of_a_set && place->stage >= 1 &&
                            place->stage <= stages_of_a_rally;
        // Place 3-4 gives (3 - 1) * 6 + 4 - 1 = 15. The range test comes first because rally 0 or
        // stage 0 would wrap the unsigned arithmetic, and 1-7 would quietly land on 2-1; a place
        // outside becomes the list's size, which the next test refuses.
        index = inside ? (place->rally - 1) * stages_of_a_rally + place->stage - 1 : stages.size();
        // A place inside the range is refused too when its stage has no name, that is, when no
        // table, record or matching pack stands behind it.
        if (index >= stages.size() || !stages[index].name)
            refuse_none_of(fmt::format("stage {}-{}", place->rally, place->stage), stages);
    } else {
        index = resolve_choice(std::get<StageName>(*launch.stage).name, fmt::format("stage (set {})", chosen.set + 1), stages);
    }
    // The way back from the position: 15 / 6 = 2 is the 0-based rally and 15 % 6 + 1 = 4 the
    // 1-based stage.
    chosen.rally = static_cast<std::uint32_t>(index / stages_of_a_rally);
    chosen.stage = static_cast<std::uint32_t>(index % stages_of_a_rally) + 1;
    return chosen;
}

// Returns nullopt for a step the launch has no answer to, or none left. Each flag or count is used
// up before its answer is worked out, so an answer that fails is not tried again. Cars are counted
// rather than flagged: with two players the first two car choices are answered and a third is not.
std::optional<flow::StepResult> LaunchAnswerer::answer(flow::FlowContext& flow, const flow::FlowStep& step) {
    switch (step.kind) {
    case car_choice_kind:
        if (cars_left_ == 0) return std::nullopt;
        --cars_left_;
        return answer_car(flow);
    case stage_choice_kind:
    case trial_stage_choice_kind:
        if (!stage_unanswered_) return std::nullopt;
        stage_unanswered_ = false;
        return answer_stage(flow);
    case trial_check_kind:
        if (!tune_unapplied_) return std::nullopt;
        tune_unapplied_ = false;
        return answer_tune(flow);
    case race_kind:
        if (!race_unrun_) return std::nullopt;
        race_unrun_ = false;
        return answer_race(flow, step);
    default: return std::nullopt;
    }
}

flow::StepResult LaunchAnswerer::answer_car(flow::FlowContext& flow) {
    flow.menus.captions_store.write()->ask_before_leaving = 0;
    if (flow.carry == flow::no_carry) return Error::bad_input("a car choice with no list handed");
    LoopContext context = flow::loop_context(flow);
    // The carry is both input and output: it arrives as the list of cars to choose from and leaves
    // as the result of the choice, so it must not be overwritten before this call.
    flow.carry = ZELK_TRY(choose_launch_car(context, launch_, flow.carry));
    return std::uint8_t{0};
}

flow::StepResult LaunchAnswerer::answer_stage(flow::FlowContext& flow) {
    flow.menus.pages_store.write()->answer = 0;
    flow.menus.loop_store.write()->event_left = 0;
    // The event store's names differ from the launch's: its `stage` takes the 0-based rally and
    // its `entry` the 1-based stage. Stage 3-4 of the first set is stored as group 0, stage 2,
    // entry 4.
    system::owner::write(flow.menus.events, [&](EventStore& e) {
        e.stage_group = stage_.set;
        e.stage = stage_.rally;
        e.entry = stage_.stage;
    });
    flow.menus.champ_store.write()->stage_choice_flag = 0;
    const flow::StageCourse found = ZELK_TRY(flow::put_stage_into_race(flow.owners, {stage_.set, stage_.rally, stage_.stage}));
    // The record found for the stage is kept on the flow context, beside the copy of the choice in
    // the event store.
    flow.current_record = found.record;
    return std::uint8_t{0};
}

// The car check before a time trial, as the service round would take each car: the service's
// time and section opened, each car's figures made afresh, the tune put in, and each car read
// as the inspection reads it: a car that would be out there ends the launch.
flow::StepResult LaunchAnswerer::answer_tune(flow::FlowContext& flow) {
    // The count comes from the event under way, not from the launch, and is checked before it
    // bounds the loop over players.
    const std::uint32_t count = system::owner::read(flow.menus.events, [](const EventStore& e) { return e.player_count; });
    if (count < 1 || count > launch_players) return Error::bad_input(std::string(flow::player_count_off));
    system::owner::write(flow.menus.events, [](EventStore& e) {
        e.time_credit = service_seconds;
        e.section_open = 1;
    });
    for (std::uint32_t player = 0; player < count; ++player) {
        // The calls below take no player number, so the current player has to be set before the
        // figures are made and the car is inspected.
        system::owner::write(flow.menus.events, [&](EventStore& e) { e.current_player = player; });
        system::owner::write(flow.owners.players->service, [](ServiceRecord& s) { s.total = 0; });
        ZELK_TRY(cars_store::car_figures_text(flow.owners));
        flow.owners.screens->state_store.write()->repairs_running = 0;
        // The one tune of the launch goes to every player in turn, and before the inspection, so
        // that the car is judged as it will race.
        if (tune_given(launch_.tune)) {
            if (player > 3) return Error::bad_input("a tune for a player that is not there");
            ZELK_TRY(apply_tune(flow, launch_.tune, player));
        }
        if (player > 3) return Error::bad_input("a current player past 3 or missing");
        // An inspection result of 99 or less puts the car out; 100 or more lets it run. The entry
        // is stored in both cases, before the error is returned.
        const bool out = state_store::inspect_current_player(flow.owners) < 100;
        ZELK_TRY(set_entry(flow.owners, player, out ? players_store::entry_out : players_store::entry_running));
        if (out) return Error::bad_input("a launched time trial's car is out at the inspection");
    }
    system::owner::write(flow.menus.events, [](EventStore& e) { e.at_service = 0; });
    return std::uint8_t{0};
}

// Seed and then-value are left right before the race rather than at the start of the launch, and
// for the first race only. The then-cell is written for Menus as well, which clears a Quit left
// from before.
flow::StepResult LaunchAnswerer::answer_race(flow::FlowContext& flow, const flow::FlowStep& step) {
    if (launch_.seed) race::leave_race_seed(*launch_.seed);
    // The event runner takes the cell after the race: with Quit it leaves through the closing path.
    keep_then_for_race(launch_.then);
    return flow::run_unanswered_step(flow, step);
}

flow::StepResult run_launched_event(flow::FlowContext& flow, const Launch& launch, const ChosenStage& stage) {
    // A single rally past two players is the split screen of three or four, which takes no other
    // count, whatever the command line let through.
    if (launch.mode != LaunchMode::TimeTrial && (launch.players == 0 || launch.players > launch_players))
        return Error::bad_input("a split screen of other than three or four players");
    // Lives on this stack frame and keeps a reference to the launch, so the flow context may point
    // to it only until the run ends.
    LaunchAnswerer answerer(launch, stage);
    flow::StepAnswerer* kept = flow.answerer;
    flow.answerer = &answerer;
    const PlayerMode mode = player_mode(launch.players);
    // A time trial is run as One or Split only: two, three and four players all give Split.
    flow::StepResult ran = launch.mode == LaunchMode::TimeTrial ? flow::time_trial(flow, mode == PlayerMode::One ? mode : PlayerMode::Split)
                                                               : flow::single_rally(flow, mode);
    // Put back before any return, whether the run succeeded or not, as the pointer would otherwise
    // outlive the answerer.
    flow.answerer = kept;
    // An error left pending on the flow context wins over the step's own result, even a successful
    // one.
    if (std::optional<Error> pending = flow.take_pending()) return *std::move(pending);
    return ran;
}

Status launch_stage_choice(LoopContext& context, const Launch& launch) {
    const ChosenStage stage = ZELK_TRY(choose_stage(context.owners, launch));
    flow::FlowContext flow = flow::flow_context(context);
    // Only success or failure goes back to the caller; the step's code is dropped.
    const flow::StepResult ran = run_launched_event(flow, launch, stage);
    if (!ran.ok()) return ran.error();
    return ok();
}

}  // namespace zelk::menu::launch
