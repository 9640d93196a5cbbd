// The demo pictures' painter: an 8-bit picture whose palette fills as colours are painted, with
// shapes laid over it by the share of each pixel they cover (sixteen samples a pixel), so that
// edges are smooth. Shares are taken in eighths, which keeps the palette within its 256 colours;
// when it is full a colour takes the nearest one it holds. Magenta is the textures' colour key
// (the pixel left out): a shape covers a key pixel only where it takes half of it or more, so
// that no edge is blended with the key's colour.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "zelk/demo/pcx_file.hpp"
#include "zelk/demo/text_ink.hpp"

namespace zelk::demo::painting {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour colour_of(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}
inline constexpr Colour key = colour_of(0xFF00FF);

inline Colour blend(const Colour& under, const Colour& over, double share) {
    Colour out{};
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(std::lround(under[c] + (over[c] - under[c]) * share));
    return out;
}

// A deterministic hash of a texel's place and a seed: the pictures' noise.
inline std::uint32_t noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    return h;
}

class Picture {
  public:
    Picture(std::uint16_t width, std::uint16_t height, const Colour& fill)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, index_of(fill)) {}

    std::uint16_t width() const { return width_; }
    std::uint16_t height() const { return height_; }
    Colour at(int x, int y) const { return palette_[pixels_[place(x, y)]]; }
    void set(int x, int y, const Colour& colour) {
        if (inside(x, y)) pixels_[place(x, y)] = index_of(colour);
    }
    // The colour laid over the pixel by the share (0 to 1) of it.
    void lay(int x, int y, const Colour& colour, double share) {
        if (!inside(x, y) || share <= 0) return;
        const Colour under = at(x, y);
        if (under == key) {
            if (share >= 0.5) set(x, y, colour);
            return;
        }
        set(x, y, blend(under, colour, std::round(std::min(share, 1.0) * 8) / 8));
    }
    // The colour over the pixels of columns x0 .. x1 - 1 and rows y0 .. y1 - 1 by the share of
    // each that `covers(x, y)` takes (x and y in pixels, a pixel's middle at + 0.5).
    template <typename Covers>
    void paint(int x0, int y0, int x1, int y1, const Colour& colour, Covers covers) {
        paint_each(x0, y0, x1, y1, [&colour](int, int) { return colour; }, covers);
    }
    // The same with each pixel's colour given by `colour_at(x, y)`.
    template <typename ColourAt, typename Covers>
    void paint_each(int x0, int y0, int x1, int y1, ColourAt colour_at, Covers covers) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                int in = 0;
                for (int s = 0; s < 16; ++s) in += covers(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4) ? 1 : 0;
                lay(x, y, colour_at(x, y), in / 16.0);
            }
    }
    // The text's ink in the colour, centred in the box of columns x0 .. x1 - 1, rows y0 .. y1 - 1.
    void text(int x0, int y0, int x1, int y1, std::string_view words, const Colour& colour,
              Typeface face = Typeface::sans_bold) {
        const TextInk ink = fitted_text(face, words, static_cast<std::uint32_t>(x1 - x0), static_cast<std::uint32_t>(y1 - y0));
        lay_ink(x0 + (x1 - x0 - static_cast<int>(ink.width)) / 2, y0 + (y1 - y0 - static_cast<int>(ink.height)) / 2, ink, colour);
    }
    // The same with a line of `outline` pixels round the ink (the ink fitted to the box less the
    // line): the ink widened by a disc of that radius in the outline's colour, the ink over it.
    void outlined_text(int x0, int y0, int x1, int y1, std::string_view words, const Colour& colour,
                       const Colour& outline_colour, int outline, Typeface face = Typeface::sans_bold) {
        const TextInk ink = fitted_text(face, words, static_cast<std::uint32_t>(x1 - x0 - 2 * outline),
                                        static_cast<std::uint32_t>(y1 - y0 - 2 * outline));
        TextInk wide{ink.width + 2 * static_cast<std::uint32_t>(outline), ink.height + 2 * static_cast<std::uint32_t>(outline), {}};
        wide.coverage.assign(static_cast<std::size_t>(wide.width) * wide.height, 0);
        for (std::uint32_t r = 0; r < ink.height; ++r)
            for (std::uint32_t c = 0; c < ink.width; ++c) {
                const std::uint8_t a = ink.at(c, r);
                if (a == 0) continue;
                for (int dy = -outline; dy <= outline; ++dy)
                    for (int dx = -outline; dx <= outline; ++dx) {
                        if (dx * dx + dy * dy > outline * outline) continue;
                        std::uint8_t& to = wide.coverage[static_cast<std::size_t>(static_cast<int>(r) + outline + dy) * wide.width +
                                                         static_cast<std::size_t>(static_cast<int>(c) + outline + dx)];
                        to = std::max(to, a);
                    }
            }
        const int left = x0 + (x1 - x0 - static_cast<int>(wide.width)) / 2, top = y0 + (y1 - y0 - static_cast<int>(wide.height)) / 2;
        lay_ink(left, top, wide, outline_colour);
        lay_ink(left + outline, top + outline, ink, colour);
    }
    // The ink's coverage laid in the colour from (left, top).
    void lay_ink(int left, int top, const TextInk& ink, const Colour& colour) {
        for (std::uint32_t r = 0; r < ink.height; ++r)
            for (std::uint32_t c = 0; c < ink.width; ++c)
                lay(left + static_cast<int>(c), top + static_cast<int>(r), colour, ink.at(c, r) / 255.0);
    }
    // The picture's file, its rows from the last up when `upside_down` (a picture painted with
    // its rows counting up, as the car plates' cells count them).
    Bytes file(bool upside_down = false) const {
        std::vector<Bytes> rows;
        for (int k = 0; k < height_; ++k) {
            const int y = upside_down ? height_ - 1 - k : k;
            rows.emplace_back(pixels_.begin() + static_cast<std::ptrdiff_t>(place(0, y)),
                              pixels_.begin() + static_cast<std::ptrdiff_t>(place(0, y) + width_));
        }
        Bytes palette(768, 0);
        for (std::size_t k = 0; k < palette_.size(); ++k)
            for (std::size_t c = 0; c < 3; ++c) palette[3 * k + c] = palette_[k][c];
        return pcx_8bit(width_, height_, rows, 0, palette);
    }

  private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t place(int x, int y) const { return static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x); }
    std::uint8_t index_of(const Colour& colour) {
        if (const auto found = indices_.find(colour); found != indices_.end()) return found->second;
        if (palette_.size() < 256) {
            indices_.emplace(colour, static_cast<std::uint8_t>(palette_.size()));
            palette_.push_back(colour);
            return static_cast<std::uint8_t>(palette_.size() - 1);
        }
        std::size_t best = 0;
        long best_distance = -1;
        for (std::size_t k = 0; k < palette_.size(); ++k) {
            if (palette_[k] == key) continue;  // never a colour's stand-in: it would cut a hole
            long distance = 0;
            for (std::size_t c = 0; c < 3; ++c) distance += (palette_[k][c] - colour[c]) * (palette_[k][c] - colour[c]);
            if (best_distance < 0 || distance < best_distance) best = k, best_distance = distance;
        }
        return static_cast<std::uint8_t>(best);
    }

    std::uint16_t width_, height_;
    std::vector<Colour> palette_;
    std::map<Colour, std::uint8_t> indices_;
    std::vector<std::uint8_t> pixels_;
};

// Shapes as tests of a point.
inline auto disc(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
inline auto ring(double cx, double cy, double inner, double outer) {
    return [=](double x, double y) {
        const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= inner * inner && d <= outer * outer;
    };
}
// A stroke from (ax, ay) to (bx, by), its ends round, `width` across.
inline auto stroke(double ax, double ay, double bx, double by, double width) {
    return [=](double x, double y) {
        const double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
        const double t = length == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0);
        const double ex = x - (ax + t * dx), ey = y - (ay + t * dy);
        return ex * ex + ey * ey <= width * width / 4;
    };
}
// A box with corners rounded by the radius.
inline auto rounded_box(double x0, double y0, double x1, double y1, double radius) {
    return [=](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        const double cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}
// A triangle (either winding).
inline auto triangle(std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c) {
    return [=](double x, double y) {
        const auto side = [&](const std::array<double, 2>& p, const std::array<double, 2>& q) {
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
        };
        const double s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
}

}  // namespace zelk::demo::painting
