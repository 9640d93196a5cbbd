/*
 * Joins the service area, inspection and start screens' steps to their drawers, opening a drawing
 * here only for the steps whose drawer takes a context.
 */
#include "screens/steps/service_steps.hpp"

#include "game_data/cheats_store.hpp"
#include "owners/owners.hpp"
#include "screens/players/message_box.hpp"
#include "screens/service_area/scrutiny_panel.hpp"
#include "screens/service_area/service_boxes.hpp"
#include "screens/service_area/service_texts.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::screens {

Status draw_service_area_panels_step(Owners& owners) {
    return service_area_boxes(owners);
}

Status draw_service_area_step(Owners& owners) {
    return draw_service_area(owners);
}

Status draw_inspection_panel_step(Owners& owners) {
    OwnedDrawing drawing(owners);
    return draw_inspection_panel(drawing.context, inspection_panel(owners));
}

Status draw_start_message_box_step(Owners& owners) {
    // Tested before the drawing is opened, because the session is dereferenced below; without
    // either store the step fails and draws nothing.
    if (!owners.players || !owners.session) return Error::bad_input(std::string(start_box_without_stores));
    OwnedDrawing drawing(owners);
    const std::uint32_t item = owners.screens->loop_store.read()->current_value;
    const bool shown = start_box_shown(cheats_store::cheat_bits(owners),
                                       race::state_store::race_settings(*owners.session), item);
    BoxCanvas canvas = owner_canvas(owners.picture->gfx);
    // The box drawer is called in both cases and learns from the flag whether the box is shown, so
    // a false flag does not skip the call.
    return draw_message_box(drawing.context, canvas, shown);
}

}  // namespace zelk::screens
