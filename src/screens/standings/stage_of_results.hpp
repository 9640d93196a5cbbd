// What the players' results pages take of the event's stage and players: the stage's table
// located from the event's stage group, stage and record index (the record index checked against
// its table), the table's title, the stage line under it, and a player's name by its slot.
#pragma once

#include <cstdint>
#include <string>

#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

struct StageOfResults {
    records::StageTableRef ref;
    std::uint32_t title = 0;  // the `name_string` of the table's first record
};
Result<StageOfResults> stage_of_results(Owners& owners);
// The stage line with label 1154, within the line buffer ("a stage line past the line buffer").
Result<std::string> stage_line_of_results(Owners& owners, DrawContext& context, const StageOfResults& stage);
// The name of a name slot (1..4) up to its NUL; the names store's refusals pass on.
Result<std::string> slot_name_text(Owners& owners, std::uint32_t slot);

}  // namespace zelk::screens
