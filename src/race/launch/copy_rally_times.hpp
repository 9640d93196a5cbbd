// The launch step that copies the current stage's ten best-time rows into the first ten start
// entries, so that the race's opponents run against the stage's best times, and logs each row.
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::race::rally {

// The stage record a stage list entry and a record index name: a rally's table takes indexes up
// to 7 and the overall table up to 66, the last of each being its end mark. A rally's table past
// the twelve ends the program.
struct StagePlace {
    records::StageTableRef table;
    std::uint32_t record = 0;
};
Result<StagePlace> stage_place(const records::StageListEntry& entry, std::uint32_t record);

// The step over the menus' event store (stage group, stage and record index; event kind 1 takes
// its rows from the first set of stage rows, every other kind from the counted records' set), the
// stage tables and the best-times store.
Status copy_rally_times(Owners& owners);

}  // namespace zelk::race::rally
