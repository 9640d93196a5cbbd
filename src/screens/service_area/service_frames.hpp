// The frames the service and inspection rounds show over the game loop's window: one frame of the
// service area screen (its boxes and texts), and a fade frame (the washed picture under one
// full-screen dark blue quad whose alpha is the state store's `fade_level`).
#pragma once

#include <cstdint>

#include "owners/owners.hpp"
#include "screens/service_area/service_boxes.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

// A frame whose step failed is reported by the frame itself; the round goes on.
Status draw_service_screen_frame(Owners& owners);
Status draw_fade_frame(Owners& owners);
// The fade frame's one quad: the whole screen in the service area's dark blue, as opaque as the
// fade level (past 255: opaque). A level of 0 leaves the washed picture as it was.
Status draw_fade_quad(const service_area::QuadDraw& quad, std::uint32_t fade_level);

}  // namespace zelk::screens
