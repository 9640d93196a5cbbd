/*
 * Carries out one ViewerAction on the open replay: act passes it to carry_out, which picks a
 * handler by the action code. The index table and the camera table have one entry per second and
 * are cut, pasted and restored together, so both keep matching the stored length. Changes to the
 * tables save an undo copy first, and cut, paste and undo end with reset_after_edit because the
 * old position and marks may no longer fit. The functions in ViewerCalls may be empty, so each is
 * tested before it is called.
 */
#include "menu/replay_viewer/viewer_edits.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "race/viewer/edit_camera.hpp"

namespace zelk::menu::replay_viewer {
namespace {

using race::replay_v2::ReplayCell;
constexpr std::uint32_t table_seconds = race::replay_v2::index_room;
constexpr std::size_t entry = race::replay_v2::index_entry_size;
constexpr std::uint32_t steps_a_second = 100;

// The replay's length in seconds. It is returned by reference, so assigning to the result changes
// the cell.
std::uint32_t& replay_length(ReplayCell& cell) { return cell.tail_head[2]; }

Status go_to(ReplayCell& cell, const ViewerCalls& calls) {
    return calls.go_to ? calls.go_to(cell.current_block, cell.frame_in_block) : ok();
}

// Keeps a single level of undo: both whole tables and the length, replacing the copy before. A
// nonzero undo_chunk_count also marks the copy as usable, so one taken at length 0 cannot be
// restored. It must run before the tables or the length change.
void save_undo(ReplayCell& cell) {
    race::replay_v2::ViewerState& v = cell.viewer;
    v.undo_chunk_count = replay_length(cell);
    v.replay_changed = 1;
    v.undo_index = cell.index;
    v.undo_cameras = cell.cameras.table;
}

Status reset_after_edit(const ViewerCalls& calls) { return calls.reset_after_edit ? calls.reset_after_edit() : ok(); }

// Seconds [first, first + count) of a table copied into a part.
void copy_out(const std::vector<std::uint8_t>& table, std::vector<std::uint8_t>& part, std::uint32_t first,
              std::uint32_t count) {
    part.assign(table.begin() + std::ptrdiff_t(first * entry), table.begin() + std::ptrdiff_t((first + count) * entry));
}

// Closes the gap and zeroes the freed end. With length 10, in 2 and out 5, seconds 5 to 9 move to
// 2 to 6 and seconds 7 to 9 are cleared. The ranges may overlap, hence memmove.
void cut_table(std::vector<std::uint8_t>& table, std::uint32_t in, std::uint32_t out, std::uint32_t length) {
    std::uint8_t* t = table.data();
    std::memmove(t + in * entry, t + out * entry, (length - out) * entry);
    std::memset(t + (length - (out - in)) * entry, 0, (out - in) * entry);
}

// Opens a gap and fills it with the part. With length 10, at 4 and a part of 3 seconds, seconds 4
// to 9 move to 7 to 12 and the part fills 4 to 6. The caller must have checked that at is not past
// length and that length plus the part fits the table.
void paste_table(std::vector<std::uint8_t>& table, const std::vector<std::uint8_t>& part, std::uint32_t at,
                 std::uint32_t length) {
    std::uint8_t* t = table.data();
    const std::size_t count = part.size() / entry;
    std::memmove(t + (at + count) * entry, t + at * entry, (length - at) * entry);
    std::memcpy(t + at * entry, part.data(), part.size());
}

Status cut(ReplayCell& cell, const ViewerCalls& calls) {
    race::replay_v2::ViewerState& v = cell.viewer;
    const std::uint32_t length = replay_length(cell), in = v.mark_in, out = v.mark_out;
    // Equal marks select nothing. From here on out - in is above 0 and cannot wrap.
    if (in >= out) return ok();
    // Keeps the copies and the move inside the table, and keeps length - out from wrapping in
    // cut_table.
    if (length < out || out > table_seconds || length > table_seconds) return Error::bad_input(std::string(cut_outside));
    save_undo(cell);
    v.clip_length = out - in;
    // The clip is taken before cut_table overwrites these seconds.
    copy_out(cell.index, v.clip_index, in, out - in);
    copy_out(cell.cameras.table, v.clip_cameras, in, out - in);
    cut_table(cell.index, in, out, length);
    cut_table(cell.cameras.table, in, out, length);
    replay_length(cell) = length - (out - in);
    return reset_after_edit(calls);
}

// Fills the clip without changing the replay, so it takes no undo copy and leaves the position
// alone.
Status copy(ReplayCell& cell) {
    race::replay_v2::ViewerState& v = cell.viewer;
    if (v.mark_in >= v.mark_out) return ok();
    if (v.mark_out > table_seconds) return Error::bad_input(std::string(marks_outside));
    v.clip_length = v.mark_out - v.mark_in;
    copy_out(cell.index, v.clip_index, v.mark_in, v.clip_length);
    copy_out(cell.cameras.table, v.clip_cameras, v.mark_in, v.clip_length);
    return ok();
}

Status paste(ReplayCell& cell, const ViewerCalls& calls) {
    race::replay_v2::ViewerState& v = cell.viewer;
    const std::uint32_t length = replay_length(cell), clip = v.clip_length;
    // The sum is made in 64 bits so that it cannot wrap past the limit. A clip that does not fit
    // whole is not pasted at all.
    if (clip == 0 || std::uint64_t{length} + clip > table_seconds) return ok();
    // Both parts must hold exactly clip_length seconds, since the gap is sized from the part while
    // the new length is counted from clip_length.
    if (v.clip_index.size() != clip * entry || v.clip_cameras.size() != clip * entry) return ok();
    // A position past the end would make length - at wrap to a huge size in paste_table. A
    // position equal to the length is allowed and appends.
    if (cell.current_block > length) return Error::bad_input(std::string(paste_past_end));
    save_undo(cell);
    paste_table(cell.index, v.clip_index, cell.current_block, length);
    paste_table(cell.cameras.table, v.clip_cameras, cell.current_block, length);
    replay_length(cell) = length + clip;
    return reset_after_edit(calls);
}

Status undo(ReplayCell& cell, const ViewerCalls& calls, std::uint8_t flag) {
    race::replay_v2::ViewerState& v = cell.viewer;
    // A copy whose tables differ in size from the present ones is not restored, so the tables keep
    // their size.
    const bool kept = v.undo_index.size() == cell.index.size() && v.undo_cameras.size() == cell.cameras.table.size();
    if (v.undo_chunk_count != 0 && kept) {
        cell.index = v.undo_index;
        cell.cameras.table = v.undo_cameras;
        replay_length(cell) = v.undo_chunk_count;
        // Spends the copy: a second undo in a row restores nothing.
        v.undo_chunk_count = 0;
        v.replay_changed = 0;
        ZELK_TRY(reset_after_edit(calls));
    }
    // Stands outside the restore, so Escape leaves camera editing whether or not there was a copy.
    if (flag == 1) v.selected_button = 0;
    return ok();
}

Status move(ReplayCell& cell, const ViewerCalls& calls, const ViewerAction& action) {
    const std::uint32_t length = replay_length(cell), second = cell.current_block;
    std::uint32_t target = 0;
    switch (static_cast<MoveTo>(action.kind)) {
        case MoveTo::Start: target = 0; break;
        case MoveTo::Mark1: target = cell.viewer.mark_in; break;
        case MoveTo::Mark2: target = cell.viewer.mark_out; break;
        case MoveTo::End: target = length; break;
        // Compared before subtracting because the values are unsigned: second 5 back 10 gives 0,
        // not a wrapped number.
        case MoveTo::Back: target = second > action.amount ? second - action.amount : 0; break;
        // Added in 64 bits and held at the length: second 95 on 10 in a replay of 100 gives 100.
        case MoveTo::On: target = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{second} + action.amount, length)); break;
    }
    cell.current_block = target;
    // A move lands on the start of a second, dropping the steps within it.
    cell.frame_in_block = 0;
    return go_to(cell, calls);
}

