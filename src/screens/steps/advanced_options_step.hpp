// The advanced options screen's step: every frame, the page's items for the rows of the page
// shown and the rows' values from the page's edited copy of the settings.
#pragma once

#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::steps {

Status set_advanced_option_items(Owners& owners);  // 19
// The same onto a drawing context of the caller's.
Status set_advanced_option_items_on(Owners& owners, DrawContext& context);

}  // namespace zelk::screens::steps
