// A time trial stage's records: the chosen stage's record and its block of ten best times, the
// stage's time-trial holder taken by a faster figure, the best-time check of a player's time, the
// "new" marks cleared, a new best-time row written over the block's last row and the rows
// ordered. Every operation makes its checks before it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_data/cheats_store.hpp"
#include "menu/flow/flow_context.hpp"
#include "saves/stage_best_times.hpp"

namespace zelk::menu::event_flow {

inline constexpr std::string_view stage_kind_past_four = "a stage kind past the event stage tables' four";
inline constexpr std::string_view record_past_end = "a record index past its table's end";
inline constexpr std::string_view end_mark_as_record = "a table's end mark read as a record";
inline constexpr std::string_view stage_past_best_times = "a stage past its best times table";

// The record the event store's `stage_group`, `stage` and `entry` choose; an index equal to its
// table's count passes here.
Result<records::StageTableRef> current_stage_record(Owners& owners);

// The chosen stage's best-times table (stage group 1's or the others') and its block.
struct StageBestTimes {
    std::size_t table = 0;
    std::uint32_t block = 0;
};
Result<StageBestTimes> current_best_times(Owners& owners);

// The 32-byte name of a player's name slot, as the record holders take it.
records::NameOfSlot slot_name_of(Owners& owners);

// Flow steps 69, 70 and 71 for the current player.
Status update_time_trial_holder(flow::FlowContext& flow);
Status check_best_time(flow::FlowContext& flow);
Status clear_best_time_marks(flow::FlowContext& flow);

// The best-time insertion's two halves: the new row over the block's last row, then the one
// upward pass (unsigned times; an equal time stays below) with the names store's last name as
// the swap name.
Status put_best_time_row(Owners& owners, const saves::best_time_row::NewRow& row);
Status order_best_times(Owners& owners);

// A best-time row of a recorded time: the time code as its head, the name slot as its name
// reference, nationality, car number, time, the cheat word after the total, and the name.
saves::best_time_row::NewRow best_time_row_of(const cheats_store::TimeRecord& record);

// Flow step 72: the current player's time into the chosen stage's best times, a new row made from
// the player's record (its sealed time code at the stage's place, its name slot, nationality, car
// number, time and name) and the cheat word, written over the last row and ordered.
Status insert_best_time(Owners& owners);

}  // namespace zelk::menu::event_flow
