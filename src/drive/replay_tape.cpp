/*
 * Packs the controls a car is driven with into tape entries and back, and measures how closely a
 * play-back follows its recording. Recording writes the entry at the recording's row and then
 * drives from the packed values; playing reads the row the step clock names. The check rebuilds a
 * starting state from the live session, compares it word by word with the staged one and logs
 * differences and running counts. The tapes and the recorded state both sit in the session's
 * replay staging, reached under its lock.
 */
#include "drive/replay_tape.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "drive/replay_state.hpp"
#include "drive/replay_step.hpp"
#include "zelk/core/race/replay_v2/state_stream.hpp"
#include "physics/layout.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::drive {
namespace {

constexpr std::size_t race_slot_at = 4 * side_snapshot_size;  // 6,672: the eight place records
constexpr std::size_t global_block_at = race_slot_at + race_slot_words * 4;  // 7,632: the race record
static_assert(global_block_at + global_block_words * 4 + 1600 == snapshot_size);
// The compared words are the four car records, the place records and the race record; the 1,600
// bytes that end the snapshot are left out.
static_assert(4 * car_record_words + race_slot_words + global_block_words == starting_state_words);

// Car record words never compared: they change with the play-back itself. Words 158 and 159 are
// the wrong-way and off-line warnings' next cue times (block bytes 496 and 500): a recording moves
// them on as it gives a warning, a play-back gives none and holds them where they were, so a
// play-back of a car kept off the line for three seconds would differ there alone. Word 404
// (block byte 1616) holds the id of the name plate last drawn over the car, which the frame's
// drawing writes: a play-back draws its frames at other steps than its recording did.
constexpr std::size_t uncompared_words[] = {0, 1, 39, 136, 143, 158, 159, 404};

// A run of consecutive words in the starting state. The index is the car's number, or for the
// other records 0 for the places and 1 for the race record.
struct Region {
    bool car;
    std::uint32_t index;
    std::size_t words;
};
// The order must be the snapshot's own: the comparison walks both states with one running index
// and takes no offsets from here.
constexpr Region regions[] = {
    {true, 0, car_record_words}, {true, 1, car_record_words},   {true, 2, car_record_words},
    {true, 3, car_record_words}, {false, 0, race_slot_words}, {false, 1, global_block_words},
};

std::string region_name(const Region& region) {
    if (region.car) return fmt::format("car {}", region.index);
    return region.index == 0 ? "race slot" : "race record";
}

// Whether the record word is one the state stream keeps of a car step by step.
bool kept_step_by_step(std::size_t word) {
    // The table holds byte offsets, so the word is scaled first: word 158 is looked up as 632.
    const auto& kept = race::replay_v2::state_word_offsets;
    return std::find(kept.begin(), kept.end(), word * 4) != kept.end();
}

bool compared(const Region& region, std::size_t word, std::uint8_t fed_cars) {
    if (!region.car) return true;
    // A car fed its state step by step is judged on the fed words alone, and the skip list is not
    // consulted for it. With a mask of 0x05, cars 0 and 2 are judged this way and cars 1 and 3 on
    // everything but the skipped words.
    if ((fed_cars >> region.index & 1) != 0) return kept_step_by_step(word);
    for (std::size_t skip : uncompared_words)
        if (word == skip) return false;
    return true;
}

}  // namespace

// The fields are a in bits 4 to 12, c in bits 13 to 21 and b in the top ten. Nothing is masked, so
// bits of a or c above 511 run into the field over them. For a = 3, c = 2, b = -1 the word is
// 0xFFC04030.
std::uint32_t pack_tape_word(const InputRecord& input) {
    return static_cast<std::uint32_t>(input.b) << 22 | static_cast<std::uint32_t>(input.c) << 13 |
           static_cast<std::uint32_t>(input.a) << 4;
}

void unpack_tape_entry(const TapeEntry& entry, InputRecord& input) {
    input.keys = entry.keys;
    input.a = static_cast<std::int32_t>((entry.packed >> 4) & 0x1FF);
    input.c = static_cast<std::int32_t>((entry.packed >> 13) & 0x1FF);
    // The signed shift brings back b's sign, giving -512 to 511: 0xFFC04030 yields -1. The other
    // two fields are masked and come back as 0 to 511.
    input.b = static_cast<std::int32_t>(entry.packed) >> 22;
}

