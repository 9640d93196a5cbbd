/*
 * Sets the position, phase and state of a new turn: a forward turn from rest leaves the position
 * alone, while a backward one moves it at once.
 */
#include "menu_state/carousel_turn.hpp"

namespace zelk::menu {

void start_carousel_turn(CarouselStore& carousel, bool forward) {
    auto& phase = reinterpret_cast<std::uint32_t&>(carousel.record.further[scene::carousel_motion]);
    auto& index = reinterpret_cast<std::uint32_t&>(carousel.record.further[scene::carousel_position]);
    const std::uint32_t count = carousel.record.count;
    const bool turning_on = carousel.state != 0 && carousel.state != 2;
    if (forward) {
        if (turning_on && count > 1) index = index + 1 >= count ? 0 : index + 1;
        phase = 0;
        carousel.state = 1;
        return;
    }
    if (count <= 1 || turning_on) return;
    // With 5 entries, position 0 wraps to 4.
    index = index == 0 ? count - 1 : index - 1;
    phase = 0xFFFFFFFFu;
    carousel.state = 2;
}

}  // namespace zelk::menu
