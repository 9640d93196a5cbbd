// The championship standings pages: ten places of the championship history from the first row
// shown (one class's places, or every place), each its place, name, the points of the six sections
// and the total, with the column headers and the six section pictures above them.
#pragma once

#include <string_view>

#include "screens/stages/section_heading.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {


// The places of the event store's selected class (opcode 84), or of every class (opcode 85, once
// the event's current section is found in the record table). A page draws the places the history
// holds from the first row shown and stops at the first it does not.
Status draw_class_championship_table(DrawContext& context, Owners& owners);
Status draw_championship_table(DrawContext& context, Owners& owners);

}  // namespace zelk::screens
