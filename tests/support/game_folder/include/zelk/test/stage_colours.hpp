// The demo stage's colours as a race's frame shows them (demo/stage_pictures.hpp): whether a pixel
// is the sky's, the road's or the grass's. Each kind's colours span a box (their least and most of
// each channel); a pixel within a few steps of the box is of the kind, the filtered texels between
// two of its colours among them. The boxes lie apart: the sky's blues and light greys, the road's
// browns, the grass's greens.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "zelk/demo/stage_pictures.hpp"

namespace zelk::test {

inline bool within_colours(const std::array<int, 3>& rgb, std::span<const std::uint32_t> colours, int slack = 6) {
    for (std::size_t c = 0; c < 3; ++c) {
        int least = 255, most = 0;
        for (const std::uint32_t colour : colours) {
            const int v = static_cast<int>(colour >> (16 - 8 * c) & 0xFF);
            least = std::min(least, v), most = std::max(most, v);
        }
        if (rgb[c] < least - slack || rgb[c] > most + slack) return false;
    }
    return true;
}

// The sky's blues and its clouds together (a cloud's edge blends into the blue behind it).
inline bool sky_pixel(const std::array<int, 3>& rgb) {
    static constexpr auto colours = [] {
        std::array<std::uint32_t, demo::sky_bands.size() + demo::cloud_colours.size()> all{};
        std::ranges::copy(demo::sky_bands, all.begin());
        std::ranges::copy(demo::cloud_colours, all.begin() + demo::sky_bands.size());
        return all;
    }();
    return within_colours(rgb, colours);
}
inline bool road_pixel(const std::array<int, 3>& rgb) { return within_colours(rgb, demo::gravel_colours); }
inline bool grass_pixel(const std::array<int, 3>& rgb) {
    return within_colours(rgb, demo::grass_colours) || within_colours(rgb, demo::hill_colours);
}

}  // namespace zelk::test
