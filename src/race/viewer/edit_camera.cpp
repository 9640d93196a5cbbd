/*
 * Steps the selected camera and carries the change to later blocks. The slot, its old camera and
 * the new one are all worked out before the first write, so an error up to there changes nothing.
 * A live car word is done once written; a table byte goes on to extend_camera_run, which reads the
 * new camera back from the table and needs the old one passed in.
 */
#include "race/viewer/edit_camera.hpp"

#include <optional>
#include <string>

#include "race/viewer/viewer_screen.hpp"

namespace zelk::race::edit_camera {
namespace {

namespace hd = replay_v2::header;
namespace screen_store = viewer_screen_store;

constexpr std::int64_t entry_bytes = replay_v2::camera_entry_size;
constexpr std::uint32_t first_rule_model = 23, last_rule_model = 32;

bool skipped(const screen_store::ScreenRecord& screen, std::uint8_t camera) {
    const std::uint16_t name = screen_store::camera_name(screen, camera);
    return name == skipped_name_a || name == skipped_name_b;
}

// The rule is off only when both tests hold: sound state 1 with model 5 turns it off, while model
// 25, or another sound state, keeps it on.
bool skip_rule(const replay_v2::ReplayCell& cell) {
    const std::uint32_t car1 = cell.header.u32(hd::car_models);
    return !(cell.viewer.sound_state == 1 && (car1 < first_rule_model || car1 > last_rule_model));
}

// The signed compare makes the wrap work: 46 forwards gives 47 and so 0, and 0 backwards gives
// 255, which reads as -1 and becomes 46.
std::uint8_t next_camera(std::uint8_t v, bool forwards) {
    std::uint8_t w = static_cast<std::uint8_t>(forwards ? v + 1 : v - 1);
    if (forwards && static_cast<std::int8_t>(w) >= static_cast<std::int8_t>(camera_count)) w = 0;
    if (!forwards && static_cast<std::int8_t>(w) < 0) w = camera_count - 1;
    return w;
}

Result<std::uint8_t> stepped_camera(replay_v2::ReplayCell& cell, std::uint8_t v, bool forwards) {
    if (!skip_rule(cell)) return next_camera(v, forwards);
    const screen_store::ScreenRecord& screen = screen_store::screen_record(cell);
    // Looks for one camera that is not skipped before stepping; with all 47 skipped the walk below
    // would never end.
    std::uint8_t shown = 0;
    while (skipped(screen, shown)) {
        if (shown == camera_count - 1) return Error::bad_input(std::string(every_camera_skipped));
        ++shown;
    }
    std::uint8_t w = next_camera(v, forwards);
    while (skipped(screen, w)) w = next_camera(w, forwards);
    return w;
}

Result<viewer::CameraSlot> selected_slot(replay_v2::ReplayCell& cell, const CameraKindOf& camera_kind) {
    const std::uint32_t block = cell.current_block;
    const std::uint32_t selected = cell.viewer.selected_button;
    // This is the byte just before the block's entry: block 0 gives -1, the live byte, and block 3
    // gives 23, the last byte of block 2's entry.
    if (selected == 0 && cell.extension == 0) return viewer::CameraSlot{false, entry_bytes * block - 1};
    // Buttons count from 1. A selection of 0 with the extension set wraps to a huge number and is
    // refused.
    return viewer::button_camera_slot(cell.cameras, viewer::button_replay(cell), block, selected - 1, camera_kind);
}

}  // namespace

Status step_camera(replay_v2::ReplayCell& cell, std::int32_t direction, const CameraKindOf& camera_kind) {
    if (cell.current_block == cell.tail_head[2]) return ok();
    const viewer::CameraSlot slot = ZELK_TRY(selected_slot(cell, camera_kind));
    const std::uint8_t v = ZELK_TRY(viewer::read_camera_slot(cell.cameras, slot));
    const std::uint8_t w = ZELK_TRY(stepped_camera(cell, v, direction >= 1));
    if (slot.car_word) {
        cell.cameras.live_car_words[static_cast<std::size_t>(slot.index)] = w;
        return ok();
    }
    ZELK_TRY(write_camera_byte(cell.cameras, slot.index, w, viewer::camera_byte_text));
    const Status extended = extend_camera_run(cell, slot.index, v);
    if (extended.ok()) return ok();
    // A run fails before its first copy, so putting back this one byte undoes the whole step.
    ZELK_TRY(write_camera_byte(cell.cameras, slot.index, v, viewer::camera_byte_text));
    return extended;
}

Status extend_camera_run(replay_v2::ReplayCell& cell, std::int64_t byte_index, std::uint8_t previous) {
    const std::uint8_t w = ZELK_TRY(viewer::read_camera_byte(cell.cameras, byte_index));
    const std::int64_t current = cell.current_block;
    const std::int64_t last = std::int64_t{cell.tail_head[2]} - 1;
    std::int64_t run = 0;
    std::optional<Error> recorded;
    // Example: byte 86 of block 10 changed from camera 5, and blocks 11 and 12 show 5 but 13 shows
    // 7. The walk stops at tested = 2, so bytes 94 and 102 are written.
    for (std::int64_t tested = 0;; ++tested) {
        if (current + tested == last) {
            run = last - current;
            break;
        }
        if (tested == replay_v2::index_room) return Error::bad_input(std::string(run_past_table));
        const std::int64_t at = byte_index + entry_bytes * (tested + 1);
        std::uint8_t shown = 0;
        if (const Result<std::uint8_t> read = viewer::read_camera_byte(cell.cameras, at); read.ok()) {
            shown = *read;
        } else {
            // A failed read counts as camera 0, so the walk goes on only if `previous` is 0. The
            // error is kept and returned before anything is copied.
            recorded = read.error();
        }
        if (shown != previous) {
            run = tested;
            break;
        }
    }
    if (recorded) return *recorded;
    for (std::int64_t n = 1; n <= run; ++n)
        ZELK_TRY(write_camera_byte(cell.cameras, byte_index + entry_bytes * n, w, viewer::camera_byte_text));
    return ok();
}

}  // namespace zelk::race::edit_camera
