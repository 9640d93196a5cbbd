/*
 * Walks a championship, or its A8 form, through the records of its sections as a small state
 * machine. run_championship calls start, then loops over Phase: the phase functions run numbered
 * steps through a Walk, and the loop takes up the phase that follows until Leave ends it with step
 * 52. What one phase knows of another lies in the flow variables and the menu stores, so the order
 * of writes around the steps matters. launch_championship puts the players' set-up in front of
 * that walk, through run_championship_step, and restores the players' snapshot afterwards.
 */
#include "menu/flow/championship.hpp"

#include <array>

#include "game_data/event_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/flow_variables.hpp"
#include "menu/flow/flow_world.hpp"
#include "menu/flow/run_step.hpp"
#include "owners/access.hpp"

namespace zelk::menu::flow {
namespace {

using flow_game::variable_id;

namespace var {
constexpr std::uint8_t leave_code = 0, event_mode = 2, at_service = 6, resumed = 11, stage_count = 12, given_up = 13,
                       service_count = 14, class_mode = 15, progress = 16, service_time = 17, service_marked = 18,
                       service_follows = 19, last_section = 20, section_open = 21, section = 22, section_record = 23,
                       review_kind = 24, record_field = 25;
}  // namespace var

namespace tag {
// The values a section's record can carry in record_field, also given by next_record_tag. There is
// no name for 2, so next_record refuses it like a number above 5.
constexpr std::uint8_t stage = 0, service_area = 1, last_section_end = 3, section_end = 4, welcome = 5;
}  // namespace tag

constexpr std::uint8_t service_time_field = 20;
constexpr std::uint8_t service_round_step = 62;
// The lists handed to list_or_give_up by stage_driven: a leave inside one of them gives up the
// section, not the championship.
constexpr std::array<FlowStep, 2> list_r1{{{31}, {32}}};
constexpr std::array<FlowStep, 3> list_r2{{{33}, {34}, {35}}};
constexpr std::array<FlowStep, 1> list_r3{{{42}}};
constexpr std::array<FlowStep, 1> list_r4{{{43}}};

// The states of the walk. A usual stage goes NextRecord, StageDriven, NextRecord; StagesOver leads
// on to SectionEnds, and SectionEnds to SectionBegins or Ends. Ends passes into Leave, the one
// state that returns.
enum class Phase : std::uint8_t { SectionBegins, NextRecord, SectionEnds, StagesOver, StageDriven, Ends, Leave };

// The walk's words over the flow variables, with the championship's kind.
struct Walk {
    FlowContext& f;
    bool a8;

