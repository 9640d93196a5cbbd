/*
 * Unpacks one replay block into the staging and puts its starting state on the race. stage_replay
 * splits the block into starting state, input tapes and, with a state area, the records of cars 4
 * to 7 and the state stream. stage_starting_state then loads the staged records into the place
 * slots, the blocks store and the car blocks, so it needs the staging filled first. frame_marks
 * lays the current block's camera entry over the start of the staged state; stage_replay rewrites
 * those bytes, so the marks have to come after it.
 */
#include "drive/replay_staging.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "drive/replay_state.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::race::replay_staging_store {
namespace {

namespace v2 = replay_v2;

constexpr std::size_t records_size = 4 * v2::staging_record_size;  // 6,672
// Offsets within the state area: four records, then 3,200 bytes of tape, the stream's length word
// at 9,872 and the stream itself at 9,876.
constexpr std::size_t side_tape_at = records_size, stream_length_at = records_size + 3200,
                      stream_at = stream_length_at + 4;

// The words are copied bytewise because an entry's place in the block need not be aligned for
// them.
TapeEntry staged_entry(const std::uint8_t* bytes) {
    TapeEntry entry;
    std::memcpy(&entry.keys, bytes, 4);
    std::memcpy(&entry.packed, bytes + 4, 4);
    return entry;
}

void clear_side_records(ReplaySide& side) {
    side.snapshots = {};
    side.tape = {};
}

}  // namespace

// Cars 0 to 3 come from first_four, which must hold four whole records, and cars 4 to 7 from the
// kept snapshots.
std::array<v2::CarStateWords, 8> car_state_words(std::span<const std::uint8_t> first_four,
                                                 const std::array<Image<side_snapshot_size>, 4>& kept) {
    std::array<v2::CarStateWords, 8> words{};
    for (std::size_t c = 0; c < 4; ++c) {
        words[c] = v2::car_state_words(
            std::span<const std::uint8_t, v2::staging_record_size>(first_four.data() + c * v2::staging_record_size,
                                                                   v2::staging_record_size));
        words[4 + c] = v2::car_state_words(kept[c].all());
    }
    return words;
}

void stage_replay(v2::ReplayCell& cell, ReplayStaging& staging) {
    const std::uint8_t* block = cell.block->data();
    std::memcpy(staging.starting_state.data(), block, v2::starting_state_size);
    for (std::size_t f = 0; f < tape_rows; ++f)
        for (std::size_t c = 0; c < 2; ++c) {
            // A row is 16 bytes, two cars of 8 each: row 3, car 1 starts 56 bytes into the tape.
            staging.tape_01[f][c] = staged_entry(block + v2::starting_state_size + f * 16 + c * 8);
            // Without the extension tape_23 is not written and keeps what it held.
            if (cell.extension != 0) staging.tape_23[f][c] = staged_entry(block + v2::frame_area_size + f * 16 + c * 8);
        }
    // Cleared before the early return, so a block without a state area does not keep the previous
    // block's records.
    cell.state_records.clear();
    if (cell.state_area == 0) return;

    // The extension's room is skipped whether or not the cell uses it, so the area's place is
    // fixed.
    const std::uint8_t* area = block + v2::frame_area_size + v2::extension_size;
    for (std::size_t c = 0; c < 4; ++c)
        std::memcpy(staging.side.snapshots[c].data(), area + c * v2::staging_record_size, v2::staging_record_size);
    for (std::size_t f = 0; f < tape_rows; ++f)
        for (std::size_t c = 0; c < 4; ++c) staging.side.tape[f][c] = staged_entry(area + side_tape_at + f * 32 + c * 8);
    std::uint32_t length = 0;
    std::memcpy(&length, area + stream_length_at, 4);
    const std::uint8_t flagged = v2::flagged_car_bits(cell.notes.cars);

    std::optional<v2::StreamDamage> damage;
    // The length comes from the replay, so it is checked before a span is built on it. A length of
    // 0, or no flagged car, means no stream to read and is not damage.
    if (length > v2::stream_room) {
        damage = v2::StreamDamage{length, static_cast<std::uint32_t>(v2::stream_room)};
    } else if (length != 0 && flagged != 0) {
        std::array<v2::CarStateWords, 8> start =
            car_state_words(std::span(block, records_size), staging.side.snapshots);
        // The stream is read against the starting words in their stream form, so all eight cars
        // are converted first.
        for (auto& words : start) words = v2::stream_form(words);
        v2::StreamRead read = v2::read_state_stream(flagged, start, std::span(area + stream_at, length));
        damage = read.damage;
        if (!damage) cell.state_records = std::move(read.records);
    }
    if (damage) {
        logfile::write_program_line(fmt::format("{}: {} past {}", damaged_tail, damage->found, damage->limit));
        // Damage costs only the records and tape of cars 4 to 7; state_records stays empty, and
        // the starting state and the first cars' tapes are kept. The caller gets no error, only
        // the log line.
        clear_side_records(staging.side);
    }
}

