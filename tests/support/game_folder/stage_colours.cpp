/*
 * Tells whether a pixel could belong to the demo stage's sky, road or grass, by asking whether one
 * of their painted colours, dimmed by some light, comes out close enough to it. The three named
 * tests only choose the colours and the least light, and shaded_like holds the one matching rule.
 */
#include "zelk/test/stage_colours.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelk::test {

bool shaded_like(const std::array<int, 3>& rgb, std::span<const std::uint32_t> colours, double least_shade,
                 int slack) {
    // The shade is the least-squares fit of the pixel to the colour: (50, 100, 25) against (100,
    // 200, 50) gives 26250 / 52500 = 0.5. The clamp refuses a pixel brighter than the paint.
    const auto near = [&](const std::array<double, 3>& c) {
        const double cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        const double shade = std::clamp((rgb[0] * c[0] + rgb[1] * c[1] + rgb[2] * c[2]) / cc, least_shade, 1.0);
        for (std::size_t k = 0; k < 3; ++k)
            if (std::abs(rgb[k] - shade * c[k]) > slack) return false;
        return true;
    };
    const auto channels = [](std::uint32_t colour) {
        return std::array<double, 3>{double(colour >> 16 & 0xFF), double(colour >> 8 & 0xFF), double(colour & 0xFF)};
    };
    // Starting j at i tries a colour alone, with one step, and a pair of colours in nine mixes
    // from one to the other.
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i; j < colours.size(); ++j) {
            const auto a = channels(colours[i]), b = channels(colours[j]);
            for (int eighths = 0; eighths <= (i == j ? 0 : 8); ++eighths) {
                const double t = eighths / 8.0;
                if (near({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])})) return true;
            }
        }
    return false;
}

bool sky_pixel(const std::array<int, 3>& rgb) {
    static constexpr auto colours = [] {
        std::array<std::uint32_t, demo::sky_bands.size() + demo::cloud_colours.size()> all{};
        std::ranges::copy(demo::sky_bands, all.begin());
        std::ranges::copy(demo::cloud_colours, all.begin() + demo::sky_bands.size());
        return all;
    }();
    return shaded_like(rgb, colours, 0.9);
}
bool road_pixel(const std::array<int, 3>& rgb) { return shaded_like(rgb, demo::gravel_colours, least_light); }
bool grass_pixel(const std::array<int, 3>& rgb) {
    return shaded_like(rgb, demo::grass_colours, least_light) || shaded_like(rgb, demo::hill_colours, least_light);
}

}  // namespace zelk::test