    // Read afresh on each call, since a step run in between may have changed the variable.
    std::uint32_t get(std::uint8_t n) const { return flow_game::read_variable(f, variable_id(n)); }
    void put(std::uint8_t n, std::uint32_t value) const { flow_game::write_variable(f, variable_id(n), value); }
    std::uint32_t progress() const { return flow_game::read_variable(f, variable_id(var::progress, 0, a8)); }
    bool left() const { return leave_code(f) == 1; }
    StepResult step(std::uint8_t kind) const { return run_kind(f, kind); }
    // Stops at the first failure but does not look at the leave code between steps. A leave raised
    // by the first step is seen only when the caller tests left() after the last one.
    StepResult steps(std::initializer_list<std::uint8_t> kinds) const {
        for (const std::uint8_t k : kinds) ZELK_TRY(run_kind(f, k));
        return std::uint8_t{0};
    }
    std::uint8_t drivers_step() const { return a8 ? 10 : 0; }
    void set_results_pending(std::uint8_t value) const { f.menus.state_store.write()->results_pending = value; }
    void set_went_back(std::uint8_t value) const { f.menus.loop_store.write()->leave_screen = value; }
    // Wider than left(): the escape flag or the leave request, bit 0 of each, also counts, even
    // while the leave code is not 1.
    bool review_left() const { return left() || (left_by_back(f) & 1) != 0 || (asked_to_leave(f) & 1) != 0; }
};

// Sets up the flow's variables and chooses the first phase. A resumed championship skips steps 0
// to 5 and starts with a stage count of 2; steps 6 and 7 run either way.
StepResult start(const Walk& w, Phase& next) {
    const bool resumed = w.get(var::resumed) == 1;
    if (resumed) w.put(var::stage_count, 2);
    w.put(var::given_up, 0);
    if (!resumed) {
        ZELK_TRY(w.steps({0, 1, 2, 3, 4}));
        if (w.a8) {
            ZELK_TRY(w.step(5));
            // In A8 the count is cleared after step 5, so the 0 stands whatever that step leaves;
            // in the other championship step 5 already runs with the count at 0.
            w.put(var::service_count, 0);
        } else {
            w.put(var::service_count, 0);
            ZELK_TRY(w.step(5));
        }
    }
    ZELK_TRY(w.steps({6, 7}));
    w.put(var::leave_code, 0);
    w.set_went_back(0);
    set_leave_confirmed(w.f, 0);
    w.put(var::event_mode, w.a8 ? 19 : 2);
    w.put(var::class_mode, w.a8 ? 1 : 2);
    // event_mode has just been written, so this comes to step 11 for the championship (2) and step
    // 12 for A8 (19). With a progress other than 0 neither runs.
    if (w.progress() == 0) ZELK_TRY(w.step(w.get(var::event_mode) == 2 ? 11 : 12));
    ZELK_TRY(w.step(77));
    if (w.left()) {
        next = Phase::Leave;
        return std::uint8_t{0};
    }
    // Only the championship drops the mark here; after a resumed A8 start it stays 1.
    if (!w.a8) w.put(var::resumed, 0);
    next = Phase::SectionBegins;
    return std::uint8_t{0};
}

void section_begins(const Walk& w) {
    w.f.menus.draw_work_store.write()->escape_flag = 0;
    w.put(var::service_time, 0);
    w.put(var::at_service, 0);
    w.put(var::last_section, 0);
    w.put(var::section_open, 1);
    w.put(var::given_up, 0);
    // A progress other than 0 picks the section itself, counted from 1: progress 3 gives section
    // 2. With 0 the section stays as section_ends stepped it.
    if (const std::uint32_t progress = w.progress(); progress != 0) w.put(var::section, progress - 1);
}

// Loads the record at section and section_record with step 13 and branches on its tag. Service
// areas and welcome records are dealt with here and lead to the next record; a stage goes on to
// StageDriven or StagesOver.
Result<Phase> next_record(const Walk& w) {
    w.set_results_pending(0);
    ZELK_TRY(run_step(w.f, FlowStep{13, 0, 0, w.get(var::section), w.get(var::section_record)}));
    // A record that is not found keeps the tag of a stage, and its refusal is left pending. The
    // walk goes on until next_record_tag, stage_driven or run_on_own_context takes the refusal up
    // and returns it.
    std::uint32_t kind = tag::stage;
    if (w.f.current_record.kind == no_record_kind)
        w.f.leave_pending(std::string(flow_game::record_not_found));
    else
        kind = w.get(var::record_field);
    switch (kind) {
    case tag::stage:
        for (const std::uint8_t k : {15, 16, 17}) {
            ZELK_TRY(w.step(k));
            // The leave question of the rally's stages page and of the stage page, answered
            // yes, leaves the championship, as it does on the welcome page.
            if (w.left() && k != 17) return Phase::Leave;
            // A leave at step 17 gives up the event only. give_up_event sets the leave code back
            // to 0, so stages_over does not take it for leaving the championship.
            if (w.left()) {
                ZELK_TRY(give_up_event(w.f));
                return Phase::StagesOver;
            }
        }
        return w.get(var::section_open) == 1 ? Phase::StageDriven : Phase::StagesOver;
    case tag::service_area:
        w.put(var::at_service, 1);
        w.put(var::service_time, flow_game::read_variable(w.f, variable_id(var::record_field, service_time_field)));
        w.put(var::service_marked, 1);
        w.put(var::service_follows, 1);
        w.put(var::service_count, w.get(var::service_count) + 1);
        // The index moves on before the service round runs, so the next pass of NextRecord loads
        // the record after this one: from 4 it goes to 5.
        w.put(var::section_record, w.get(var::section_record) + 1);
        // The players' cars through the service area, one player after another, as between the
        // time trial's stages; its leave question answered yes leaves the championship.
        ZELK_TRY(w.step(service_round_step));
        return w.left() ? Phase::Leave : Phase::NextRecord;
    // section_begins cleared last_section, so this tag is what tells section_ends that no further
    // section follows when progress is 0.
    case tag::last_section_end: w.put(var::last_section, 1); return Phase::SectionEnds;
    case tag::section_end: return Phase::SectionEnds;
    case tag::welcome:
        w.put(var::section_record, w.get(var::section_record) + 1);
        ZELK_TRY(w.step(w.drivers_step()));
        ZELK_TRY(w.step(14));
        return w.left() ? Phase::Leave : Phase::NextRecord;
    default: break;
    }
    if (w.a8) return Error::fatal(invalid_level_type_a8, std::string(invalid_level_type_a8_text));
    return Error::fatal(invalid_level_type, std::string(invalid_level_type_text));
}

// Shows the standings, then decides between the closing phase and the next section. Leaves are
// tested only after each group of steps.
Result<Phase> section_ends(const Walk& w) {
    ZELK_TRY(w.steps({18, 19, 20, 19, 21, 22}));
    if (w.left()) return Phase::Leave;
    // A progress other than 0 plays a single section, so the walk ends here whatever the record's
    // tag was.
    if (w.progress() != 0) {
        w.put(var::last_section, 1);
        return Phase::Ends;
    }
    if (!w.a8) {
        ZELK_TRY(w.steps({19, 23, 24, 19, 25, 26, 27}));
        if (w.left()) return Phase::Leave;
    }
    if (w.get(var::last_section) == 1) return Phase::Ends;
    ZELK_TRY(w.step(28));
    if (w.left()) return Phase::Leave;
    ZELK_TRY(w.steps({44, 29}));
    w.put(var::given_up, 0);
    w.put(var::section_open, 1);
    if (w.review_left()) return Phase::Leave;
    // The next section starts at its first record. Both variables are set before SectionBegins,
    // which leaves them alone while progress is 0.
    flow_game::step_variable(w.f, variable_id(var::section));
    w.put(var::section_record, 0);
    ZELK_TRY(w.step(w.drivers_step()));
    return Phase::SectionBegins;
}

// Closes the section's driving after the last stage or after a give-up. The leave marks are
// cleared before any step runs, so the result steps do not start with those of the abandoned
// stage.
Result<Phase> stages_over(const Walk& w) {
    w.set_results_pending(1);
    set_leave_confirmed(w.f, 0);
    w.set_went_back(0);
    w.f.menus.captions_store.write()->ask_before_leaving = 0;
    w.put(var::section_open, 0);
    ZELK_TRY(w.steps({30, 31, 32}));
    if (!w.a8 && !w.left()) ZELK_TRY(w.steps({33, 34, 35}));
    return w.left() ? Phase::Leave : Phase::SectionEnds;
}

// A step list whose leave gives the section up: Ok(1) when it did.
StepResult list_or_give_up(const Walk& w, std::span<const FlowStep> list) {
    // Only an answer of 1 from the list means a leave. The 3 that give_up_section returns is
    // dropped, and callers compare with the 1 returned here.
    if (ZELK_TRY(run_step_list(w.f, list, list.size())) != 1) return std::uint8_t{0};
    ZELK_TRY(give_up_section(w.f));
    return std::uint8_t{1};
}

// Runs what follows a driven stage: results, best times, the look at the next record and the
// review. Any give-up on the way ends in StagesOver; getting through steps on to the next record.
Result<Phase> stage_driven(const Walk& w) {
    if (!w.a8 && w.get(var::given_up) == 1) return Phase::StagesOver;
    ZELK_TRY(w.step(36));
    if (w.get(var::section_open) == 0) return Phase::StagesOver;
    ZELK_TRY(w.steps({37, 31, 38}));
    if (w.left()) {
        ZELK_TRY(give_up_event(w.f));
        return Phase::StagesOver;
    }
    if (!w.a8) {
        ZELK_TRY(w.steps({33, 34, 39}));
        if (w.left()) {
            ZELK_TRY(give_up_event(w.f));
            return Phase::StagesOver;
        }
    }
    // Compared as signed: a stored 4294967295 counts as -1 and skips these lists, as 0 does.
    if (static_cast<std::int32_t>(w.get(var::stage_count)) > 0) {
        if (std::optional<Error> pending = w.f.take_pending()) return *std::move(pending);
        const std::uint8_t t = ZELK_TRY(next_record_tag(w.f));
        // The results are marked pending before the lists run when the record ahead closes the
        // section; next_record puts the mark back to 0.
        if (t == tag::last_section_end || t == tag::section_end) w.set_results_pending(1);
        if (ZELK_TRY(list_or_give_up(w, list_r1)) == 1) return Phase::StagesOver;
        if (!w.a8 && ZELK_TRY(list_or_give_up(w, list_r2)) == 1) return Phase::StagesOver;
    }
    ZELK_TRY(w.steps({40, 41}));
    const std::uint8_t shown = system::owner::read(w.f.menus.events, [](const EventStore& e) { return e.show_best_times; });
    if ((shown & 1) != 0 && ZELK_TRY(list_or_give_up(w, list_r3)) == 1) return Phase::StagesOver;
    // Read again because the tag above exists only when the stage count was positive, and steps
    // have run since.
    const std::uint8_t t = ZELK_TRY(next_record_tag(w.f));
    bool review = true;
    if (t == tag::service_area) {
        w.put(var::service_marked, 1);
        w.put(var::service_follows, 1);
    } else if (t == tag::last_section_end) {
        // Tag 3 skips the review but still steps the record, so that next_record meets the tag and
        // sets last_section. A plain section end needs no such mark and goes straight to
        // SectionEnds.
        review = false;
    } else if (t == tag::section_end) {
        return Phase::SectionEnds;
    } else {
        w.put(var::service_follows, 0);
        if (ZELK_TRY(list_or_give_up(w, list_r4)) == 1) return Phase::StagesOver;
        if (w.get(var::section_open) == 0) return Phase::StagesOver;
    }
    if (review) {
        // The longer review, steps 44 and 45, is run before a service area or when review_kind is
        // not 0; otherwise step 46 alone.
        if (w.get(var::review_kind) != 0 || w.get(var::service_follows) == 1) {
            ZELK_TRY(w.steps({44, 45}));
        } else {
            ZELK_TRY(w.step(46));
        }
        if (w.review_left()) return Phase::Leave;
    }
    flow_game::step_variable(w.f, variable_id(var::section_record));
    flow_game::step_variable(w.f, variable_id(var::stage_count));
    // Outside A8 the count starts again after each stage got through here, so it covers the
    // service areas in a row; in A8 it runs on.
    if (!w.a8) w.put(var::service_count, 0);
    return Phase::NextRecord;
}

// With a progress other than 0 only step 51 is run. A leave on the way skips the remaining
// screens, yet the caller still passes to Leave and its step 52.
StepResult championship_ends(const Walk& w) {
    if (w.progress() != 0) return w.step(51);
    ZELK_TRY(w.step(47));
    if (w.left()) return std::uint8_t{0};
    ZELK_TRY(w.steps({48, 49}));
    if (w.left()) return std::uint8_t{0};
    if (!w.a8) ZELK_TRY(w.step(50));
    return w.step(51);
}

// given_up is set before step 54 and the leave code cleared after it, so the step runs with both
// marks up and the walk then carries on.
StepResult give_up(FlowContext& f, bool section) {
    flow_game::write_variable(f, variable_id(var::given_up), 1);
    ZELK_TRY(run_kind(f, 54));
    flow_game::write_variable(f, variable_id(var::leave_code), 0);
    if (section) flow_game::write_variable(f, variable_id(var::section_open), 0);
    return std::uint8_t{3};
}

// A flow context of the new championship's menu context, the flow run on it and a pending
// refusal returned in place of its result.
StepResult run_on_own_context(LoopContext& context, bool a8) {
    FlowContext flow = flow_context(context);
    StepResult ran = run_championship(flow, a8);
    if (std::optional<Error> pending = flow.take_pending()) return *std::move(pending);
    return ran;
}

std::uint32_t arrangement_players(PlayerMode mode) {
    // Players for each mode value: mode 3 gives 3 and mode 4 gives 4. The remainder keeps the
    // index inside the table, so 7 would count as 0.
    constexpr std::array<std::uint32_t, 7> counts{1, 2, 2, 3, 4, 3, 4};
    return counts[static_cast<std::size_t>(mode) % counts.size()];
}

}  // namespace

StepResult give_up_event(FlowContext& f) { return give_up(f, false); }
StepResult give_up_section(FlowContext& f) { return give_up(f, true); }

StepResult next_record_tag(FlowContext& f) {
    if (std::optional<Error> pending = f.take_pending()) return *std::move(pending);
    // Section and record are taken in one read so that they belong together, and copied out before
    // the stage tables are read.
    const auto [section, record] = system::owner::read(f.menus.events, [](const EventStore& e) {
        return std::pair{e.section, e.champ.record};
    });
    const std::int32_t t = ZELK_TRY(system::owner::read(f.owners.system->stage_tables, [&](const records::StagesStore& s) {
        return event_store::current_record(s, section, static_cast<std::int32_t>(record));
    }));
    return static_cast<std::uint8_t>(t);
}

StepResult run_championship(FlowContext& f, bool a8) {
    const Walk w{f, a8};
    // A placeholder: start writes the phase on every path that does not fail.
    Phase phase = Phase::Leave;
    ZELK_TRY(start(w, phase));
    for (;;) {
        switch (phase) {
        case Phase::SectionBegins:
            section_begins(w);
            phase = Phase::NextRecord;
            break;
        case Phase::NextRecord: phase = ZELK_TRY(next_record(w)); break;
        case Phase::SectionEnds: phase = ZELK_TRY(section_ends(w)); break;
        case Phase::StagesOver: phase = ZELK_TRY(stages_over(w)); break;
        case Phase::StageDriven: phase = ZELK_TRY(stage_driven(w)); break;
        case Phase::Ends:
            ZELK_TRY(championship_ends(w));
            phase = Phase::Leave;
            break;
        case Phase::Leave: return run_kind(f, 52);
        }
    }
}

// Numbers 0 to 6 are car choices with that carry, the rest are steps of ChampionshipStep. A choice
// is answered by the answerer if it gives a carry, otherwise by the choice screen.
StepResult run_championship_step(NewChampionship& champ, std::uint8_t step) {
    if (step <= 6) {
        champ.carry = step;
        if (champ.answerer != nullptr && *champ.answerer) {
            const std::uint8_t answer = ZELK_TRY((*champ.answerer)(step));
            if (answer != no_carry) {
                champ.carry = answer;
                // launch_championship reads this flag right after the choice, and a bit left over
                // from before would look like the player backing out.
                champ.context.menu.captions_store.write()->ask_before_leaving = 0;
                return std::uint8_t{0};
            }
        }
        // The screen runs on a copy, so the step put into last does not reach the caller's
        // context.
        LoopContext choice = champ.context;
        choice.last = step;
        return step_result(flow_world().run_loop(65, choice));
    }
    FlowContext flow = flow_context(champ.context);
    // Each step has a flow context of its own, so the carry of the earlier choice must be handed
    // over for TakeCar.
    flow.carry = champ.carry;
    switch (static_cast<ChampionshipStep>(step)) {
    case ChampionshipStep::ResetCurrentPlayer: return run_kind(flow, 56);
    case ChampionshipStep::NewEvent: return run_kind(flow, 0);
    case ChampionshipStep::ClearDriverFigures: return run_kind(flow, 3);
    case ChampionshipStep::DriverOpeningWords: return run_kind(flow, 4);
    case ChampionshipStep::TakeCar: return run_kind(flow, 59);
    case ChampionshipStep::BlankPlayerItems: return run_kind(flow, 7);
    case ChampionshipStep::SetPlayerItems: return run_kind(flow, 52);
    case ChampionshipStep::RunA8: return run_on_own_context(champ.context, true);
    case ChampionshipStep::RunChampionship: return run_on_own_context(champ.context, false);
    }
    // Reached with 11 and with numbers above 16, which the enum does not name.
    panic("a championship step that is none of the known ones");
}

StepResult resume_championship(LoopContext& context, bool a8) { return run_on_own_context(context, a8); }

Status launch_championship(LoopContext& context, bool a8, PlayerMode mode, const CarChoiceAnswerer* answerer) {
    const players_store::PlayersSnapshot kept = players_store::snapshot(context.owners);
    NewChampionship champ{context, answerer};
    // The set-up is a lambda so that backing out, a failure and a normal end all come back to the
    // one restore below.
    const auto set_up = [&]() -> StepResult {
        const std::uint32_t players = arrangement_players(mode);
        system::owner::write(context.menu.events, [&](EventStore& e) { e.player_count = players; });
        for (std::uint32_t n = 0; n < players; ++n) {
            system::owner::write(context.menu.events, [&](EventStore& e) { e.current_player = n; });
            ZELK_TRY(run_championship_step(champ, static_cast<std::uint8_t>(ChampionshipStep::ResetCurrentPlayer)));
            ZELK_TRY(run_championship_step(champ, a8 ? 4 : 3));
            // Backing out answers 1, which is not a failure: the launch ends with ok() and no
            // championship is run.
            if ((context.menu.captions_store.read()->ask_before_leaving & 1) != 0) return std::uint8_t{1};
            ZELK_TRY(run_championship_step(champ, static_cast<std::uint8_t>(ChampionshipStep::TakeCar)));
        }
        const bool resumed = system::owner::read(context.menu.events, [](const EventStore& e) { return e.resumed; }) == 1;
        if (a8 && !resumed)
            for (const ChampionshipStep s :
                 {ChampionshipStep::NewEvent, ChampionshipStep::ClearDriverFigures, ChampionshipStep::DriverOpeningWords})
                ZELK_TRY(run_championship_step(champ, static_cast<std::uint8_t>(s)));
        if (!a8) return run_championship_step(champ, static_cast<std::uint8_t>(ChampionshipStep::RunChampionship));
        const bool alone = players == 1;
        // A lone A8 player has step 7 run before the flow and step 52 after it; a failure of the
        // flow skips the latter.
        if (alone) ZELK_TRY(run_championship_step(champ, static_cast<std::uint8_t>(ChampionshipStep::BlankPlayerItems)));
        ZELK_TRY(run_championship_step(champ, static_cast<std::uint8_t>(ChampionshipStep::RunA8)));
        if (alone) ZELK_TRY(run_championship_step(champ, static_cast<std::uint8_t>(ChampionshipStep::SetPlayerItems)));
        return std::uint8_t{0};
    };
    StepResult ran = set_up();
    // The restore comes before the result is looked at, so the snapshot is written back after a
    // failure too.
    players_store::restore(context.owners, kept);
    if (!ran.ok()) return std::move(ran).error();
    return ok();
}

}  // namespace zelk::menu::flow
