// Play-back staging: a block just read into the replay cell turned into the race's play-back
// areas (the starting state and the tapes of the staging record, cars 5 to 8's records and tape,
// the block's decoded state records), the starting state put into the car blocks at the block's
// first step, and the block's camera entry written back into its frame area.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "physics/race_slot.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/replay_staging.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::replay_staging_store {

inline constexpr std::string_view damaged_tail = "replay: a block's tail is damaged and is not played";
inline constexpr std::string_view dword_past_record = "a dword past the fields of its record";

// The eight cars' state words: cars 1-4 from their staging records, cars 5-8 from the kept ones.
std::array<replay_v2::CarStateWords, 8> car_state_words(std::span<const std::uint8_t> first_four,
                                                        const std::array<Image<side_snapshot_size>, 4>& kept);

// Stages the block read last: its frame area (and extension) into the staging record; with the
// state area, cars 5-8's records and tape and the decoded state records. A damaged state stream
// is logged once ("replay: a block's tail is damaged and is not played" and its two counts), and
// the block plays with no state records and cars 5-8 cleared.
void stage_replay(replay_v2::ReplayCell& cell, ReplayStaging& staging);

// Writes cars 1-4's staging records into car blocks 0-3, the eight place records into the race's
// slots and the race record into the blocks store's pointer places, and, with the state area,
// the kept records of the race's cars past the fourth into theirs. A replay recorded while the
// place and race records were kept as zeros leaves both as the race has them.
void stage_starting_state(Session& session, physics::RaceSlots& slots, const replay_v2::ReplayCell& cell,
                          const ReplayStaging& staging, std::uint32_t cars);

// Writes the current block's camera entry (the viewer may have edited it) into the first 8 bytes
// of the staged frame area; a block past the camera table is refused.
Status frame_marks(const replay_v2::ReplayCell& cell, ReplayStaging& staging);

}  // namespace zelk::race::replay_staging_store