Status write_tape_entry(RaceContext& context, std::uint32_t car) {
    InputRecord& input = context.input;
    const TapeEntry entry{input.keys, pack_tape_word(input)};
    {
        auto staging = context.session.replay_staging.lock();
        const std::uint32_t row = staging->recording.hundredth;
        if (car >= 4 && car <= 7 && context.race.eight_car_flag != 0) {
            if (row >= tape_rows) return Error::bad_input("a tape entry past the frame's tenths");
            // Columns count from the first car of each tape, so car 5 is column 1 here and car 3
            // is column 1 of the second pair's tape.
            staging->side.tape[row][car - 4] = entry;
        } else if (car < 2u * (context.race.four_car_flag != 0 ? 1u : 0u) + 2u) {
            if (row > 99) return Error::bad_input("a tape entry past the frame's tenths");
            if (car < 2) staging->tape_01[row][car] = entry;
            else staging->tape_23[row][car - 2] = entry;
        } else {
            // A car with no tape in this race returns before the rewrite below, so its controls
            // stay unrounded.
            return ok();
        }
    }
    // What is taped is what drives: the record is replaced by the tape's view of it.
    input.a &= 0x1FF;
    // Taken from the packed word rather than masked in place, because high bits of a may have been
    // merged into it; play-back will read the same merged value.
    input.c = static_cast<std::int32_t>((entry.packed >> 13) & 0x1FF);
    input.b = static_cast<std::int32_t>(entry.packed) >> 22;
    return ok();
}

Status controls_from_tape(RaceContext& context, std::uint32_t car) {
    // With a replay cell, the block being played decides which tapes exist; without one, the
    // race's flags do.
    const bool extension = context.replay_cell != nullptr ? context.replay_cell->extension != 0
                                                          : context.race.four_car_flag != 0;
    const bool state_area = context.replay_cell != nullptr ? context.replay_cell->state_area != 0
                                                           : context.race.eight_car_flag != 0;
    auto staging = context.session.replay_staging.lock();
    const std::uint32_t row = staging->step_clock.hundredth;
    if (row >= tape_rows) return Error::bad_input("a tape entry past the frame's tenths");
    // A car that matches none of these branches has no tape, and the input record is left as it
    // came in.
    if (car >= 4 && car <= 7 && state_area) {
        unpack_tape_entry(staging->side.tape[row][car - 4], context.input);
    } else if (car < 2) {
        unpack_tape_entry(staging->tape_01[row][car], context.input);
    } else if (car < 4 && extension) {
        unpack_tape_entry(staging->tape_23[row][car - 2], context.input);
    }
    return ok();
}

// 32-bit FNV-1a: each byte is mixed in by xor before the multiply, so the order of bytes matters,
// and an empty record gives the starting value.
std::uint32_t staging_record_hash(std::span<const std::uint8_t> record) {
    std::uint32_t hash = 0x811C9DC5u;
    for (std::uint8_t byte : record) hash = (hash ^ byte) * 0x01000193u;
    return hash;
}

void replay_check_log(RaceContext& context) {
    const std::uint32_t mode = context.session.replay_mode.read()->u32(sections::replay_mode::mode);
    if (mode != 1 && mode != 2) return;
    auto cars = race::blocks_store::car_blocks_ref(context.session);
    const std::int32_t clock = cars->i32(car::step_clock);
    // Lines come at clock 1 and at multiples of 1000, read from the first car's block, so a
    // recording and its play-back log at the same clocks and can be set side by side.
    if (clock != 1 && clock % 1000 != 0) return;
    std::string line = fmt::format("replay check: {}, clock {}:", mode == 1 ? "recording" : "playing", clock);
    const std::uint32_t shown = std::min<std::uint32_t>(race::owner_shared::car_count(context.session), 4);
    for (std::uint32_t c = 0; c < shown; ++c) {
        const ImageCRef<blocks::car_size> block(cars->data() + c * blocks::car_size);
        // The hash covers the car record rather than the block, so block words that a record
        // writes as 0 cannot make two lines differ.
        const auto record = replay_state::car_record(block);
        // The way the car faces on the ground: its forward axis's x and z, as the computer
        // drivers take them from the orientation.
        const float facing_x = -block.f32(car::orientation + 8), facing_z = block.f32(car::orientation + 40);
        line += fmt::format(" car {} {:08x} speed {:08x} gear {} steering {} facing {:08x} {:08x};", c,
                            staging_record_hash(record.all()), block.u32(physics::car::abs_speed), block.i32(car::gear),
                            block.i32(car::steering_input), std::bit_cast<std::uint32_t>(facing_x),
                            std::bit_cast<std::uint32_t>(facing_z));
    }
    program_log::write_line(line);
}

Snapshot take_snapshot(Session& session, const physics::RaceSlots& slots) {
    std::vector<std::uint8_t> places;
    places.reserve(8 * replay_state::place_record_size);
    for (const physics::RaceSlot& slot : slots.slots) places.insert(places.end(), slot.data(), slot.data() + physics::race_slot::size);
    std::vector<std::uint8_t> race(replay_state::race_record_size);
    {
        // The race record is the first 1,024 bytes of the blocks store, copied in a scope of its
        // own so that this reference is gone before the car blocks are taken.
        auto store = race::blocks_store::blocks_store_ref(session);
        std::memcpy(race.data(), store->data(), race.size());
    }
    auto cars = race::blocks_store::car_blocks_ref(session);
    const auto car = [&](std::size_t c) { return ImageCRef<blocks::car_size>(cars->data() + c * blocks::car_size); };
    return replay_state::take_starting_state({car(0), car(1), car(2), car(3)}, places, race);
}

