// The stage tables of the current choice: the stage record a stage choice stands on, found by the
// choice's flag (0 the event's stage choice, 1 the arcade's level and stage, any other the
// event's section and its record), with the refusals the choice screens undo a step by; and the
// record's map overlay, the picture its `event_slot` names through the menus' map overlay
// sources, shown full-screen with the menus' backdrop sprite over it.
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

inline constexpr std::string_view map_overlay_chain = "a map overlay";

// The choice's record and its map overlay. Refusals: the record's, a slot past the overlay sources
// (the chain's report), the text key's; a picture the loaders did not draw is a fault with code
// `picture_not_drawn` and an empty text.
Status stage_tables_for_choice(Owners& owners);

}  // namespace zelk::menu