void stage_starting_state(Session& session, physics::RaceSlots& slots, const v2::ReplayCell& cell,
                          const ReplayStaging& staging, std::uint32_t cars) {
    namespace rs = drive::replay_state;
    const auto* state = reinterpret_cast<const std::uint8_t*>(staging.starting_state.data());
    const std::span<const std::uint8_t> kept(state, rs::kept_state_size);
    const std::span<const std::uint8_t> stored = kept.subspan(rs::places_at);
    // If every byte from places_at to the end of the kept state is 0, there is nothing stored, and
    // the slots and the race record keep their present values.
    if (std::any_of(stored.begin(), stored.end(), [](std::uint8_t b) { return b != 0; })) {
        for (std::size_t i = 0; i < slots.slots.size(); ++i)
            rs::read_store_record(kept, rs::places_at + rs::place_record_size * i, rs::StoreRecord::place,
                                  std::span(slots.slots[i].data(), rs::place_record_size));
        auto store = race::blocks_store::borrow_blocks_store_mut(session);
        rs::read_store_record(kept, rs::race_record_at, rs::StoreRecord::race,
                              std::span(store->data(), rs::race_record_size));
    }
    auto blocks = session::car_blocks_mut(session);
    const auto put = [&](std::size_t car, const std::uint8_t* record) {
        drive::replay_state::read_car(
            std::span<const std::uint8_t, v2::staging_record_size>(record, v2::staging_record_size),
            ImageRef<blocks::car_size>(blocks->data() + car * blocks::car_size));
    };
    // Car 1's first 8 bytes carry the block's camera entry: its block keeps its own there.
    std::array<std::uint8_t, v2::camera_entry_size> own{};
    // Saved before the loop, since loading car 0's record may write over these bytes, and put back
    // after it.
    std::memcpy(own.data(), blocks->data(), own.size());
    for (std::size_t c = 0; c < 4; ++c) put(c, state + c * v2::staging_record_size);
    std::memcpy(blocks->data(), own.data(), own.size());
    if (cell.state_area == 0) return;
    // Snapshot 0 belongs to car 4. With 6 cars, cars 4 and 5 are loaded; with 4 or fewer, none.
    for (std::size_t c = 4; c < std::min<std::uint32_t>(cars, 8); ++c) put(c, staging.side.snapshots[c - 4].data());
}

Status frame_marks(const v2::ReplayCell& cell, ReplayStaging& staging) {
    const std::size_t at = std::size_t{cell.current_block} * v2::camera_entry_size;
    // The whole entry must fit: with 8-byte entries, block 5 starts at 40 and needs a table of at
    // least 48 bytes. On refusal the staged state is left unchanged.
    if (at + v2::camera_entry_size > cell.cameras.table.size()) return Error::bad_input(std::string(dword_past_record));
    std::memcpy(staging.starting_state.data(), cell.cameras.table.data() + at, v2::camera_entry_size);
    return ok();
}

}  // namespace zelk::race::replay_staging_store