Status step_back(ReplayCell& cell, const ViewerCalls& calls) {
    if (cell.current_block == 0 && cell.frame_in_block == 0) return ok();
    // Borrows from the second: 12 and step 0 becomes 11 and step 99. The very start has already
    // returned, so the second is above 0 here.
    if (cell.frame_in_block == 0) {
        --cell.current_block;
        cell.frame_in_block = steps_a_second - 1;
    } else {
        --cell.frame_in_block;
    }
    return go_to(cell, calls);
}

Status step_on(ReplayCell& cell, const ViewerCalls& calls) {
    const std::uint32_t length = replay_length(cell);
    if (cell.current_block >= length) return ok();
    // Step 99 carries into step 0 of the next second, so frame_in_block stays below 100 and the
    // last step ends exactly at the length.
    if (++cell.frame_in_block >= steps_a_second) {
        cell.frame_in_block = 0;
        cell.current_block = std::min(cell.current_block + 1, length);
    }
    return go_to(cell, calls);
}

// Without a play function the answer is true, as if the player had stopped it;
// play_again_and_again relies on this to end.
Result<bool> play(const ViewerCalls& calls, std::uint32_t second, std::uint32_t step, std::uint32_t end) {
    return calls.play_part ? calls.play_part(second, step, end) : Result<bool>(true);
}

