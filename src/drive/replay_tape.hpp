// The drive step's share of the replay: each step's input taped per car, the starting state
// snapshot taken each whole second while recording, and the check of a play-back against it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "drive/race_records.hpp"

namespace zelk::drive {

// The packed tape word of an input record: B << 22 | C << 13 | A << 4.
std::uint32_t pack_tape_word(const InputRecord& input);
// The input record as the tape gives it back (keys as stored; A bits 4-12, C 13-21, B 22-31).
void unpack_tape_entry(const TapeEntry& entry, InputRecord& input);

// Writes car c's tape entry at the recording hundredth and replaces the input record with what
// the tape holds. Cars not taped by the replay's width are left as they are.
Status write_tape_entry(RaceContext& context, std::uint32_t car);
// The current car's controls in play-back: car c's entry of the staged tape at the step clock
// copy's hundredth into the input record (cars 0-1 always, 2-3 when the replay carries the
// extension, 4-7 when it carries the state area; other cars are left alone); "a tape entry past
// the frame's tenths" past row 99.
Status controls_from_tape(RaceContext& context, std::uint32_t car);

// While recording or playing, when car 0's step counter is 1 or a multiple of 1,000, one line in
// zelk.log: "replay check: " the mode, ", clock " the counter and ":", then for each of the first
// min(cars, 4) cars " car " its number, its FNV-1a hash over its staging record, " speed " and its
// speed word, " gear " and its gear word, " steering " and its steering input, " facing " and the
// x and z of the way it faces (its forward axis, as two f32 words), and ";". A recording and its
// play-back log the same.
void replay_check_log(RaceContext& context);
// The 32-bit FNV-1a hash over a staging record's 417 words, each word's bytes lowest first.
std::uint32_t staging_record_hash(std::span<const std::uint8_t> record);

// The race's snapshot: four car records of 1,668 bytes, the eight place records, the race
// record and 1,600 bytes not compared (10,256 bytes).
inline constexpr std::size_t snapshot_size = 10256;
inline constexpr std::size_t car_record_words = 417;
inline constexpr std::size_t race_slot_words = 240;
inline constexpr std::size_t global_block_words = 256;
using Snapshot = std::vector<std::uint8_t>;
// The race's starting state from the live cars 0 to 3 (their replay car records), the race's
// eight slots (the place records) and the blocks store's first 1,024 bytes, its pointer places
// (the race record).
Snapshot take_snapshot(Session& session, const physics::RaceSlots& slots);
// The snapshot's compared words in the starting state's order (cars, race slots, race record).
std::vector<std::uint32_t> snapshot_words(const Snapshot& snapshot);

// The word of a car record that holds the car's step clock.
inline constexpr std::size_t record_step_clock_word = 8 / 4;

// The program's replay check counters (never reset in a run).
struct ReplayCheckCounters {
    std::atomic<std::uint32_t> compared{0};
    std::atomic<std::uint32_t> same{0};
    std::atomic<std::uint32_t> skipped{0};
    std::atomic<std::uint32_t> lines{0};
};
ReplayCheckCounters& replay_check_counters();
inline constexpr std::uint32_t mismatch_line_room = 40;

// Compares a live snapshot's words with the recorded starting state, writing a line to zelk.log
// for each differing word while the run has written fewer than 40. Gives this second's
// mismatches; "a dword past the replay's starting state" when the regions outrun the state.
// Of a car of `fed_cars` (bit c for car c: a network car, whose moving state the play-back is
// given step by step) only what the replay keeps of it step by step is compared: the words a
// network race's messages write that the replay does not keep (the car-frame up speed, the
// wheels' speeds, the squeezes) and the wear, temperatures and damage that follow from them move
// on in its recording as the link sets them and in its play-back as the physics alone does.
Result<std::uint32_t> compare_starting_state(std::span<const std::uint32_t> live,
                                             std::span<const std::uint32_t> recorded, std::int32_t clock,
                                             ReplayCheckCounters& counters, std::uint8_t fed_cars = 0);
// The cars (bits 0-3) of a play-back whose moving state the eight-car step gives them step by
// step: those of the replay's car list taking part, when the replay carries the state area.
std::uint8_t fed_cars(RaceContext& context);
// At a play-back's end, one line in zelk.log with the check's counters: "replay check: the
// play-back ended at clock {}: {} frames compared, {} the same as recorded, {} skipped (not
// reached by our steps)".
void log_replay_check_end(RaceContext& context, const ReplayCheckCounters& counters);

// The check of a whole second of play-back: skipped when car 0's step clock is not the one
// recorded; otherwise compared, counted and summed up now and then in zelk.log.
Status check_replay_second(RaceContext& context, ReplayCheckCounters& counters);

}  // namespace zelk::drive
