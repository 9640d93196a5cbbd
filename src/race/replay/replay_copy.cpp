/*
 * Rewrites the replay in the cell under a slot's path. write_replay_copy reads the source's blocks
 * one at a time through the cell's index, unpacks and repacks them, and notes the new offset and
 * size of each for the index that ends the file. save_replay_as picks the forms to write from the
 * cell's state area, extension and notes, and save_named_replay finds it the slot's path.
 * keep_launch_replay opens the recording first and closes it afterwards. CopyFiles undoes what an
 * early return leaves behind.
 */
#include "race/replay/replay_copy.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "race/replay/read_packed.hpp"
#include "fatal/local_time.hpp"
#include "files/open/replace_file.hpp"
#include "files/open/write_whole.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "race/replay/open_slot.hpp"
#include "race/replay/recording.hpp"
#include "zelk/base/memory/range_check.hpp"
#include "zelk/core/replay/format.hpp"

namespace zelk::race::replay {
namespace {

namespace v2 = replay_v2;
namespace format = replay_format;

constexpr std::uint32_t auto_slot_base = 512;

std::span<const std::uint8_t> text_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The two files of a copy, closed (and the unfinished destination removed) when it goes.
struct CopyFiles {
    files::FileId from = 0, to = 0;
    std::string temporary;
    bool placed = false;
    ~CopyFiles() {
        if (from != 0) (void)files::close_file(from);
        if (to != 0) (void)files::close_file(to);
        if (!placed && !temporary.empty()) files::drop_temporary(temporary);
    }
};

}  // namespace

Result<bool> write_replay_copy(Session& session, const ReplayCell& cell, std::string_view name,
                               std::string_view destination, std::uint32_t kind) {
    const std::uint32_t blocks = cell.tail_head[2];
    if (blocks == 0) return false;
    const bool full = kind == full_kind;
    v2::ReplayHead head = cell.head;
    head.put_bytes(v2::head::magic, text_bytes(full ? format::header_magic_zelk : format::header_magic));
    head.set_u32(v2::head::zero, 0);
    head.set_u32(v2::head::version, full ? v2::full_version : (v2::compatible_version | kind));
    // A compatible copy has no notes, so its length word is zero and its blocks start right after
    // the head.
    const std::vector<std::uint8_t> notes = full ? v2::write_replay_notes(cell.notes) : std::vector<std::uint8_t>{};
    head.set_u32(v2::head::notes_length, static_cast<std::uint32_t>(notes.size()));
    head.set_u32(v2::head::start_time, os::packed(os::local_time()));
    ZELK_TRY(plain_buffer::check_range(v2::head_size, v2::head::name, name.size(), replay_name_what));
    const std::string_view kept_name = name.substr(0, v2::head::name_size);
    // The field is filled to its end with zeros so that nothing of the old head's name shows
    // through; a name of 32 bytes or more leaves no closing zero.
    for (std::size_t n = 0; n < v2::head::name_size; ++n)
        head.set_u8(v2::head::name + n, n < kept_name.size() ? static_cast<std::uint8_t>(kept_name[n]) : 0);

    CopyFiles copy;
    const std::string source = cell.blocks_path.empty() ? recording_path(session) : cell.blocks_path;
    const files::OpenOutcome from = files::open_file(source, files::open_read);
    if (from.refused) return from.error;
    if (!from.opened()) {
        // A source that is not there counts as nothing to copy; another failure to open it goes
        // back as an error.
        if (from.error.code == ENOENT) return false;
        return from.error;
    }
    copy.from = from.id;
    copy.temporary = files::temporary_of(destination);
    const files::OpenOutcome to = files::open_file(copy.temporary, files::open_write);
    if (to.refused || !to.opened()) {
        // The path is forgotten so that the destructor does not remove a file this copy never
        // opened.
        copy.temporary.clear();
        return to.error;
    }
    copy.to = to.id;

    std::vector<std::uint8_t> first(head.all().begin(), head.all().end());
    first.insert(first.end(), notes.begin(), notes.end());
    if (!files::write_file_whole(copy.to, first).whole) return false;
    std::uint32_t position = static_cast<std::uint32_t>(first.size());

    const std::uint32_t room = full ? v2::index_room : v2::compatible_room;
    const std::uint32_t n = std::min(blocks, room);
    const std::size_t plain_limit = (kind & 1) != 0 ? v2::frame_area_size + v2::extension_size : v2::frame_area_size;
    const std::size_t image_length = v2::frame_area_size + (cell.extension != 0 ? v2::extension_size : 0) +
                                     (cell.state_area != 0 ? v2::state_area_size : 0);
    // A compatible block is the front part of the image: the frame area, and for kind 1 the
    // extension's length after it. Taking the smaller length keeps kind 1 from storing more than
    // the image holds when the cell has no extension.
    const std::size_t stored_length = full ? image_length : std::min(image_length, plain_limit);
    std::vector<std::uint8_t> index(std::size_t{room} * v2::index_entry_size, 0);
    viewer_buffers_store::BlockStore store;
    store.four_car = cell.extension;
    store.eight_car = cell.state_area;
    thread_local files::scratch::ScratchArea scratch;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t offset = 0;
        std::int32_t size = 0;
        std::memcpy(&offset, cell.index.data() + i * v2::index_entry_size, 4);
        std::memcpy(&size, cell.index.data() + i * v2::index_entry_size + 4, 4);
        if (!files::seek_file(copy.from, static_cast<std::int32_t>(offset), 0)) return false;
        // The buffer is used again for each block; without the clearing, a block that unpacks
        // short would carry bytes of the one before it.
        store.bytes->fill(0);
        const drive::BlockRead read = drive::read_packed(store, scratch, copy.from, size);
        // A size of zero or more is a plain length and can be held against what was read; a
        // negative one is a packed length, which says nothing of the length unpacked.
        if (read.read_failed || (size >= 0 && read.length < static_cast<std::uint32_t>(size))) return false;
        std::memcpy(store.bytes->data(), cell.cameras.table.data() + i * v2::camera_entry_size, v2::camera_entry_size);
        const StoredSize stored = pack_rle(copy.to, std::span(store.bytes->data(), stored_length));
        if (stored.short_write) return false;
        std::memcpy(index.data() + i * v2::index_entry_size, &position, 4);
        std::memcpy(index.data() + i * v2::index_entry_size + 4, &stored.size, 4);
        // The sign marks only the form, so the magnitude moves the offset: a block at 5,000 stored
        // as -700 puts the next one at 5,700.
        position += static_cast<std::uint32_t>(stored.size < 0 ? -stored.size : stored.size);
    }

