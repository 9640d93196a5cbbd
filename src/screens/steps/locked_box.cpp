/*
 * Sends an open locked box to the handler of its kind, and succeeds without doing anything when
 * the box is closed.
 */
#include "screens/steps/locked_box.hpp"

#include "menu/service/service_area.hpp"
#include "screens/service_area/locked_box_keys.hpp"

namespace zelk::screens::steps {

Status draw_locked_box(Owners& owners) {
    // Without the menus' stores no box is open.
    if (!owners.screens) return ok();
    std::uint8_t locked = 0;
    std::uint32_t kind = 0;
    {
        // Both fields come from a single read, so they belong together, and the scope ends that
        // read before a handler is called with the same owners.
        const auto state = owners.screens->state_store.read();
        locked = state->box_locked;
        kind = state->box_kind;
    }
    if ((locked & 1) == 0) return ok();
    switch (kind) {
    case 1: return menu::service::setup_value_step(owners, menu::service::gear_ratio_edit, false);
    case 2: return menu::service::setup_value_step(owners, menu::service::tyre_edit, false);
    case 3: return locked_box_keys(owners, steering_box);
    case 4: return locked_box_keys(owners, brakes_box);
    case 5: return menu::service::setup_value_step(owners, menu::service::ride_height_edit, false);
    case 6: return menu::service::setup_value_step(owners, menu::service::suspension_edit, false);
    // Reached only with the lock bit set, so an odd kind left behind by a closed box raises no
    // error; kind 0 in an open box does.
    default: return Error::fatal(incorrect_locked_box, std::string(incorrect_locked_box_text));
    }
}

}  // namespace zelk::screens::steps
