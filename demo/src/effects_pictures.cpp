#include "zelk/demo/effects_pictures.hpp"

#include <algorithm>
#include <cmath>

#include "painter.hpp"

namespace zelk::demo {
namespace {

using painting::Colour;
using painting::Picture;
using painting::colour_of;

// A cell's shape: its alpha (0 to 1) at (x, y) in texels from the cell's top left. Every shape
// stays within 14 texels of (16, 15), so that it fades out before the cell's edge and before the
// last two texture rows, which the mask picture does not reach.
constexpr double middle_x = 16, middle_y = 15, reach = 14;

double fall_off(double d, double radius) {
    const double t = std::clamp(1 - d / radius, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A puff of lumps round the middle: the strongest lump at each texel, with a grain over it.
double puff(double x, double y, std::uint32_t seed, double peak, std::size_t lumps) {
    double a = fall_off(std::hypot(x - middle_x, y - middle_y), reach) * 0.8;
    for (std::size_t k = 0; k < lumps; ++k) {
        const std::uint32_t h = painting::noise(static_cast<std::uint32_t>(k), 0, seed);
        const double turn = (h & 0xFFF) / 4096.0 * 2 * 3.14159265358979, out = 3 + (h >> 12) % 5;
        const double r = 5 + (h >> 20) % 4;
        a = std::max(a, fall_off(std::hypot(x - middle_x - out * std::cos(turn), y - middle_y - out * std::sin(turn)), r));
    }
    a *= fall_off(std::hypot(x - middle_x, y - middle_y), reach + 0.5) > 0 ? 1 : 0;
    const double grain = 0.85 + 0.3 * (painting::noise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 1) % 256) / 255.0;
    return std::clamp(a * grain, 0.0, 1.0) * peak;
}

// A fine mist with a few drops in it.
double spray(double x, double y, std::uint32_t seed) {
    double a = fall_off(std::hypot(x - middle_x, y - middle_y), reach) * 0.5;
    for (std::uint32_t k = 0; k < 7; ++k) {
        const std::uint32_t h = painting::noise(k, 1, seed);
        const double dx = static_cast<double>(h % 19) - 9, dy = static_cast<double>((h >> 8) % 19) - 9;
        if (std::hypot(dx, dy) > reach - 3) continue;
        a = std::max(a, 0.95 * fall_off(std::hypot(x - middle_x - dx, y - middle_y - dy), 1.8));
    }
    return a;
}

// Sixteen stones, one in the middle of each 8-texel sub-cell, each a little out of round.
double stones(double x, double y, std::uint32_t seed) {
    const int sx = static_cast<int>(x) / ring_subcell_side, sy = static_cast<int>(y) / ring_subcell_side;
    const std::uint32_t h = painting::noise(static_cast<std::uint32_t>(sx), static_cast<std::uint32_t>(sy), seed);
    const double cx = sx * ring_subcell_side + 4 + (h % 3) * 0.4 - 0.4, cy = sy * ring_subcell_side + 4 + ((h >> 4) % 3) * 0.4 - 0.4;
    const double rx = 2.0 + (h >> 8) % 3 * 0.2, ry = 1.8 + (h >> 12) % 4 * 0.2;
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return std::clamp((1.25 - d) * 2, 0.0, 1.0);
}

double cell_alpha(const ParticleCell& cell, double x, double y) {
    const std::uint32_t seed = 700u + cell.cell;
    switch (cell.look) {
        case ParticleLook::dust: return puff(x, y, seed, 0.8, 5);
        case ParticleLook::spray: return spray(x, y, seed);
        case ParticleLook::snow: return puff(x, y, seed, 0.95, 4);
        case ParticleLook::smoke: return puff(x, y, seed, 0.55, 3);
        case ParticleLook::stones: return stones(x, y, seed);
    }
    return 0;
}

// Each particle cell's alpha at its texels of the marks texture, through `put(x, y, alpha)`.
template <typename Put>
void each_cell_texel(Put put) {
    for (const ParticleCell& cell : particle_cells) {
        const int u = (cell.cell % ring_grid) * ring_cell_side, v = (cell.cell / ring_grid) * ring_cell_side;
        for (int y = 0; y < ring_cell_side; ++y)
            for (int x = 0; x < ring_cell_side; ++x) {
                const double a = cell_alpha(cell, x + 0.5, y + 0.5);
                if (a > 0) put(u + x, v + y, a);
            }
    }
}

std::uint8_t level(double a) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
}

Colour grey(std::uint8_t g) {
    return {g, g, g};
}

// The cells' alpha over the whole texture, 256 x 256.
std::vector<std::uint8_t> alpha_plane() {
    std::vector<std::uint8_t> alpha(std::size_t{256} * 256, 0);
    each_cell_texel([&](int x, int y, double a) { alpha[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] = level(a); });
    return alpha;
}

// The dust's colour, a shade lighter or darker by the noise, where the alpha is not 0.
Colour dust_at(int x, int y) {
    const double shade = 0.9 + 0.2 * (painting::noise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 1818) % 256) / 255.0;
    Colour c = colour_of(dust_colour);
    for (auto& channel : c) channel = static_cast<std::uint8_t>(std::min(255.0, channel * shade));
    return c;
}

}  // namespace

Bytes ground_mask_picture() {
    Picture p(mask_width, mask_height, grey(0));
    const std::vector<std::uint8_t> alpha = alpha_plane();
    for (int y = 0; y < mask_height; ++y)
        for (int x = 0; x < mask_width; ++x)
            p.set(x, y, grey(alpha[static_cast<std::size_t>(y + mask_first_texture_row) * 256 + static_cast<std::size_t>(x)]));
    return p.file();
}

Bytes surface_data_picture() {
    Picture p(256, 256, colour_of(dust_colour));
    const std::vector<std::uint8_t> alpha = alpha_plane();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (alpha[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] != 0) p.set(x, y, dust_at(x, y));
    return p.file();
}

Bytes surface_mask_picture() {
    Picture p(256, 256, grey(255));
    const std::vector<std::uint8_t> alpha = alpha_plane();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            p.set(x, y, grey(static_cast<std::uint8_t>(255 - alpha[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)])));
    return p.file();
}

Bytes dust_plate_picture() {
    Picture p(256, 256, painting::key);
    const std::vector<std::uint8_t> alpha = alpha_plane();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (alpha[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] >= 64) p.set(x, y, dust_at(x, y));
    return p.file();
}

}  // namespace zelk::demo
