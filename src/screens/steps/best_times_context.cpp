/*
 * Checks that the needed owners exist, then lends a page function a drawing context for one call.
 */
#include "screens/steps/best_times_context.hpp"
#include "screens/steps/owned_drawing.hpp"

#include "fatal/refuse.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"

namespace zelk::screens {

Status with_best_times_context(Owners& owners, const std::function<Status(DrawContext&)>& draw) {
    if (!owners.screens || !owners.picture || !owners.language || !owners.saves)
        fatal::refuse("screens::best_times", "a page drawn before its owners are built");
    // The context belongs to this local, so the callback must not keep a reference to it.
    OwnedDrawing drawing(owners);
    return draw(drawing.context);
}

}  // namespace zelk::screens
