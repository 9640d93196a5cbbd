#include "race/viewer/play_runs.hpp"

#include <algorithm>

#include "input/store.hpp"
#include "logfile/game_log.hpp"
#include "owners/loop_handles.hpp"
#include "shell/input/take_screenshot.hpp"
#include "sound/launch_sounds.hpp"
#include "race/launch/headings.hpp"
#include "race/replay/replay_steps.hpp"
#include "zelk/base/memory/replay_staging.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "video/capture/capture.hpp"
#include "video/capture/render_clock.hpp"
#include "video/finish_video.hpp"
#include "zelk/base/memory/level_writers.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::race::viewer {
namespace {

constexpr std::uint8_t escape_scan_code = 1;
constexpr std::int32_t no_stop = -1;

replay_v2::ReplayCell& play_cell(LaunchContext& context) { return *context.owners.saves->replay_cell; }

void play_log_value(std::string_view key, std::int32_t value) {
    logfile::write_line(key, false, 0);
    logfile::write_line(strings::format::signed_number_text(value, 0, 0), true, 1);
}

// The turn's keys: the key tables taken from the window's keys (and a screenshot while keypad 0
// is held), which the Escape of the play's end is read from.
void take_turn_keys(LaunchContext& context) {
    if (!context.owners.session) return;
    shell::LoopHandles handles = owners::loop_handles(context.owners);
    (void)gfx::take_screenshot(handles, *context.owners.session);
}

bool leave_asked(LaunchContext& context) {
    if (context.owners.input && context.owners.input->key_tables.read().pressed[escape_scan_code] != 0) return true;
    return context.ops.window_closed && context.ops.window_closed();
}

// A render's video holds the frames of its range alone: once the due steps stand at the stop
// block's first step (past the block it started in), the frame they would show lies at the
// range's end and is not drawn. A render of whole seconds at f frames a second so holds f frames
// a second of them.
bool render_range_done(LaunchContext& context, const replay_v2::ReplayCell& cell, std::uint32_t first) {
    if (!run_entry::rendering() || cell.viewer.stop_set != 1 || cell.viewer.stop_chunk <= first) return false;
    const StagingClock at = context.owners.session->replay_staging.lock()->playback;
    return at.second >= cell.viewer.stop_chunk;
}

// The run's turns; an error ends them at once.
Status play_turns(LaunchContext& context, const Op& overlay, std::uint32_t first) {
    const LaunchOps& ops = context.ops;
    replay_v2::ReplayCell& cell = play_cell(context);
    for (;;) {
        take_turn_keys(context);
        if (leave_asked(context)) return ok();
        ZELK_TRY(run_op(ops.due_steps));
        if (render_range_done(context, cell, first)) return ok();
        if (overlay && ops.race_frame_under) {
            ZELK_TRY(ops.race_frame_under(overlay));
        } else {
            ZELK_TRY(run_op(ops.race_frame));
        }
        // A render's progress follows where the play stands in its range.
        video::set_play_place(cell.current_block, cell.viewer.play_range_first, cell.viewer.play_range_stop);
        if (cell.viewer.stop_set == 1 && cell.current_block == cell.viewer.stop_chunk) return ok();
    }
}

}  // namespace

PlayRequest frame_range(std::uint32_t blocks, std::uint32_t a, bool has_last, std::uint32_t c) {
    const std::uint32_t last = has_last ? std::min((c + 99) / 100, blocks) : blocks;
    const std::uint32_t room = blocks == 0 ? 0 : blocks - 1;
    const std::uint32_t first = std::min(a / 100, room);
    const std::uint32_t stop = std::min(std::max(first + 1, last), blocks);
    return {first, a / 100 <= room ? a % 100 : 0, stop};
}

