// The demo stage's colours as a race's frame shows them (demo/stage_pictures.hpp): whether a pixel
// is the sky's, the road's or the grass's. A pixel is of a kind when it lies within a few steps of
// one of the kind's colours, or of a mix of two of them in eighths (the texels filtered between,
// a shape's smooth edge), at some shade: the course's faces are lit (the demo's light darkens them by about a third), the
// sky is not. The kinds lie apart: the sky's blues and light greys, the road's browns, the grass's
// greens, whatever their shade.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "zelk/demo/stage_pictures.hpp"

namespace zelk::test {

// Whether a pixel lies within `slack` of one of the colours, or of a mix of two of them in
// eighths, at a shade from `least_shade` to 1.
bool shaded_like(const std::array<int, 3>& rgb, std::span<const std::uint32_t> colours, double least_shade,
                 int slack = 8);

// The sky's blues and its clouds together (a cloud's edge blends into the blue behind it), unlit.
bool sky_pixel(const std::array<int, 3>& rgb);
// The road's gravel and the grass, lit or not.
inline constexpr double least_light = 0.4;
bool road_pixel(const std::array<int, 3>& rgb);
bool grass_pixel(const std::array<int, 3>& rgb);

}  // namespace zelk::test
