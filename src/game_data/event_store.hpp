// The event store's readers of the championship table's sections: section n is the run of
// records after the table's n-th section end (tag 4), which is its header; section 0 starts at
// record 0.
#pragma once

#include <cstdint>

#include "menu_state/event_store.hpp"
#include "records/stage_list.hpp"
#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::event_store {

// The championship record `offset` places after section n's header (n = 0: record `offset`).
// Refusals: "a record past the record table" (the bytes end before the header), "no such section
// in the record table" (the table's end comes first), "a record index before its table", "a
// record index past its table's end" (67 or more).
Result<std::int32_t> find_section_record(const records::StagesStore& store, std::int32_t offset, std::uint32_t n);
// The same for the current section and its record, once the section is known to exist within
// 600 records ("a section past the record table").
Result<std::int32_t> current_section(const records::StagesStore& store, std::uint32_t section,
                                     std::int32_t section_record);
// The tag of the record after the current one, read through the chain of regions ("a record past
// the table" for a section or record + 1 of 64 or more, a header not found within 600 records or a
// read past the chain).
Result<std::int32_t> current_record(const records::StagesStore& store, std::uint32_t section,
                                    std::int32_t section_record);
// The championship record of the event's current stage: `section` and `section_record` below
// 64 ("a record past the table"), the section found within 600 records, then the record.
Result<records::StageTableRef> section_for_event(const records::StagesStore& store, std::uint32_t section,
                                                 std::uint32_t section_record);
// Whether section n exists among the championship table's records (section 0 always does).
bool record_for_menu(const records::StagesStore& store, std::uint32_t section);

// The event's current stage: the stage list entry of its group and stage (an end mark of the
// list is an entry of kind 2, no tables), that group, and its record index (`entry`). The
// list's other refusals pass through.
struct CurrentStage {
    records::StageListEntry entry;
    std::uint32_t group = 0, number = 0;
};
Result<CurrentStage> current_stage_entry(const EventStore& events);

}  // namespace zelk::event_store
