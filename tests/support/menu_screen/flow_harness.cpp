/*
 * Puts a scripted world in place of the event flows' own for as long as a harness lives. The flow
 * under test calls the world's hooks, which find the harness through one global pointer, note most
 * calls in its trace, take the next scripted answer from its queues and write the results into the
 * owners, where the flow reads them back. The helpers at the end prepare owner data before a run
 * and search the trace after it.
 */
#include "zelk/test/flow_harness.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "menu/prepare/default_best_times.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/driver_names.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::test {
namespace {

// Set for a harness's life. The hooks capture nothing and reach their harness through this
// pointer, so only one may live at a time.
FlowHarness* running_flow = nullptr;

FlowHarness& flow_harness() {
    if (!running_flow) panic("an event flow hook called with no flow harness running");
    return *running_flow;
}

void trace(std::string entry) { flow_harness().trace.push_back(std::move(entry)); }

std::size_t overbits_at(std::uint32_t car) {
    return race::state_cell::race_records + std::size_t{car} * race::state_cell::race_record_size;
}

menu::flow::FlowWorld harness_flow_world() {
    menu::flow::FlowWorld world;
    world.run_loop = [](std::uint8_t loop, menu::LoopContext& context) -> Status {
        FlowHarness& h = flow_harness();
        trace(fmt::format("loop {}", loop));
        // Noted before the script and on_loop run, so it is the carry the flow passed in.
        h.last_loop_carry = context.last;
        std::optional<Error> error;
        if (auto found = h.loops.find(loop); found != h.loops.end() && !found->second.empty()) {
            // A copy, because pop_front destroys the queued script.
            const LoopScript script = found->second.front();
            found->second.pop_front();
            h.set_leave_variables(script);
            error = script.error;
        }
        // Runs after the script's variables are set, so a test can inspect or override them, and
        // also when the loop is about to fail.
        if (h.on_loop) h.on_loop(h, loop);
        if (error) return *error;
        return ok();
    };
    world.run_race = [](menu::LoopContext&, std::uint8_t mode, std::uint8_t next_player) -> Status {
        FlowHarness& h = flow_harness();
        trace(fmt::format("race {}/{}", mode, next_player));
        // With no race queued the defaults stand: `overbits` 2, 2, 0, 0.
        RaceScript script;
        if (!h.races.empty()) {
            script = h.races.front();
            h.races.pop_front();
        }
        auto state = h.owners.session->race.state.write();
        // Written before the error is returned, so a failed race leaves its words too.
        for (std::uint32_t car = 0; car < 4; ++car) state->set_u32(overbits_at(car), script.overbits[car]);
        if (script.arcade_place) state->set_i32(race::state_cell::arcade_start, *script.arcade_place);
        if (script.time_bonus) state->set_i32(race::state_cell::car1_word_mode2, *script.time_bonus);
        if (script.error) return *script.error;
        return ok();
    };
    world.take_pending_key = [](Owners&) -> std::uint8_t {
        FlowHarness& h = flow_harness();
        if (h.keys.empty()) return 0;
        const std::uint8_t key = h.keys.front();
        h.keys.pop_front();
        return key;
    };
    world.speech_playing = [](Owners&) -> std::uint8_t {
        FlowHarness& h = flow_harness();
        // Counts down to 0: `speech_reads` 2 answers 1, 1, then 0 from there on, which lets a flow
        // waiting for the speech go on.
        if (h.speech_reads == 0) return 0;
        --h.speech_reads;
        return 1;
    };
    world.picture_screen = [](menu::LoopContext&, bool second) -> Result<std::uint8_t> {
        FlowHarness& h = flow_harness();
        // Traced before the error is returned, so a failed picture screen still shows in the
        // trace.
        trace(second ? "picture second" : "picture first");
        if (h.picture_error) return *h.picture_error;
        return h.picture_mark;
    };
    world.play_speech_and_wait = [](Owners&, std::uint32_t sample, std::int32_t volume) {
        trace(fmt::format("speech {} {}", sample, volume));
    };
    world.sync_audio = [](Owners&) { trace("sync"); };
    world.stop_speech = [](Owners&) { trace("stop speech"); };
    world.show_frame = [](Owners&) { trace("frame"); };
    world.level_end_tune = [](Owners&, bool won) { trace(won ? "tune won" : "tune lost"); };
    world.show_backdrop = [](Owners&) -> Status {
        trace("backdrop");
        return ok();
    };
    world.finish_scene_step = [](race::LaunchContext& launch, std::uint32_t step) -> Status {
        trace(fmt::format("scene {}", step));
        FlowHarness& h = flow_harness();
        if (h.on_scene) h.on_scene(h, launch, step);
        return ok();
    };
    // The service and fade frames draw nothing; each moves the game clock on by a frame.
    world.service_frame = [](Owners&) -> Status {
        FlowHarness& h = flow_harness();
        h.screen.clock += h.screen.frame_step;
        return ok();
    };
    // A copy of the hook as it stands here, so service_frame must be set first.
    world.fade_frame = world.service_frame;
    world.step_begun = [](const menu::flow::FlowStep& step) {
        trace(fmt::format("step {}", step.kind));
        FlowHarness& h = flow_harness();
        if (h.on_step) h.on_step(h, step.kind);
    };
    return world;
}

}  // namespace

