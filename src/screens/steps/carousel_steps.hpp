// The carousel's steps of the function lists: the carousel car's name as the caption (opcodes 7
// and 11), the turn of the carousel eased frame by frame (opcode 8), the picture sheet's left
// panel over the frame (opcode 9) and the four remembered pictures forgotten (opcode 74).
#pragma once

#include <cstdint>

#include "menu_state/stores.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

// One step of the carousel's turn at time `now` (milliseconds): at most 100 ms a frame, fast at
// first and easing into the next entry (or back to rest).
void step_carousel(menu::CarouselStore& carousel, std::uint32_t now);

// The side panel's rows on the screen: glyph 160 of the screen's picture sheet drawn at the
// corner with the clip's top and bottom edges at these rows, put back after.
inline constexpr std::int32_t side_panel_top = 203, side_panel_bottom = 454;
inline constexpr std::uint32_t side_panel_glyph = 160;

Status set_car_caption_step(Owners& owners);
Status step_carousel_step(Owners& owners);
// Draws the side panel while bit 0 of the flow store's panel byte (its byte 12) is set.
Status draw_side_panel_step(Owners& owners);
Status forget_carousel_pictures_step(Owners& owners);

}  // namespace zelk::screens
