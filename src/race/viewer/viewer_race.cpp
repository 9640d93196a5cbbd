/*
 * Runs the viewer's screen between raising and clearing the open flag, and sets up and tears down
 * the race that the screen plays from the open replay. The screen calls `start_viewer_race`
 * itself; `close_viewer` later closes the replay and calls `end_viewer_race`. The two halves meet
 * in the replay cell: the start sets `viewer_race` as its last real step, and the end does its
 * teardown only when it finds that flag at 1. The saving functions work on the same cell, writing
 * whichever replay is open in it under a slot's name.
 */
#include "race/viewer/viewer_race.hpp"

#include <algorithm>
#include <string>

#include "input/store.hpp"
#include "logfile/game_log.hpp"
#include "menu_state/recovery.hpp"
#include "owners/access.hpp"
#include "race/launch/event_runner.hpp"
#include "race/launch/headings.hpp"
#include "race/launch/race_seed.hpp"
#include "race/launch/settings_copy.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/replay_copy.hpp"
#include "race/replay/replay_steps.hpp"
#include "race/viewer/header_decoding.hpp"
#include "race/viewer/pixel_layouts.hpp"
#include "sound/launch_sounds.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/base/memory/race_memory.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::race::viewer {
namespace {

namespace hd = replay_v2::header;

constexpr std::uint32_t replay_playing = sections::replay_mode::playing;
constexpr std::size_t replay_name_size = 32;

// The replay cell must already exist: the pointer is followed without a test.
replay_v2::ReplayCell& cell_of(Owners& owners) { return *owners.saves->replay_cell; }

void take_pending_key(Owners& owners) { (void)input::take_last_key(owners.input.get()); }

sound::RoadContext viewer_road(LaunchContext& context) {
    sound::RoadSteps steps;
    steps.fill_engine_tables = context.ops.set_up_engine;
    steps.load_scene_objects = context.ops.set_up_front_end_scene;
    return {context.owners, steps, std::nullopt};
}

// The race's words the header's settings and the viewer's start give: the game mode, the first
// two cars, the two settings words, the sound-state word and the door number.
void take_header_settings(Session& session, replay_v2::ReplayCell& cell) {
    const replay_v2::ReplayHeader& header = cell.header;
    {
        auto settings = owner_shared::settings::write(session);
        settings->set_u32(settings_cell::game_mode, header.u32(hd::game_mode));
        settings->set_u32(settings_cell::car_kind(0), header.u32(hd::car_models));
        settings->set_u32(settings_cell::car_kind(1), header.u32(hd::car_models + 4));
    }
    {
        auto state = session.race.state.write();
        state->set_u32(state_cell::race_settings_tag, header.u32(hd::settings_words));
        state->set_u32(state_cell::race_settings_value, header.u32(hd::settings_words + 4));
    }
    cell.viewer.sound_state = header.u32(hd::sound_state);
    cell.viewer.door_number = header.u8(hd::door_number);
    logfile::write_line("doornr=", false, 0);
    logfile::write_line(strings::format::signed_number_text(cell.viewer.door_number, 0, 0), true, 1);
}

// The viewer's closing: the flag, the replay, the viewer race, the viewing bytes.
Status close_viewer(LaunchContext& context) {
    replay_v2::ReplayCell& cell = cell_of(context.owners);
    // Cleared before the steps that can fail, so the flag reads 0 even when the teardown below
    // returns an error.
    viewer_open().store(0);
    replay::close_replay(*context.owners.session, cell);
    ZELK_TRY(end_viewer_race(context));
    cell.viewer.viewing = 0;
    cell.viewer.play_finished = 0;
    return ok();
}

// Called from a catch block that rethrows afterwards. An exception leaving here would take the
// place of the one being handled, so whatever the closing throws or returns as an error ends as
// one line in the program's log.
void close_while_unwinding(LaunchContext& context) {
    bool closed = false;
    try {
        closed = close_viewer(context).ok();
    } catch (...) {
        closed = false;
    }
    if (!closed) logfile::write_program_line(viewer_not_closed);
}

}  // namespace

std::atomic<std::uint8_t>& viewer_open() {
    static std::atomic<std::uint8_t> open{0};
    return open;
}