// Members are built in the order the class declares them: `screen` comes first because the
// references and the flow context are taken from it, and `kept_` copies the old world before the
// body replaces it.
FlowHarness::FlowHarness()
    : owners(screen.owners),
      menu(screen.menu),
      flow(menu::flow::flow_context(screen.context)),
      kept_(menu::flow::flow_world()) {
    if (running_flow) panic("two flow harnesses at once");
    running_flow = this;
    menu::flow::flow_world() = harness_flow_world();
    kept_picture_buffer_ = owners.picture->gfx.picture_buffer;
    owners.picture->gfx.picture_buffer = 1;
    // The cars' default descriptions as the start-up gives them (their figures tables for the rounds
    // between stages, their numbers and class for the results).
    cars_store::give_cars_their_default_descriptions(owners);
}

// The body runs while `screen` and its owners still exist, so the picture buffer can be put back
// through them; the pointer is cleared to let the next harness start.
FlowHarness::~FlowHarness() {
    owners.picture->gfx.picture_buffer = kept_picture_buffer_;
    menu::flow::flow_world() = kept_;
    running_flow = nullptr;
}

void FlowHarness::offer_car() {
    menu.loop_store.write()->current_menu = 99;
    auto entries = owners.players->car_lists->store_lists.at(saves::car_lists::kept_list).write();
    // Every entry becomes the end mark before the first is set, so the list offers exactly one
    // car.
    std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
    (*entries)[0] = saves::car_lists::handle_base | 4;
    system::owner::write(menu.events, [](EventStore& e) { e.shown_car = 0; });
}

void FlowHarness::make_stage_best_times(std::size_t blocks) {
    saves::BestTimesStore& store = *owners.saves->best_times_store;
    for (const std::size_t table : {menu::default_best_times::slot_times_b_table, menu::default_best_times::stage_times_table})
        if (Status made = store.table(table).create_at_size(tables_list_, blocks * saves::row_block_size); !made)
            panic(made.error().text);
}

// Creates the four tables at fixed sizes, then fills the driver records and names. A failed
// creation panics, so a test never runs on half-made tables.
void FlowHarness::make_standings_tables(std::uint32_t drivers) {
    saves::BestTimesStore& store = *owners.saves->best_times_store;
    for (const auto& [table, size] : {std::pair<std::size_t, std::size_t>{5, 312004}, {6, 240004}, {2, 36 * saves::row_block_size}, {1, 50 * 60}})
        if (Status made = store.table(table).create_at_size(tables_list_, size); !made) panic(made.error().text);
    system::owner::write(owners.players->drivers, [&](DriversTable& t) {
        // The first word of each of the 180 records is its own slot number when used and -1 when
        // free: with 30 drivers, slots 0 to 29 are used and 30 to 179 are free.
        for (std::uint32_t slot = 0; slot < 180; ++slot)
            t.set_i32(slot * driver_record_size, slot < drivers ? static_cast<std::int32_t>(slot) : -1);
    });
    // Each name gets its own string id and a number 16 above the last: 720 for "D0", 736 for "D1".
    for (std::uint32_t k = 0; k < drivers; ++k)
        set_driver_name(owners.language->strings, strings::first_driver_id + k, 720 + 16 * k, "D" + std::to_string(k));
}

// Reads the kinds back from the trace: "step 12" gives 12. Entries a test adds itself must keep a
// number after "step ", or stoi throws.
std::vector<int> FlowHarness::steps() const {
    std::vector<int> kinds;
    for (const std::string& entry : trace)
        if (entry.starts_with("step ")) kinds.push_back(std::stoi(entry.substr(5)));
    return kinds;
}

// Matches whole entries, so "loop 1" does not count "loop 12"; only() goes by prefix and would
// keep both.
std::size_t FlowHarness::count(std::string_view entry) const {
    return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), entry));
}

std::vector<std::string> FlowHarness::only(std::string_view prefix) const {
    std::vector<std::string> kept;
    for (const std::string& entry : trace)
        if (entry.starts_with(prefix)) kept.push_back(entry);
    return kept;
}

std::uint32_t FlowHarness::overbits(std::uint32_t car) const {
    return owners.session->race.state.read()->u32(overbits_at(car));
}

// The four values live in three stores; their order here is that of LoopScript's fields, and
// set_leave_variables writes to the same places.
std::array<std::uint8_t, 4> FlowHarness::leave_variables() const {
    const auto loop = menu.loop_store.read();
    return {menu.pages_store.read()->answer, menu.captions_store.read()->ask_before_leaving, loop->event_left,
            loop->leave_screen};
}

void FlowHarness::set_leave_variables(const LoopScript& script) {
    // A variable the script does not name is left alone, so a value from an earlier loop carries
    // over; naming it 0 clears it.
    if (script.leave_code) menu.pages_store.write()->answer = *script.leave_code;
    if (script.backed_out) menu.captions_store.write()->ask_before_leaving = *script.backed_out;
    if (script.leave_confirmed) menu.loop_store.write()->event_left = *script.leave_confirmed;
    if (script.went_back) menu.loop_store.write()->leave_screen = *script.went_back;
}

}  // namespace zelk::test
