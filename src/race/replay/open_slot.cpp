#include "race/replay/open_slot.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/open/file_failure.hpp"
#include "files/open/file_times.hpp"
#include "files/paths/resolve_path.hpp"
#include "race/replay/replay_steps.hpp"
#include "zelk/core/files/paths.hpp"

namespace zelk::race::replay {
namespace {

namespace format = replay_format;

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

std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Reads until the span is full or the file ends; a host error gives none.
std::optional<std::size_t> read_fully(files::FileId id, std::span<std::uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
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
    ZELK_TRY(files::resolve_path(working));

    files::OpenOutcome from = files::open_for_game(source, files::open_read);
    if (from.refused) return from.error;
    if (!from.opened()) return std::optional(FileFailure{from.error.text, FileStep::OpeningToRead});
    files::OpenOutcome to = files::open_for_game(working, files::open_write);
    if (to.refused || !to.opened()) {
        (void)files::close_for_game(from.id);
        if (to.refused) return to.error;
        return std::optional(FileFailure{to.error.text, FileStep::OpeningToWrite});
    }

    std::optional<FileFailure> failure;
    for (;;) {
        auto read = files::read_for_game(from.id, buffer);
        if (!read.ok()) {
            failure = FileFailure{read.error().text, FileStep::Reading};
            break;
        }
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
        if (*written != *read) {
            failure = FileFailure{
                "only " + std::to_string(*written) + " of " + std::to_string(*read) + " bytes were written",
                FileStep::Writing};
            break;
        }
    }
    (void)files::close_for_game(from.id);
    (void)files::close_for_game(to.id);
    return failure;
}

SlotOutcome close_and(ReplayState& state, SlotOutcome outcome) {
    close_replay(state);
    return outcome;
}

// A move to a frame: its error is the caller's error, its refusal a refused replay.
Result<bool> moved(ReplayState& state, std::uint32_t position) {
    FrameMove move = ZELK_TRY(goto_replay_frame(state, position, 0));
    return !move.refused;
}

// Steps 6 on: the open file holds a replay with a sound header, notes and index.
Result<SlotOutcome> read_replay(ReplayState& state, files::FileId id) {
    auto header = read_fully(id, state.header);
    const std::uint32_t version = word_at(state.header, format::header_version_at);
    const std::string_view magic(reinterpret_cast<const char*>(state.header.data()), 4);
    if (header != format::header_size ||
        (magic != format::header_magic && magic != format::header_magic_zelk) ||
        (version != format::version_blocks && version != format::version_blocks_newer &&
         version != format::version_chunked)) {
        return close_and(state, SlotOutcome::Refused);
    }

    state.chunked = version == format::version_chunked;
    state.newer_format = version == format::version_chunked || version == format::version_blocks_newer;
    state.block_words[0] = state.block_words[1] = 0;
    {
        std::lock_guard guard(state.notes.lock);
        state.notes.notes.reset();
        state.notes.words.clear();
        state.notes.table.fill(0);
    }

    if (state.chunked) {
        const std::uint32_t wanted = word_at(state.header, format::header_notes_size_at);
        std::vector<std::uint8_t> notes(std::min(wanted, format::notes_limit));
        auto got = read_fully(id, notes);
        std::optional<replay_v2::NotesSource> record;
        if (wanted <= format::notes_limit && got == wanted) record = replay_v2::read_chunks(notes);
        if (!record) return close_and(state, SlotOutcome::Refused);
        std::lock_guard guard(state.notes.lock);
        state.notes.notes = std::move(*record);
    }
    const std::uint32_t allowed = state.chunked ? format::chunked_index_entries : format::block_index_entries;
    const std::uint32_t index_size = state.chunked ? format::chunked_index_size : format::block_index_size;

    const bool sought = files::seek_file(id, -static_cast<std::int32_t>(index_size), 2);
    state.index.head.fill(0);
    state.index.entries.fill(0);
    if (!sought) return close_and(state, SlotOutcome::Refused);
    IndexRead index = read_replay_index(state.index, id, index_size);
    const auto* head = reinterpret_cast<const char*>(state.index.head.data());
    if (!index.ok || index.count != index_size || std::string_view(head, 4) != format::index_magic) {
        return close_and(state, SlotOutcome::Refused);
    }

    const auto count = static_cast<std::int32_t>(state.index.head[2]);
    if (count <= 0) return close_and(state, SlotOutcome::Refused);
    const std::uint32_t entries = std::min(static_cast<std::uint32_t>(count), allowed);
    state.index.head[2] = entries;

    for (std::uint32_t k = 0; k < entries; ++k) {
        if (!ZELK_TRY(moved(state, k))) return close_and(state, SlotOutcome::Refused);
        state.positions[k] = state.playback_word;
    }
    state.playback_step = 0;
    state.playback_count = entries;
    state.playback_frame = 0;
    if (!ZELK_TRY(moved(state, 0))) return close_and(state, SlotOutcome::Refused);

    load_replay_settings(state,
                         std::span(state.header).subspan(format::header_settings_at, format::settings_size));
    ZELK_TRY(start_replay_playback(state));
    return SlotOutcome::Opened;
}

}  // namespace

Result<SlotPath> replay_slot_path(const ReplayState& state, std::uint32_t slot) {
    if (slot < 100)
        return SlotPath{ZELK_TRY(files::paths::slot_path("savedata\\replay\\replay00", slot)), slot, false};
    if (slot == named_slot) {
        if (!state.named_replay) return Error::bad_input("no replay file was named");
        return SlotPath{*state.named_replay, slot, false};
    }
    if (slot == working_slot) return SlotPath{working_replay_path(state), slot, true};
    if (slot >= first_auto_slot && slot <= last_auto_slot) {
        return SlotPath{files::paths::auto_file_name(false, slot - first_auto_slot), slot - first_auto_slot,
                        false};
    }
    return SlotPath{ZELK_TRY(files::paths::slot_path("files\\replay\\replay00", slot - 100)), slot - 100,
                    false};
}

Result<SlotOutcome> open_replay_slot(ReplayState& state, std::uint32_t slot) {
    SlotPath path = ZELK_TRY(replay_slot_path(state, slot));
    std::string file = with_replay_extension(slot, path.game_path);

    if (slot == working_slot && state.index.working_replay != 1)
        return close_and(state, SlotOutcome::NothingToOpen);

    const bool copied = path.kept < 100;
    if (copied) {
        files::OpenOutcome there = files::open_file(file, files::open_read);
        if (there.refused) return there.error;
        if (!there.opened()) return close_and(state, SlotOutcome::NothingToOpen);
        (void)files::close_file(there.id);

        const std::string working = working_replay_path(state);
        std::optional<FileFailure> failure = ZELK_TRY(copy_to_working(file, working));
        if (failure) {
            files::log_file_failure("copying the replay", file, *failure);
            return close_and(state, SlotOutcome::Refused);
        }
        file = working;
    }

    files::OpenOutcome opened = files::open_file(file, files::open_read);
    if (opened.refused) return opened.error;
    if (!opened.opened()) return close_and(state, copied ? SlotOutcome::Refused : SlotOutcome::NothingToOpen);
    state.open_replay = opened.id;
    state.pending_frame = 0;
    return read_replay(state, opened.id);
}

}  // namespace zelk::race::replay