std::vector<std::uint32_t> snapshot_words(const Snapshot& snapshot) {
    std::vector<std::uint32_t> words(starting_state_words);
    std::memcpy(words.data(), snapshot.data(), words.size() * 4);
    return words;
}

ReplayCheckCounters& replay_check_counters() {
    static ReplayCheckCounters counters;
    return counters;
}

Result<std::uint32_t> compare_starting_state(std::span<const std::uint32_t> live,
                                             std::span<const std::uint32_t> recorded, std::int32_t clock,
                                             ReplayCheckCounters& counters, std::uint8_t fed_cars) {
    std::uint32_t mismatches = 0;
    std::size_t w = 0;
    for (const auto& region : regions) {
        for (std::size_t j = 0; j < region.words; ++j, ++w) {
            if (w >= starting_state_words || w >= live.size() || w >= recorded.size())
                return Error::bad_input("a dword past the replay's starting state");
            // Words are compared by their bits, not as numbers: 0.0 and -0.0 count as different,
            // and two identical NaNs as equal.
            if (!compared(region, j, fed_cars) || live[w] == recorded[w]) continue;
            ++mismatches;
            // The room for lines is shared by all calls using these counters. Once it is used up,
            // differences are still counted, so the returned number stays complete.
            if (counters.lines.load() >= mismatch_line_room) continue;
            counters.lines.fetch_add(1);
            program_log::write_line(fmt::format("replay check: clock {}: {} +{:#x}: ours {:08x} ({}), recorded {:08x} ({})",
                                                clock, region_name(region), 4 * j, live[w],
                                                std::bit_cast<float>(live[w]), recorded[w],
                                                std::bit_cast<float>(recorded[w])));
        }
    }
    return mismatches;
}

std::uint8_t fed_cars(RaceContext& context) {
    if (context.race.eight_car_flag == 0) return 0;
    PoisonGuard list_guard(context.race.car_list_lock);
    if (!context.race.car_list.has_value()) return 0;
    // Cars 4 to 7 have no record in the starting state, so their bits are dropped: 0x35 becomes
    // 0x05.
    return static_cast<std::uint8_t>(taking_part(*context.race.car_list) & 0x0F);
}

void log_replay_check_end(RaceContext& context, const ReplayCheckCounters& counters) {
    if (context.session.replay_mode.read()->u32(sections::replay_mode::mode) != 2) return;
    const std::int32_t clock = race::blocks_store::car_blocks_ref(context.session)->i32(car::step_clock);
    program_log::write_line(fmt::format(
        "replay check: the play-back ended at clock {}: {} frames compared, {} the same as recorded, {} skipped (not "
        "reached by our steps)",
        clock, counters.compared.load(), counters.same.load(), counters.skipped.load()));
}

Status check_replay_second(RaceContext& context, ReplayCheckCounters& counters) {
    const std::int32_t clock = race::blocks_store::car_blocks_ref(context.session)->i32(car::step_clock);
    std::vector<std::uint32_t> recorded;
    {
        // The recorded words are copied out so that the staging lock is released before the
        // snapshot takes the blocks store and the car blocks.
        auto staging = context.session.replay_staging.lock();
        recorded.assign(staging->starting_state.begin(), staging->starting_state.end());
    }
    // States from different steps would differ by the driving between them, so a second whose
    // recorded clock the race did not land on is counted as skipped, not as a mismatch.
    if (static_cast<std::uint32_t>(clock) != recorded[record_step_clock_word]) {
        counters.skipped.fetch_add(1);
        return ok();
    }
    const auto live = snapshot_words(take_snapshot(context.session, context.race.race_slots));
    const std::uint32_t mismatches =
        ZELK_TRY(compare_starting_state(live, recorded, clock, counters, fed_cars(context)));
    const std::uint32_t compared = counters.compared.fetch_add(1) + 1;
    if (mismatches == 0) counters.same.fetch_add(1);
    // Each twentieth comparison is summed up, and so is a differing one among the first nineteen:
    // the 7th is logged if it differs, the 27th is not, the 40th is either way.
    if (compared % 20 == 0 || (mismatches != 0 && compared < 20)) {
        program_log::write_line(fmt::format(
            "replay check: clock {}: {} frames compared, {} the same as recorded, {} skipped (not reached by our "
            "steps); this one {} dwords apart",
            clock, compared, counters.same.load(), counters.skipped.load(), mismatches));
    }
    return ok();
}

}  // namespace zelk::drive
