// The steps that draw the front end's 3D models: the highlighted item's own model on the review
// and option screens (opcode 71), the car carousel (opcode 72) and the car the car figures screen
// shows (opcode 73). Each first gives the kinds their texture slots (and, once the front end's
// load has placed textures on the card, maps the pictures' card places and loads the changed
// ones) and the view record the carousel's camera words (the fixed carousel camera when its
// switch is on, else the live plain slot's view), then draws through the carousel's picture with
// the menu's view (the menu view's reset leaves it square on at the origin) onto the screen's 3D
// drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view highlight_past_kinds = "a highlighted item of 0 or past the carousel's kinds";

// The highlighted item h (1 to 255; the kinds table has 256 entries) names kind h of the
// carousel's kinds, drawn with its own place for kinds from 601.
Status draw_kind_model_step(Owners& owners);
// The carousel's four entries in view around its middle entry (0 read as the count): the one
// before, the middle, the two after, each wrapped to 0 at the count.
std::array<std::uint32_t, 4> carousel_in_view(std::uint32_t count, std::uint32_t middle);
// In the modes that show cars (11 to 14) the four cars in view have their pictures loaded first.
Status draw_car_carousel_step(Owners& owners);
// Nothing is drawn while the event store's no-car word is set; in mode 11 the pictures of the four
// cars in view around the shown car are loaded first.
Status draw_shown_car_step(Owners& owners);

}  // namespace zelk::screens