Status play_run(LaunchContext& context, const PlayRequest& request, const Op& overlay) {
    Owners& owners = context.owners;
    Session& session = *owners.session;
    replay_v2::ReplayCell& cell = play_cell(context);
    const LaunchOps& ops = context.ops;
    cell.viewer.stop_set = 1;
    cell.viewer.stop_chunk = request.stop;
    cell.viewer.play_finished = 0;
    ZELK_TRY(replay::goto_replay_frame(cell, request.first, request.step));
    // The race's sounds start again for the run (a capture of pictures plays it silent): the
    // run before stopped them, and the viewer race never started them.
    if (owners.sounds && viewer_screen_store::screen_record(cell).u32(viewer_screen_store::capture_flag) != 1)
        race::restart_play_sounds(*owners.sounds->race_sounds, sound::audio_calls(owners));
    // The drive step stages the block it plays from its first step on; a play from a step inside
    // a block stages it here and steps the cars to that step.
    if (request.step != 0 && ops.seek_in_block && request.first < cell.tail_head[2]) {
        ZELK_TRY(ops.seek_in_block(request.first, request.step));
        cell.frame_in_block = request.step;
    } else {
        auto staging = session.replay_staging.lock();
        staging->playback = {request.first, request.step};
    }
    logfile::write_line("morvaplayrendermovie - in", true, 0);
    session::reset_car_links(session);
    logfile::write_line("dpg replay", true, 0);
    play_log_value("[replaycurchunk]", static_cast<std::int32_t>(cell.current_block));
    play_log_value("[replayplaystop]",
                   cell.viewer.stop_set == 1 ? static_cast<std::int32_t>(cell.viewer.stop_chunk) : no_stop);
    // A render counts its frames from the start of its play-back, before the race frames take
    // the game clock (the render's frame clock) as their base: a count started after them would
    // turn the clock back past the base, and the first turn would run a whole second of steps.
    if (run_entry::rendering()) video::start_frame_count();
    ZELK_TRY(run_op(ops.start_race_frames));
    const Status played = play_turns(context, overlay, request.first);
    if (!played.ok()) {
        (void)run_op(ops.end_race_frames);
        return played;
    }
    logfile::write_line("dpg replay exit", true, 0);
    ZELK_TRY(run_op(ops.end_race_frames));
    logfile::write_line("morvaplayrendermovie - out", true, 1);
    ZELK_TRY(run_op(ops.stop_sounds));
    cell.viewer.key_at_stop = input::take_last_key(owners.input.get()) != 0 ? 1 : 0;
    cell.viewer.run_ended = 1;
    const std::uint32_t blocks = cell.tail_head[2];
    if (cell.current_block >= blocks) {
        cell.current_block = blocks;
        cell.frame_in_block = 0;
    }
    cell.viewer.play_finished = 1;
    // A render's frames are those of its one play: its video is finished while the program ends.
    if (run_entry::rendering()) video::finish_when_frames_end();
    return ok();
}

Status play_frame_range(LaunchContext& context, std::uint32_t first_frame, bool has_last, std::uint32_t last_frame,
                        const Op& overlay) {
    replay_v2::ReplayCell& cell = play_cell(context);
    const PlayRequest request = frame_range(cell.tail_head[2], first_frame, has_last, last_frame);
    cell.viewer.play_range_first = request.first;
    cell.viewer.play_range_stop = request.stop;
    cell.current_block = request.first;
    cell.frame_in_block = request.step;
    return play_run(context, request, overlay);
}

Status reset_after_edit(replay_v2::ReplayCell& cell, const std::function<Status(std::uint32_t block)>& seek) {
    const std::uint32_t blocks = cell.tail_head[2];
    cell.current_block = std::min(cell.current_block, blocks);
    cell.frame_in_block = 0;
    cell.viewer.mark_in = 0;
    cell.viewer.mark_out = blocks;
    const bool nothing_read = ZELK_TRY(replay::goto_replay_frame(cell, cell.current_block, 0));
    if (nothing_read || !seek) return ok();
    return seek(cell.current_block);
}

Status reset_after_edit(LaunchContext& context) {
    const auto seek = [&context](std::uint32_t block) -> Status {
        if (!context.ops.seek_in_block) return ok();
        return context.ops.seek_in_block(block, 0);
    };
    return reset_after_edit(play_cell(context), seek);
}

void end_picture_capture(viewer_screen_store::ScreenRecord& record) {
    record.set_u32(viewer_screen_store::capture_flag, 0);
}

Status step_replay_frame(LaunchContext& context) { return run_op(context.ops.replay_frame_step); }

}  // namespace zelk::race::viewer
