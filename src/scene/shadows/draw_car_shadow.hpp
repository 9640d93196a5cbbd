// One car's shadow in a view from its corners to the course: the outline built along the light,
// written as the view's scratch scene points and vertex entries, then laid on every course record
// near the car.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/memory/blocks.hpp"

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

// The car's shadow as its car block gives it: the position's x and z (bytes 216 and 224), the
// corners' x, y and z (64 floats each at bytes 2,100, 2,356 and 2,612; the car's collision points),
// with the shadow list's corner count and the car's matrix.
ShadowCar shadow_car_of(std::span<const std::uint8_t, blocks::car_size> block, std::uint32_t corner_count,
                        const x87::Matrix4& matrix);

// Fewer than three corners, or an outline of fewer than three points, draw nothing.
Status draw_car_shadow(ShadowDraw& draw, const ShadowCar& car, const ShadowLight& light);

}  // namespace zelk::car_shadow