Status played(const ViewerCalls& calls, std::uint32_t second, std::uint32_t step, std::uint32_t end) {
    ZELK_TRY(play(calls, second, step, end));
    return ok();
}

// Repeats the whole replay until a play reports a stop or fails. The position is put back to the
// start before each pass, and the length is read anew.
Status play_again_and_again(ReplayCell& cell, const ViewerCalls& calls) {
    for (;;) {
        cell.current_block = 0;
        cell.frame_in_block = 0;
        if (replay_length(cell) == 0) return ok();
        if (ZELK_TRY(play(calls, 0, 0, replay_length(cell)))) return ok();
    }
}

// The place in the camera table of a viewer byte of the current second.
std::int64_t byte_here(const ReplayCell& cell, std::size_t byte) {
    // Widened before multiplying, so the product is not cut to 32 bits.
    return std::int64_t{cell.current_block} * std::int64_t(entry) + std::int64_t(byte);
}

// A viewer byte of the current second given a new value and carried over the seconds after it
// that held the old one; a failed carrying over puts the old value back.

Status write_from_here(ReplayCell& cell, std::size_t byte, std::uint8_t value) {
    namespace edit = race::edit_camera;
    const std::int64_t index = byte_here(cell, byte);
    // The old value is read before the write because extend_camera_run needs it to tell which
    // later seconds belong to the same run.
    const std::uint8_t previous = ZELK_TRY(edit::read_block_camera_byte(cell.cameras, index));
    ZELK_TRY(edit::write_camera_byte(cell.cameras, index, value, edit::block_camera_byte_text));
    const Status extended = edit::extend_camera_run(cell, index, previous);
    if (extended.ok()) return ok();
    // If putting the old value back fails too, that error is returned in place of the first one.
    ZELK_TRY(edit::write_camera_byte(cell.cameras, index, previous, edit::block_camera_byte_text));
    return extended;
}

Status step_viewer_byte(ReplayCell& cell, const ViewerCalls& calls, std::uint32_t kind) {
    // Tested before save_undo, so a change of car that is not allowed leaves the earlier undo copy
    // as it was.
    if (kind == kind_shown_car && !(calls.can_change_car && calls.can_change_car())) return ok();
    save_undo(cell);
    // A position at the length has no second of its own, so there is no byte to change.
    if (cell.current_block >= replay_length(cell)) return ok();
    const std::size_t byte = kind == kind_speed ? viewer_byte_speed : viewer_byte_shown;
    const std::uint8_t now = ZELK_TRY(race::edit_camera::read_block_camera_byte(cell.cameras, byte_here(cell, byte)));
    std::uint8_t next = 0;
    // Speed goes round 0, 1, 2 and back to 0; a stored value above 2 also returns to 0.
    if (kind == kind_speed) next = now >= 2 ? 0 : static_cast<std::uint8_t>(now + 1);
    else next = calls.next_layout ? calls.next_layout(now) : now;
    return write_from_here(cell, byte, next);
}

Status switch_hud(ReplayCell& cell, std::uint32_t kind) {
    save_undo(cell);
    if (cell.current_block >= replay_length(cell)) return ok();
    // The two HUD switches are neighbouring bytes: kind_hud_2 picks byte 3, other kinds byte 2.
    const std::size_t byte = viewer_byte_hud_1 + (kind == kind_hud_2 ? 1 : 0);
    const std::uint8_t now = ZELK_TRY(race::edit_camera::read_block_camera_byte(cell.cameras, byte_here(cell, byte)));
    // Flips only the lowest bit and keeps the rest of the byte.
    return write_from_here(cell, byte, static_cast<std::uint8_t>(now ^ 1));
}

