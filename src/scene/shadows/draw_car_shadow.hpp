// One car's shadow in a view from its corners to the course: the outline built along the light,
// written as the view's scratch scene points and vertex entries, then laid on every course record
// near the car.
#pragma once

#include <cstdint>

#include "scene/shadows/car_shadow.hpp"
#include "scene/shadows/shadow_on_course.hpp"

namespace zelk::car_shadow {

// What the shadow is laid with besides the car: the laying's view (its hull count and car place
// are set here), the number of course records and the scene block's shadow darkness.
struct ShadowDraw {
    ShadowLay& lay;
    std::uint32_t record_count = 0;
    std::uint32_t darkness = 0;
};

// Fewer than three corners, or an outline of fewer than three points, draw nothing.
Status draw_car_shadow(ShadowDraw& draw, const ShadowCar& car, const ShadowLight& light);

}  // namespace zelk::car_shadow