    // A copy cut to the index's room ends on a whole block, so 40 blocks kept of 50 give 4,000
    // frames; an uncut copy keeps the source's own count.
    const std::uint32_t frames = n < blocks ? n * 100 : cell.tail_head[3];
    const std::array<std::uint32_t, 4> tail_head = {v2::tag_of(format::index_magic), cell.tail_head[1], n, frames};
    std::vector<std::uint8_t> tail(v2::tail_head_size);
    std::memcpy(tail.data(), tail_head.data(), v2::tail_head_size);
    tail.insert(tail.end(), index.begin(), index.end());
    if (!files::write_file_whole(copy.to, tail).whole) return false;
    const files::FileId written = copy.to;
    // Cleared before the close so that the destructor cannot close the same id again, even when
    // this close fails.
    copy.to = 0;
    if (!files::close_file(written).ok()) return false;
    if (!files::put_in_place(copy.temporary, destination).ok()) return false;
    copy.placed = true;
    return true;
}

Result<bool> save_replay_as(Session& session, const ReplayCell& cell, std::string_view plain_path,
                            std::string_view name) {
    const std::string full_path = std::string(plain_path) + std::string(format::file_extension);
    if (cell.state_area != 0) {
        const bool compatible_too = !cell.notes.cars.empty() && v2::player_entries(cell.notes.cars).size() <= 2 &&
                                    !v2::network_player_mask(cell.notes.cars).networked;
        // The full form comes first; when it cannot be written, the compatible file is left as it
        // was.
        if (!ZELK_TRY(write_replay_copy(session, cell, name, full_path, full_kind))) return false;
        if (compatible_too) return write_replay_copy(session, cell, name, plain_path, 0);
        remove_replay_file(plain_path);
        return true;
    }
    const bool written = ZELK_TRY(write_replay_copy(session, cell, name, plain_path, cell.extension));
    // with_replay_extension prefers the ".zelr" file when there is one, so a copy left from an
    // earlier save would hide the replay just written.
    if (written) remove_replay_file(full_path);
    return written;
}

Result<bool> save_named_replay(Session& session, ReplayCell& cell, std::uint32_t slot, std::string_view name) {
    const SlotPath path = ZELK_TRY(replay_slot_path(session, cell, slot));
    return save_replay_as(session, cell, path.game_path, name);
}

Result<bool> keep_launch_replay(Session& session, ReplayCell& cell, std::uint32_t n, std::string_view name) {
    const SlotOutcome opened = ZELK_TRY(files::io::copy_replay(session, cell, 222));
    if (opened != SlotOutcome::Opened) return false;
    // The result is held rather than tried here, so the replay is closed even when the save gives
    // an error.
    const Result<bool> saved = save_named_replay(session, cell, auto_slot_base + n, name);
    cell.block_bytes = 0;
    close_replay(session, cell);
    return saved;
}

void remove_replay_file(std::string_view game_path) {
    const std::string path(game_path);
    const std::string host = files::host_path(shell::instance_path(path).value_or(path));
    (void)std::remove(host.c_str());
}

}  // namespace zelk::race::replay