// A nonzero selected_button marks the camera being edited. The undo copy is taken here, once, so
// Escape takes back all the steps made since editing began.
void start_editing(ReplayCell& cell, std::uint32_t kind) {
    save_undo(cell);
    if (cell.current_block < replay_length(cell)) cell.viewer.selected_button = kind;
}

Status step_camera(const ViewerCalls& calls, std::uint8_t flag) {
    // Flag 1, given by Left and J, steps by -1; other values step by +1.
    return calls.step_camera ? calls.step_camera(flag == 1 ? -1 : 1) : ok();
}

Status carry_out(ReplayCell& cell, const ViewerCalls& calls, ViewerAsks& asks, const ViewerAction& action) {
    race::replay_v2::ViewerState& v = cell.viewer;
    switch (action.code) {
        case Act::Move: return move(cell, calls, action);
        case Act::BackStep: return step_back(cell, calls);
        case Act::OnStep: return step_on(cell, calls);
        case Act::SetMark1:
            // A position past the second mark is ignored, so this cannot put the first mark after
            // the second. SetMark2 keeps the same order from the other side.
            if (cell.current_block <= v.mark_out) v.mark_in = cell.current_block;
            return ok();
        case Act::SetMark2:
            if (cell.current_block >= v.mark_in) v.mark_out = cell.current_block;
            return ok();
        // Starts at the exact step, while PlayMarked starts at the beginning of the marked second.
        case Act::PlayToEnd: return played(calls, cell.current_block, cell.frame_in_block, replay_length(cell));
        case Act::PlayMarked: return played(calls, v.mark_in, 0, v.mark_out);
        case Act::PlayLoop: return play_again_and_again(cell, calls);
        case Act::Cut: return cut(cell, calls);
        case Act::Copy: return copy(cell);
        case Act::Paste: return paste(cell, calls);
        case Act::Undo: return undo(cell, calls, action.flag);
        case Act::OpenAnother:
            // Another replay cannot be opened while the last race's replay is being viewed.
            if (v.viewing_last_race != 0 || !calls.open_another) return ok();
            asks.leave = ZELK_TRY(calls.open_another());
            return ok();
        case Act::Save:
            if (replay_length(cell) == 0 || !calls.save) return ok();
            // Only a written save drops the undo copy and the changed mark; after a failed or
            // abandoned save the edits can still be undone.
            if (ZELK_TRY(calls.save(action.flag == 1))) {
                v.undo_chunk_count = 0;
                v.replay_changed = 0;
            }
            return ok();
        // Nothing is drawn here; the request goes back to the caller in asks.
        case Act::Picture: asks.picture = true; return ok();
        case Act::StepViewerByte: return step_viewer_byte(cell, calls, action.kind);
        case Act::SwitchHud: return switch_hud(cell, action.kind);
        case Act::EditCamera: start_editing(cell, action.kind); return ok();
        case Act::StepCameraOnce:
            start_editing(cell, action.kind);
            {
                // The result is held so that selected_button is cleared even when the step fails;
                // otherwise the viewer would stay in camera editing after a single key.
                const Status stepped = step_camera(calls, action.flag);
                v.selected_button = 0;
                return stepped;
            }
        case Act::StepEditedCamera: return step_camera(calls, action.flag);
        case Act::EndEditing: v.selected_button = 0; return ok();
        // Here kind carries the frame period, or 0 for the one from the rate setting.
        case Act::Capture: return calls.capture ? calls.capture(action.kind) : ok();
    }
    return ok();
}

}  // namespace

// Success gives action_stay for every action; a wish to leave is reported through asks.leave, so
// the caller must look there as well.
Result<std::uint8_t> act(ReplayCell& cell, const ViewerCalls& calls, ViewerAsks& asks, const ViewerAction& action) {
    ZELK_TRY(carry_out(cell, calls, asks, action));
    return action_stay;
}

}  // namespace zelk::menu::replay_viewer
