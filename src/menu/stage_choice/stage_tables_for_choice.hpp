// The stage tables of the current choice: the stage record a stage choice stands on, found by the
// choice's flag (0 the event's stage choice, 1 the arcade's level and stage, any other the
// event's section and its record), with the refusals the choice screens undo a step by.
//
// STAND-IN until the menus' text fields and map overlay sources land: the record's map overlay
// (the picture its `event_slot` names through the overlay sources, with the menus' glyph 160 over
// it) is not drawn.
#pragma once

#include <string_view>

#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::menu {

inline constexpr std::string_view no_choice_tables = "no stage tables for the choice: the original reads through null";

// The record of the choice. Refusals: the stage lists' and the section search's own, an event
// choice on a list's end mark (`no_choice_tables`), and a record index at or past its table's end.
Result<records::StageTableRef> choice_stage_record(Owners& owners);

Status stage_tables_for_choice(Owners& owners);

}  // namespace zelk::menu
