#include "zelk/demo/stage_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "painter.hpp"

namespace zelk::demo {
namespace {

using painting::Colour;
using painting::Picture;
using painting::colour_of;
using painting::noise;

constexpr int side = stage_texture_side;

template <std::size_t N>
Colour pick(const std::array<std::uint32_t, N>& colours, std::uint32_t hash) {
    return colour_of(colours[hash % N]);
}

// The road across its rows: grass verges at both edges, a loose edge of darker gravel with tufts
// of grass, two wheel tracks of packed darker gravel, loose light gravel on the crown between
// them. Each texel's shade is drawn from its band's colours by the noise.
Colour road_texel(int x, int y) {
    const std::uint32_t h = noise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 183);
    const int across = std::min(y, side - 1 - y);  // from the nearer edge
    // The verge's edge wanders a little along the road.
    const int verge = 14 + static_cast<int>(noise(static_cast<std::uint32_t>(x / 8), y < side / 2 ? 1u : 2u, 7) % 6);
    if (across < verge) return pick(grass_colours, h);
    if (across < verge + 12) return h % 5 == 0 ? pick(grass_colours, h >> 8) : colour_of(gravel_colours[3 + (h >> 8) % 3]);
    const bool track = (across >= 64 && across < 96);
    if (track) return colour_of(gravel_colours[(h >> 4) % 4 == 0 ? 3 : (h >> 4) % 4 == 1 ? 5 : 0]);
    return pick(gravel_colours, h >> 3);
}

}  // namespace

Bytes road_picture() {
    Picture p(side, side, colour_of(gravel_colours[0]));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) p.set(x, y, road_texel(x, y));
    return p.file();
}

Bytes sky_picture() {
    // The picture's last row is the top of the sky box's walls: the sky's rows count up from the
    // horizon at the middle row, the ground's down from it.
    constexpr int horizon = side / 2, band_rows = horizon / static_cast<int>(sky_bands.size());
    Picture p(side, side, colour_of(sky_bands.back()));
    for (int y = horizon; y < side; ++y) {
        const int up = y - horizon;  // rows over the horizon
        const Colour band = colour_of(sky_bands[sky_bands.size() - 1 - static_cast<std::size_t>(up / band_rows)]);
        for (int x = 0; x < side; ++x) p.set(x, y, band);
    }
    // Clouds: a few long puffs, each a row of overlapping discs, high in the sky; they wrap from
    // the picture's right edge to its left, as the walls meet.
    struct Cloud {
        double x, y, length, height;
    };
    constexpr Cloud clouds[] = {{30, 226, 60, 9}, {120, 208, 80, 11}, {200, 238, 50, 7}, {160, 186, 40, 6}};
    for (const Cloud& cloud : clouds)
        for (int wrap = -side; wrap <= side; wrap += side)
            for (std::uint32_t k = 0; k < 6; ++k) {
                const double cx = cloud.x + wrap + cloud.length * (k + 0.5) / 6;
                const double r = cloud.height * (0.7 + 0.3 * std::sin(k * 1.7 + cloud.x));
                const double cy = cloud.y - r * 0.3;
                const int x0 = static_cast<int>(cx - r - 1), x1 = static_cast<int>(cx + r + 2);
                const int y0 = static_cast<int>(cy - r - 1), y1 = static_cast<int>(cy + r + 2);
                p.paint(x0, y0, x1, y1, colour_of(cloud_colours[1]), painting::disc(cx, cy + 1.5, r));
                p.paint(x0, y0, x1, y1, colour_of(cloud_colours[0]), painting::disc(cx, cy, r * 0.9));
            }
    // The ground below the horizon: a line of hills, then fields in bands of grass.
    for (int x = 0; x < side; ++x) {
        const double t = 2 * 3.14159265358979 * x / side;
        const int hill = static_cast<int>(std::lround(5 + 3 * std::sin(3 * t) + 2 * std::sin(7 * t + 1) + std::sin(13 * t)));
        for (int y = horizon - 1; y >= 0; --y) {
            const int down = horizon - 1 - y;
            const std::uint32_t h = noise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 110);
            Colour c = down < 2 ? colour_of(hill_colours[0]) : down < 4 + hill % 3 ? colour_of(hill_colours[h % 2])
                                                                    : pick(grass_colours, (h >> 2) % 2 + 2 * ((down / 12) % 2));
            p.set(x, y, c);
        }
        for (int up = 0; up < hill; ++up) p.set(x, horizon + up, colour_of(hill_colours[up * 2 < hill ? 0 : 1]));
    }
    return p.file();
}

Bytes shadow_picture() {
    Picture p(side, side, painting::key);
    p.paint(0, 0, side, side, colour_of(shadow_colour), painting::rounded_box(24, 24, side - 24, side - 24, 48));
    return p.file();
}

Bytes course_shadow_picture() {
    const Colour core = colour_of(course_shadow.core), rim = colour_of(course_shadow.rim);
    Picture p(side, side, rim);
    const double half = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;  // 1 at the circle
            if (r >= 1) continue;
            const double t = std::clamp((r - course_shadow.core_share) / (1 - course_shadow.core_share), 0.0, 1.0);
            p.set(x, y, painting::blend(core, rim, t * t * (3 - 2 * t)));
        }
    return p.file();
}

}  // namespace zelk::demo
