/*
 * Collects the page, the car's words or the highlighted row from the menu stores and passes them
 * to the matching drawing. The figures need the full drawing context, while the frames need only a
 * quad sink that lives for the one call.
 */
#include "screens/steps/car_page_steps.hpp"

#include "game_data/cars_store.hpp"
#include "owners/access.hpp"
#include "screens/car_figures/figure_pages.hpp"
#include "screens/menu_panels/menu_panels.hpp"
#include "screens/service_area/scene_quads.hpp"
#include "screens/steps/owned_drawing.hpp"

namespace zelk::screens {

Status draw_car_figures_step(Owners& owners) {
    const std::uint32_t page = system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_page; });
    // Pages count from 0, so 3 is the last one drawn.
    if (page > 3) return Error::bad_input(std::string(figures_page_past_four));
    const CarDescription words = ZELK_TRY(cars_store::carousel_description_words(owners));
    OwnedDrawing drawing(owners);
    return draw_figures_page(drawing.context, page, words, owners.language->unit_setting, owners.language->language_number);
}

Status draw_inspection_frame_step(Owners&) {
    service_area::SceneQuads quads;
    return draw_quads(inspection_frame_quads(), quads.draw());
}

Status draw_list_frame_step(Owners& owners) {
    const std::uint32_t highlighted = owners.screens->loop_store.read()->current_value;
    // Read again on every call, so the row's light follows the blink: a value of 2 leaves it dark,
    // 3 lights it.
    const bool allowed = (owners.screens->draw_work_store.read()->blink_fast & 1) != 0;
    service_area::SceneQuads quads;
    return draw_quads(list_frame_quads(highlighted, allowed), quads.draw());
}

}  // namespace zelk::screens
