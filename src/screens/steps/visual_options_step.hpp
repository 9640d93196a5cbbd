// The visual options screen's step: its value column for the page shown (the detail switches,
// the screen mode and the window mode, or the further graphics options), with the page's items
// set for it and item 2, the screen-mode card, always dimmed and passed over.
#pragma once

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::steps {

Status draw_visual_options(Owners& owners);  // 37
// The same onto a drawing context of the caller's.
Status draw_visual_options_on(Owners& owners, DrawContext& context);

}  // namespace zelk::screens::steps