Result<std::uint8_t> run_viewer(LaunchContext& context, std::uint32_t entry_kind, const ViewerScreen& screen) {
    Result<std::uint8_t> shown = std::uint8_t{0};
    viewer_open().store(1);
    try {
        // The entry kind travels in the argument's second byte: kind 3 becomes 768.
        shown = screen(context, entry_kind << 8);
    } catch (const Panic&) {
        close_while_unwinding(context);
        throw;
    } catch (const menu::Recovery&) {
        close_while_unwinding(context);
        throw;
    }
    if (!shown.ok()) {
        viewer_open().store(0);
        return shown.error();
    }
    // A failed close wins over the screen's result: the caller gets the error and the byte is
    // dropped.
    ZELK_TRY(close_viewer(context));
    return *shown;
}

Result<std::uint8_t> viewer_after_race(LaunchContext& context, const ViewerScreen& screen) {
    if (cell_of(context.owners).recording_done == 0) return std::uint8_t{0};
    return run_viewer(context, 3, screen);
}

Status load_replay_sounds(LaunchContext& context) {
    sound::RoadContext road{context.owners, {}, std::nullopt};
    return sound::launch_steps(road, 2);
}

Status start_viewer_race(LaunchContext& context) {
    Owners& owners = context.owners;
    Session& session = *owners.session;
    replay_v2::ReplayCell& cell = cell_of(owners);
    // Without a replay this still returns ok, so success alone does not mean that a race runs;
    // `viewer_race` tells that.
    if (cell.replay_file == 0) {
        take_pending_key(owners);
        return ok();
    }
    const LaunchOps& ops = context.ops;
    ZELK_TRY(memory::release_list_a(session.race_memory));
    ZELK_TRY(memory::release_list_b(session.race_memory, *session.point_records));
    ZELK_TRY(run_op(ops.release_textures));
    clear_scene_tables(*owners.scene);
    ZELK_TRY(run_op(ops.set_race_screen_mode));

    // The front end's settings go in as for any race (the players' set-ups), then the replay's
    // own words over them. The header names no stage: the front end's stays, and before any
    // stage was chosen it is the first.
    if (session.race.state.read()->u32(state_cell::stage_number) == 0)
        session.race.state.write()->set_u32(state_cell::stage_number, 1);
    // The replay's players race in their slots with their set-ups and display switches.
    const std::uint32_t players = std::min<std::uint32_t>(cell.header.u32(hd::players), 4);
    // The count comes from the replay's header and is held to the four player slots: a header
    // saying 6 sets up players 0 to 3.
    for (std::uint32_t n = 0; n < players; ++n) {
        // The lambda returns the record by value, so `put_player` works on a copy taken under the
        // owner's read access.
        const PlayerRecord record =
            system::owner::read(owners.players->players.at(n), [](const PlayerRecord& r) { return r; });
        put_player(record, *session.race.state.write(), context.slots, n);
    }
    // A render child draws the first two cars' HUD pieces the viewer that started it showed.
    if (const run_entry::HudWords hud = run_entry::hud_words(); hud.given) {
        // Done after the player loop, so that nothing `put_player` stores in these words replaces
        // them. Each car has one 32-bit word, the second 4 bytes after the first.
        auto state = session.race.state.write();
        state->set_u32(state_cell::option_bits, hud.first);
        state->set_u32(state_cell::option_bits + 4, hud.second);
    }
    ZELK_TRY(settings_copy::copy_settings_in(session, ops.mipmapping, owners.saves->best_times_store->table(0)));
    take_header_settings(session, cell);
    ZELK_TRY(run_op(ops.set_up_race_sound_objects));
    ZELK_TRY(load_replay_sounds(context));
    read_replay_header(session, cell);
    leave_race_seed(viewer_race_seed(session.race.arcade_seed));

    session.replay_mode.write()->set_u32(sections::replay_mode::mode, replay_playing);
    session.race.no_best_line = 0;
    {
        // The braces end this write access before `init_everything` is given the same session
        // through the context.
        auto view = session.race.view.write();
        view->set_u32(view_cell::view1_on, 1);
        view->set_u32(view_cell::view2_on, 1);
        view->set_u32(view_cell::after_credits, 0);
        view->set_u32(view_cell::viewer_hold, 0);
    }
    session.race.race_started = 1;
    ZELK_TRY(init_everything(context));
    ZELK_TRY(run_op(ops.stop_sounds));
    ZELK_TRY(course::set_up_pixel_layouts(session));

    // Set only after every step above has succeeded, because `end_viewer_race` takes 1 here to
    // mean a race that is fully set up.
    cell.viewer.viewer_race = 1;
    cell.viewer.viewing = 1;
    take_pending_key(owners);
    return ok();
}

