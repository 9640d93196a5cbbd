/*
 * Turns one latched menu key into a step of the box's value or the closing of the box, once the
 * player number has passed its check.
 */
#include "screens/service_area/locked_box_keys.hpp"

#include "input/store.hpp"
#include "owners/access.hpp"

namespace zelk::screens {

Status locked_box_keys(Owners& owners, const BoxSteps& steps) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (player > 3) return Error::bad_input("no current player object: the original reads through null");
    const std::uint8_t key = input::take_last_key(owners.input.get());
    if (key == 0) return ok();
    owners.screens->champ_store.write()->key_time = owners.system->screen_clock.frame_clock;
    // steps[0] must be the downward step and steps[1] the upward one, or the two keys would swap.
    if (key == box_key_down) return menu::step_value(owners, steps[0]);
    if (key == box_key_up) return menu::step_value(owners, steps[1]);
    if (key == box_key_close) owners.screens->state_store.write()->box_locked = 0;
    return ok();
}

}  // namespace zelk::screens
