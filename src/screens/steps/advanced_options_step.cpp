/*
 * Refreshes the advanced options page in two steps: it sets the menu items for the page shown,
 * then draws their values from freshly parsed settings. One page flag is read once and used for
 * both, so items and values match.
 */
#include "screens/steps/advanced_options_step.hpp"

#include "menu/actions/advanced_page.hpp"
#include "menu_state/process_values.hpp"
#include "screens/advanced_page/advanced_items.hpp"
#include "screens/stages/step_helpers.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "zelk/platform/render/backend.hpp"

namespace zelk::screens::steps {

Status set_advanced_option_items_on(Owners& owners, DrawContext& context) {
    namespace ap = advanced_page;
    const settings::Values values = menu::parse_settings_text();
    const bool second_page = menu::advanced_page().load() != 0;
    ZELK_TRY(ap::set_advanced_items(*owners.screens, second_page));
    ap::RendererRow renderer;
    renderer.edited = static_cast<std::uint32_t>(values.renderer);
    // The running renderer is coded 1 for GL, 0 for GPU and 2 for neither.
    renderer.running = render::backend::is_gl() ? 1 : render::backend::is_gpu() ? 0 : 2;
    renderer.applied = renderer_in_settings([] { (void)menu::parse_settings_text(); });
    return ap::draw_values(context, ap::value_texts(owners.language.get(), values, renderer, second_page));
}

// The drawing is a local that lives until the step returns, so its context is valid throughout the
// call.
Status set_advanced_option_items(Owners& owners) {
    OwnedDrawing drawing(owners);
    return set_advanced_option_items_on(owners, drawing.context);
}

}  // namespace zelk::screens::steps
