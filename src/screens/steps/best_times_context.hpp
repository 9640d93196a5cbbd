// The drawing context of the best-times and best-scores steps over the owners: the language's
// texts, the gfx owner's screen as the sink, the menus' shared text buffer and glyph table.
#pragma once

#include <functional>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

Status with_best_times_context(Owners& owners, const std::function<Status(DrawContext&)>& draw);

}  // namespace zelk::screens
