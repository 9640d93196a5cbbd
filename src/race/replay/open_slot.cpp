/*
 * Opens a replay slot for play-back. copy_replay closes the replay that is open, finds the slot's
 * file, copies it over the working file when its kept number is below 100, and hands the opened
 * file to read_replay. That function fills the cell while it checks the contents, and a failed
 * check closes the replay again. NothingToOpen means that the slot's file could not be opened,
 * Refused that the copy or the contents failed; a refusal by the file layer comes back as an
 * error.
 */
#include "race/replay/open_slot.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/open/file_failure.hpp"
#include "files/open/file_times.hpp"
#include "files/paths/resolve_path.hpp"
#include "race/replay/replay_steps.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/core/files/paths.hpp"

namespace zelk::race::replay {
namespace {

namespace format = replay_format;
namespace v2 = replay_v2;

// replay_slot_path tests these special slots before its last branch, which takes the remaining
// numbers as 100 plus a file number.
constexpr std::uint32_t named_slot = 221;
constexpr std::uint32_t working_slot = 222;
constexpr std::uint32_t first_auto_slot = 512;
constexpr std::uint32_t last_auto_slot = 531;
constexpr std::size_t copy_buffer_size = 1 << 20;

// Each thread copies through its own 1 MiB buffer, kept for the thread's life.
std::vector<std::uint8_t>& copy_buffer() {
    thread_local std::vector<std::uint8_t> buffer;
    if (buffer.size() < copy_buffer_size) buffer.resize(copy_buffer_size, 0);
    return buffer;
}

// Reads until the span is full or the file ends; a host error gives none.
std::optional<std::size_t> read_fully(files::FileId id, std::span<std::uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
        // A read may give fewer bytes than asked for, so the next one continues behind those
        // already received.
        auto read = files::read_file(id, out.subspan(got));
        if (!read.ok()) return std::nullopt;
        if (*read == 0) break;
        got += *read;
    }
    return got;
}

using files::FileFailure;
using files::FileStep;

// Copies the slot's file over the working file, its time with it. A refusal is the error; a
// failed step is the failure it gives.
Result<std::optional<FileFailure>> copy_to_working(const std::string& source, const std::string& working) {
    std::vector<std::uint8_t>& buffer = copy_buffer();
    // Resolved before either file is opened, so that a refused path returns with nothing to close.
    ZELK_TRY(files::resolve_path(working));

    files::OpenOutcome from = files::open_for_game(source, files::open_read);
    if (from.refused) return from.error;
    if (!from.opened()) return std::optional(FileFailure{from.error.text, FileStep::OpeningToRead});
    files::OpenOutcome to = files::open_for_game(working, files::open_write);
    // The source is already open here and has to be closed before either return.
    if (to.refused || !to.opened()) {
        (void)files::close_for_game(from.id);
        if (to.refused) return to.error;
        return std::optional(FileFailure{to.error.text, FileStep::OpeningToWrite});
    }

    // The loop leaves by break and not by return, so both files are closed on every way out of it.
    std::optional<FileFailure> failure;
    for (;;) {
        auto read = files::read_for_game(from.id, buffer);
        if (!read.ok()) {
            failure = FileFailure{read.error().text, FileStep::Reading};
            break;
        }
        // The time is set after the last write, because writing would change it again. An empty
        // source comes here on its first read and gives an empty working file.
        if (*read == 0) {
            auto time = files::io::file_dos_time(from.id);
            if (!time.ok()) {
                failure = FileFailure{time.error().text, FileStep::ReadingTime};
            } else if (Status set = files::io::set_file_dos_time(to.id, *time); !set.ok()) {
                failure = FileFailure{set.error().text, FileStep::SettingTime};
            }
            break;
        }
        auto written = files::write_file(to.id, std::span(buffer).first(*read));
        if (!written.ok()) {
            failure = FileFailure{written.error().text, FileStep::Writing};
            break;
        }
        // A short write ends the copy as a failure; the rest is not tried again.
        if (*written != *read) {
            failure = FileFailure{
                "only " + std::to_string(*written) + " of " + std::to_string(*read) + " bytes were written",
                FileStep::Writing};
            break;
        }
    }
    (void)files::close_for_game(from.id);
    (void)files::close_for_game(to.id);
    // An empty optional means that the whole file and its time were copied.
    return failure;
}

// A file id's reads carried on until the span is full or the file ends; none on a host error.
bool read_all_of(files::FileId id, std::span<std::uint8_t> out) {
    // A file that ends early gives false just as a host error does. An empty span gives true
    // without a read, so notes of length 0 pass.
    const std::optional<std::size_t> got = read_fully(id, out);
    return got && *got == out.size();
}

struct SlotOpening {
    Session& session;
    ReplayCell& cell;
    // Closes the replay and passes the outcome through, so that a failed check can close and
    // return in one statement.
    SlotOutcome close_and(SlotOutcome outcome) {
        close_replay(session, cell);
        return outcome;
    }
};

// The open file holds a replay: its head, notes, tail and every block are read and checked, the
// play-back set at the first block, and the header and the replay's physics patch applied.
Result<SlotOutcome> read_replay(SlotOpening& opening, files::FileId id) {
    ReplayCell& cell = opening.cell;
    // The steps below and close_replay are given the cell and not the id, so it is stored before
    // the first check can fail.
    cell.replay_file = id;
    cell.head = {};
    if (!read_all_of(id, cell.head.all_mut())) return opening.close_and(SlotOutcome::Refused);
    const std::string_view magic(reinterpret_cast<const char*>(cell.head.data()), 4);
    const std::uint32_t version = cell.head.u32(v2::head::version);
    // The magic and the version have to match as a pair: a full version under the other magic is
    // refused, and so is a compatible version under the zelk magic.
    const bool full = magic == format::header_magic_zelk && version == v2::full_version;
    if (!full && !(magic == format::header_magic &&
                   (version == v2::compatible_version || version == v2::extended_version)))
        return opening.close_and(SlotOutcome::Refused);
    // A view into cell.head and not a copy. It is unpacked at the very end, so the head must not
    // change in between.
    const std::span<const std::uint8_t> image = cell.head.all().subspan(v2::head::image, format::settings_size);
    if (Status fields = check_header_fields(image); !fields.ok()) {
        // The replay is closed first, but the caller gets the field check's error instead of the
        // outcome, which keeps the reason.
        opening.close_and(SlotOutcome::Refused);
        return fields.error();
    }
    cell.state_area = full ? 1 : 0;
    cell.extension = full || version == v2::extended_version ? 1 : 0;
    cell.state_records.clear();

    cell.notes = {};
    if (full) {
        const std::uint32_t wanted = cell.head.u32(v2::head::notes_length);
        // The length comes from the file, so it is held to the limit before memory is set aside
        // for it.
        if (wanted > format::notes_limit) return opening.close_and(SlotOutcome::Refused);
        std::vector<std::uint8_t> notes(wanted);
        std::optional<v2::NotesSource> record;
        // The chunks are parsed only when all the bytes arrived; a short read and a failed parse
        // both leave the record empty and are refused together.
        if (read_all_of(id, notes)) record = v2::read_chunks(notes);
        if (!record) return opening.close_and(SlotOutcome::Refused);
        cell.notes = std::move(*record);
    }

    const std::uint32_t tail_length = full ? v2::tail_size : v2::compatible_tail_size;
    // The negative offset counts back from the file's end. The cast comes before the minus sign
    // because negating the unsigned length would wrap.
    const bool sought = files::seek_file(id, -static_cast<std::int32_t>(tail_length), 2);
    cell.tail_head = {};
    std::fill(cell.index.begin(), cell.index.end(), std::uint8_t{0});
    if (!sought) return opening.close_and(SlotOutcome::Refused);
    const TailRead tail = read_tail(cell, id, tail_length);
    if (!tail.ok || tail.count != tail_length || cell.tail_head[0] != v2::tag_of(format::index_magic))
        return opening.close_and(SlotOutcome::Refused);
    // This word is the number of blocks to walk. A count above the index room is cut down to it,
    // while a count of 0 is refused.
    cell.tail_head[2] = std::min(cell.tail_head[2], full ? v2::index_room : v2::compatible_room);
    if (cell.tail_head[2] < 1) return opening.close_and(SlotOutcome::Refused);

    std::fill(cell.cameras.table.begin(), cell.cameras.table.end(), std::uint8_t{0});
    for (std::uint32_t k = 0; k < cell.tail_head[2]; ++k) {
        const Result<bool> moved = goto_replay_frame(cell, k, 0);
        // A true result is refused just like an error; only false lets the walk go on.
        if (!moved.ok() || *moved) return opening.close_and(SlotOutcome::Refused);
    }
    // The walk has ended on the last block, so the position is zeroed before going back to frame 0
    // of block 0.
    cell.block_bytes = 0;
    cell.frames_in_block = 0;
    cell.current_block = 0;
    cell.frame_in_block = 0;
    const Result<bool> first = goto_replay_frame(cell, 0, 0);
    if (!first.ok() || *first) return opening.close_and(SlotOutcome::Refused);
    v2::unpack_header_image(image, cell.header);
    ZELK_TRY(apply_replay_patch(opening.session, cell));
    return SlotOutcome::Opened;
}

}  // namespace