Status end_viewer_race(LaunchContext& context) {
    Owners& owners = context.owners;
    replay_v2::ReplayCell& cell = cell_of(owners);
    // Makes a second call harmless: once the flag is 0, only the pending key is taken.
    if (cell.viewer.viewer_race != 1) {
        take_pending_key(owners);
        return ok();
    }
    // Cleared ahead of the steps that can fail, so a later call does not run the teardown a second
    // time.
    cell.viewer.viewer_race = 0;
    Session& session = *owners.session;
    session.race.view.write()->set_u32(view_cell::viewer_hold, 0);
    // Only the playing mode is reset; another mode set in the meantime stays as it is.
    if (session.replay_mode.read()->u32(sections::replay_mode::mode) == replay_playing)
        session.replay_mode.write()->set_u32(sections::replay_mode::mode, 0);
    ZELK_TRY(tidy_everything(context, false));
    ZELK_TRY(run_op(context.ops.set_menu_screen_mode));
    sound::RoadContext road = viewer_road(context);
    for (const std::uint32_t step : {3u, 4u}) ZELK_TRY(sound::viewer_steps(road, step));
    // Step 6 runs on both sides of step 7, so the repeated number is part of the sequence. The
    // first step that fails ends the function, and the later ones and the key are left.
    for (const std::uint32_t step : {6u, 7u, 6u}) ZELK_TRY(sound::viewer_steps(road, step));
    take_pending_key(owners);
    return ok();
}

Result<std::uint8_t> save_replay_as(Owners& owners, std::uint32_t slot) {
    replay_v2::ReplayCell& cell = cell_of(owners);
    saves::SlotStore& slots = owners.saves->slots;
    const std::size_t at = std::size_t{slot} * replay_name_size;
    // Names lie 32 bytes apart, so slot 3 covers bytes 96 to 127. The check comes before the
    // pointer into the table is formed.
    ZELK_TRY(plain_buffer::check_range(decltype(slots.replay_names)::size, at, replay_name_size,
                                       replay::replay_name_what));
    std::string name;
    {
        // The name is copied into its own string inside this block, so the access to the table has
        // ended when the save begins.
        const auto names = slots.replay_names.read();
        const std::uint8_t* bytes = names->data() + at;
        std::size_t length = 0;
        while (length < replay_name_size && bytes[length] != 0) ++length;
        // A name that fills all 32 bytes has no closing zero, so the length comes from the bounded
        // count above and not from a search for the zero alone.
        name.assign(reinterpret_cast<const char*>(bytes), length);
    }
    const bool wrote = ZELK_TRY(replay::save_named_replay(*owners.session, cell, slot, name));
    cell.viewer.replay_changed = 0;
    // Kinds are recorded only for slots below 100, and only when a file was written. A replay with
    // a state area counts as extended.
    if (wrote && slot < 100)
        slots.replay_kinds[slot] = cell.state_area != 0 ? saves::ReplayKind::Extended : saves::ReplayKind::Plain;
    return static_cast<std::uint8_t>(wrote ? 1 : 0);
}

Result<std::uint8_t> save_last_replay_as(Owners& owners, std::uint32_t slot) {
    replay_v2::ReplayCell& cell = cell_of(owners);
    const replay::SlotOutcome opened = ZELK_TRY(files::io::copy_replay(*owners.session, cell, last_race_replay));
    // Nothing was opened, so there is nothing to close. The caller sees the same 0 as for a replay
    // that opened but was not written.
    if (opened != replay::SlotOutcome::Opened) return std::uint8_t{0};
    const std::uint8_t saved = ZELK_TRY(save_replay_as(owners, slot));
    replay::close_replay(*owners.session, cell);
    return saved;
}

}  // namespace zelk::race::viewer
