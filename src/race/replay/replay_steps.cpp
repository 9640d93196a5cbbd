/*
 * Moves play-back of an opened replay to a block and keeps the physics patches in step with the
 * replay. read_tail puts the block count and index into the cell, and goto_replay_frame looks
 * blocks up there, so the tail has to be read first. apply_replay_patch sets the replay's own
 * parameters in the blocks store, and close_replay puts the kept ones back. check_header_fields
 * refuses header words out of range, and the path helpers turn a stored name or a slot's path into
 * the file to open.
 */
#include "race/replay/replay_steps.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "race/replay/read_packed.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "race/replay/recording.hpp"
#include "zelk/core/physics/patches.hpp"
#include "zelk/core/replay/format.hpp"

namespace zelk::race::replay {
namespace {

namespace v2 = replay_v2;
namespace hd = replay_v2::header;

// The header's stage word is the race's course number, which names the stage's files by two
// decimal digits (the stage lists' courses run from 21 to 76).
constexpr std::uint32_t header_stage_room = 100, header_most_players = 4, header_model_room = 34;

// The image word of a record field of the sixteen setting words (image words 0-15).
std::uint32_t setting_word(std::span<const std::uint8_t> image, std::size_t record_offset) {
    std::uint32_t word = 0;
    // The image begins at the track field, so offsets are taken from there. A word past the end of
    // a short image reads as 0, which check_header_fields refuses for the number of cars.
    const std::size_t at = record_offset - hd::track;
    if (at + 4 <= image.size()) std::memcpy(&word, image.data() + at, 4);
    return word;
}

Error damaged_replay(std::string_view field) {
    return Error::bad_input("a damaged replay: " + std::string(field));
}

// Runs the physics patches on the blocks store's parameters as they stand, their applied word
// cleared first.
void run_patches(Session& session, const std::array<std::uint32_t, hd::patch_count>& parameters) {
    auto record = session::physics_record_mut(session);
    auto store = race::blocks_store::borrow_blocks_store_mut(session);
    for (std::size_t n = 0; n < parameters.size(); ++n) store->set_u32(physics::patch::on + 4 * n, parameters[n]);
    store->set_u32(physics::patch::applied, 0);
    physics::patches(record.image(), store.image(), 100.0f);
}

}  // namespace

std::string working_replay_path(std::string_view stored_name) {
    std::string path(stored_name.substr(0, stored_name.find('\0')));
    // Instance 2 turns "tmpreplay" into "tmpreplay.2", so that it does not share the working file
    // with another instance.
    if (auto instance = shell::instance_number()) path += "." + std::to_string(*instance);
    return path;
}

std::string recording_path(Session& session) {
    return working_replay_path(session.working_replay_path.set_once(recording_name));
}

std::string with_replay_extension(std::uint32_t slot, std::string_view game_path) {
    if (slot == 221 || slot == 222) return std::string(game_path);
    std::string extended = std::string(game_path) + std::string(replay_format::file_extension);
    const std::string host = files::host_path(shell::instance_path(extended).value_or(extended));
    struct stat status;
    // The longer path is returned only when its file is found on the host; otherwise the slot
    // falls back to the plain path.
    return ::stat(host.c_str(), &status) == 0 ? extended : std::string(game_path);
}

TailRead read_tail(ReplayCell& cell, files::FileId file, std::uint32_t length) {
    std::vector<std::uint8_t> bytes(length);
    std::size_t got = 0;
    bool fine = true;
    while (got < bytes.size()) {
        auto read = files::read_file(file, std::span(bytes).subspan(got));
        if (!read.ok()) {
            fine = false;
            break;
        }
        // A read of no bytes is the end of the file and not a failure: the flag stays true, and
        // the shorter count is what tells the caller of a cut tail.
        if (*read == 0) break;
        got += *read;
    }
    const std::size_t head = std::min(got, v2::tail_head_size);
    if (head != 0) std::memcpy(cell.tail_head.data(), bytes.data(), head);
    // Index entries beyond what was read keep their earlier contents in the cell.
    const std::size_t entries = std::min(got - head, cell.index.size());
    if (entries != 0) std::memcpy(cell.index.data(), bytes.data() + head, entries);
    return {static_cast<std::uint32_t>(got), fine};
}

Status check_header_fields(std::span<const std::uint8_t> image) {
    if (setting_word(image, hd::track) >= header_stage_room) return damaged_replay("its stage number is 100 or more");
    const std::uint32_t cars = setting_word(image, hd::cars);
    if (cars == 0 || cars > 8) return damaged_replay("its number of cars is 0 or more than 8");
    if (setting_word(image, hd::players) > header_most_players) return damaged_replay("its number of players is more than 4");
    // At most four model words are checked, so a race of 6 cars has its first four looked at.
    for (std::uint32_t n = 0; n < std::min<std::uint32_t>(cars, 4); ++n)
        if (setting_word(image, hd::car_models + 4 * n) >= header_model_room)
            return damaged_replay("car " + std::to_string(n + 1) + "'s model is 34 or more");
    return ok();
}

Status apply_replay_patch(Session& session, ReplayCell& cell) {
    // Once the parameters are kept, the store holds the replay's own; keeping them again would
    // overwrite the saved ones.
    if (cell.header.u32(hd::patch_marker) == 0 || cell.patch_kept) return ok();
    {
        // The borrow ends with this scope, before run_patches borrows the store for writing.
        const auto store = race::blocks_store::blocks_store_ref(session);
        for (std::size_t n = 0; n < hd::patch_count; ++n) cell.kept_patch[n] = store->u32(physics::patch::on + 4 * n);
    }
    cell.patch_kept = true;
    std::array<std::uint32_t, hd::patch_count> own{};
    for (std::size_t n = 0; n < hd::patch_count; ++n) own[n] = cell.header.u32(hd::patch_words + 4 * n);
    run_patches(session, own);
    return ok();
}

// True means that no block was read: no file is open, the block is past the last one, or the seek
// failed. False means that block a is now in the cell's image.
Result<bool> goto_replay_frame(ReplayCell& cell, std::uint32_t a, std::uint32_t b) {
    if (cell.replay_file == 0) return true;
    if (a > v2::index_room || b > v2::frames_per_block) return Error::bad_input(std::string(frame_past_replay));
    if (a >= cell.tail_head[2]) {
        cell.replay_ended = 1;
        cell.current_block = cell.tail_head[2];
        cell.frame_in_block = 0;
        return true;
    }
    cell.frame_in_block = b;
    cell.replay_ended = 0;
    cell.current_block = a;
    std::uint32_t offset = 0;
    std::int32_t size = 0;
    std::memcpy(&offset, cell.index.data() + a * v2::index_entry_size, 4);
    std::memcpy(&size, cell.index.data() + a * v2::index_entry_size + 4, 4);
    if (!files::seek_file(cell.replay_file, static_cast<std::int32_t>(offset), 0)) return true;

    // The block is read into the cell's image, lent to the reader for the read.
    viewer_buffers_store::BlockStore store;
    store.four_car = cell.extension;
    store.eight_car = cell.state_area;
    std::swap(store.bytes, cell.block);
    thread_local files::scratch::ScratchArea scratch;
    const drive::BlockRead read = drive::read_packed(store, scratch, cell.replay_file, size);
    // Handed back before the result is looked at, so the cell has its buffer again on the error
    // path too.
    std::swap(store.bytes, cell.block);
    if (read.read_failed || (size >= 0 && read.length < static_cast<std::uint32_t>(size)))
        return Error::bad_input("replay block " + std::to_string(a) + " does not read");
    // The camera entry is also kept in the table, from which write_replay_copy takes the cameras
    // of a copy.
    std::memcpy(cell.cameras.table.data() + a * v2::camera_entry_size, cell.block->data(), v2::camera_entry_size);
    return false;
}

void close_replay(Session& session, ReplayCell& cell) {
    if (cell.replay_file == 0) return;
    // The marker is read from the header of the replay being closed, so the cell's header must not
    // be replaced before this runs.
    if (cell.patch_kept && cell.header.u32(hd::patch_marker) != 0) {
        cell.patch_kept = false;
        run_patches(session, cell.kept_patch);
    }
    const files::FileId file = cell.replay_file;
    cell.replay_file = 0;
    (void)files::close_file(file);
}

}  // namespace zelk::race::replay
