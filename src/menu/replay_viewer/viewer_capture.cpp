/*
 * Runs one capture from start to end around the play of the marked part. The folder name and the
 * picture pattern come from fixed places in the screen record, and everything that acts outside it
 * goes through CaptureCalls.
 */
#include "menu/replay_viewer/viewer_capture.hpp"

#include <algorithm>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "menu/replay_viewer/viewer_commands.hpp"

namespace zelk::menu::replay_viewer {
namespace {

namespace vs = race::viewer_screen_store;

constexpr std::size_t folder_room = 4;  // three bytes and the end
constexpr std::size_t pattern_room = vs::record_size - vs::capture_pattern;

// The NUL-ended text of the record at the offset within its room.
Result<std::string> stored_text(const vs::ScreenRecord& record, std::size_t offset, std::size_t room) {
    const auto bytes = record.bytes(offset, room);
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    if (end == bytes.end()) return Error::bad_input(std::string(text_without_end));
    return std::string(bytes.begin(), end);
}

}  // namespace

Result<std::string> capture_folder(const vs::ScreenRecord& record) {
    const std::string name = ZELK_TRY(stored_text(record, vs::capture_folder, folder_room));
    return files::host_path(shell::instance_path(name).value_or(name));
}

Status capture_marked_part(vs::ScreenRecord& record, std::uint32_t kind, const CaptureCalls& calls) {
    std::uint32_t period = kind;
    if (kind == 0) {
        // Only kind 0 reads the rate setting; a kind that is already a period leaves the setting
        // untouched.
        const CaptureRate kept = kept_capture_rate(calls.rate());
        if (kept.moved) calls.keep_rate(kept.rate);
        period = capture_period(kind, kept.rate);
    }
    const std::string folder = ZELK_TRY(capture_folder(record));
    calls.make_folder(folder);
    // Read before the series is turned on, so a pattern without its end stops the capture with no
    // series running.
    const std::string pattern = ZELK_TRY(stored_text(record, vs::capture_pattern, pattern_room));
    ZELK_TRY(calls.pictures(true, pattern, period));
    record.set_u32(vs::capture_flag, 1);
    // The result is held, not returned at once, so that a failed play still ends the capture and
    // turns the series off. An error from turning it off is returned in place of the play's.
    const Status played = calls.play_marked();
    if (calls.end_capture) calls.end_capture();
    ZELK_TRY(calls.pictures(false, {}, 0));
    return played;
}

}  // namespace zelk::menu::replay_viewer