// The kept number decides in copy_replay whether the file is copied: slot 150 keeps 50 and slot
// 512 keeps 0, while the named and working slots keep 221 and 222. The flag at the end is true for
// the working slot alone.
Result<SlotPath> replay_slot_path(Session& session, const ReplayCell& cell, std::uint32_t slot) {
    if (slot < 100)
        return SlotPath{ZELK_TRY(files::paths::slot_path("savedata\\replay\\replay00", slot)), slot, false};
    if (slot == named_slot) {
        if (!cell.named_replay) return Error::bad_input("no replay file was named");
        return SlotPath{*cell.named_replay, slot, false};
    }
    if (slot == working_slot) return SlotPath{recording_path(session), slot, true};
    if (slot >= first_auto_slot && slot <= last_auto_slot) {
        return SlotPath{files::paths::auto_file_name(false, slot - first_auto_slot), slot - first_auto_slot,
                        false};
    }
    return SlotPath{ZELK_TRY(files::paths::slot_path("files\\replay\\replay00", slot - 100)), slot - 100,
                    false};
}

}  // namespace zelk::race::replay

namespace zelk::files::io {

Result<race::replay::SlotOutcome> copy_replay(Session& session, race::replay::ReplayCell& cell, std::uint32_t slot) {
    using namespace race::replay;
    SlotPath path = ZELK_TRY(replay_slot_path(session, cell, slot));
    std::string file = with_replay_extension(slot, path.game_path);
    SlotOpening opening{session, cell};
    opening.close_and(SlotOutcome::Refused);  // a replay still open is closed first

    // The working slot has to stay out of the copy, which would otherwise open the same file for
    // reading and for writing.
    const bool copied = path.kept < 100;
    if (copied) {
        // Opened and closed again just to tell a slot without a usable file, NothingToOpen, from a
        // copy that fails, Refused.
        files::OpenOutcome there = files::open_file(file, files::open_read);
        if (there.refused) return there.error;
        if (!there.opened()) return SlotOutcome::NothingToOpen;
        (void)files::close_file(there.id);

        const std::string working = recording_path(session);
        std::optional<FileFailure> failure = ZELK_TRY(copy_to_working(file, working));
        if (failure) {
            files::log_file_failure("copying the replay", file, *failure);
            return SlotOutcome::Refused;
        }
        file = working;
    }

    files::OpenOutcome opened = files::open_file(file, files::open_read);
    if (opened.refused) return opened.error;
    // After a copy the working file has just been written, so failing to open it is a refusal and
    // not an empty slot.
    if (!opened.opened()) return copied ? SlotOutcome::Refused : SlotOutcome::NothingToOpen;
    const Result<SlotOutcome> read = read_replay(opening, opened.id);
    // Set only after a full success; for a copied slot it names the working file and not the
    // slot's own.
    if (read.ok() && *read == SlotOutcome::Opened) cell.blocks_path = file;
    return read;
}

}  // namespace zelk::files::io
