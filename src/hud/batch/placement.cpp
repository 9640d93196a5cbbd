/*
 * Maps polygons from the reference screen to real pixels, choosing a formula by placement mode and
 * by the shape of the target area. It first works out the area, the HUD box inside it and the
 * polygon's bounds, then moves each vertex with those fixed values. Using the middle of the whole
 * polygon to choose an edge keeps its vertices together, where a choice per vertex could tear it
 * apart. The view rectangle's origin is added last, so the formulas before it work relative to the
 * area.
 */
#include "hud/batch/placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelk::hud {
namespace {

constexpr double box_ratio = 0.7291666666666667;  // the width of a 4:3 box over 1.75 of its height

struct Box {
    double width = 0, margin = 0;
};

// The HUD box of a width P and height O by the hud_box aspect k.
Box box_of(std::int64_t p, std::int64_t o, std::uint32_t k) {
    if (k == 0) return {static_cast<double>(p), 0};
    static constexpr std::int64_t num[] = {0, 4, 16, 21}, den[] = {0, 3, 9, 9};
    // Whole-number division: an area of 1920 x 1080 with k = 1 gives 1080 * 4 / 3 = 1440 and a
    // margin of 240 on each side. A box wider than the area is cut to the area and gets no margin.
    const std::int64_t q = o * num[k] / den[k];
    return {static_cast<double>(std::min(q, p)), p >= q ? static_cast<double>((p - q) / 2) : 0.0};
}

struct Bounds {
    // The infinities let the first real coordinate replace both ends. If there is none, the
    // midpoint becomes NaN and comparisons with it are false, so y0 takes its middle branch.
    double min_x = std::numeric_limits<double>::infinity(), max_x = -std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity(), max_y = -std::numeric_limits<double>::infinity();
};

Bounds bounds_of(std::span<const draw_calls::ScreenVertex> vertices) {
    Bounds b;
    for (const auto& v : vertices) {
        if (!std::isnan(v.x)) b.min_x = std::min(b.min_x, double(v.x)), b.max_x = std::max(b.max_x, double(v.x));
        if (!std::isnan(v.y)) b.min_y = std::min(b.min_y, double(v.y)), b.max_y = std::max(b.max_y, double(v.y));
    }
    return b;
}

enum class Anchor { left, centre, right };

}  // namespace

void place_polygon(std::span<draw_calls::ScreenVertex> vertices, const Placement& pl) {
    const std::uint32_t m = pl.mode;
    const bool in_rect = (pl.use_rect & 1) != 0;
    const std::int64_t screen_w = pl.screen_width, screen_h = pl.screen_height;
    const std::int64_t rx = pl.rect[0], ry = pl.rect[1], rw = pl.rect[2], rh = pl.rect[3];
    const std::int64_t aw = in_rect ? rw : screen_w, ah = in_rect ? rh : screen_h;

    std::int64_t p = aw, o = ah;
    // The first three modes use just the part of the rectangle that lies on the screen; a
    // rectangle wholly outside keeps its full size, so the width and height don't turn negative
    // here.
    if (m <= 2 && in_rect) {
        const std::int64_t cw = std::min(rx + rw, screen_w) - rx, ch = std::min(ry + rh, screen_h) - ry;
        if (cw > 0 && ch > 0) p = cw, o = ch;
    }
    const std::uint32_t k = std::min(pl.hud_box, 3u);
    const Box box = m <= 2 ? box_of(p, o, k) : Box{static_cast<double>(aw), 0};
    const double c = box.width, g = box.margin, od = static_cast<double>(o);
    const double t = c / box_ratio, r0 = std::min(t, od);

    const Bounds b = bounds_of(vertices);
    const double cx = static_cast<float>((b.min_x + b.max_x) / 2), cy = static_cast<float>((b.min_y + b.max_y) / 2);
    const bool ref800 = pl.reference_width == 800.0f && pl.reference_height == 600.0f;
    const auto c64 = static_cast<std::int64_t>(c);
    // Compared in whole numbers so that an exact 4:3 box, such as 800 x 600, counts as neither
    // narrow nor wide.
    const bool narrow = 3 * c64 < 4 * o, wide = 4 * o < 3 * c64;
    const bool single = pl.use_rect != 1 && (pl.view_layout < 1 || pl.view_layout > 4);
    const bool boxed = single && narrow && ref800;
    const bool spread = (wide && ref800) || boxed;
    const double u_height = (narrow && t < od) ? t : od;
    // A 1920 x 1080 box has e = 1.8 and spare = 1920 - 1440 = 480, the width left over once the
    // reference is scaled evenly. In a narrow box spare is negative.
    const double e = u_height / 600, spare = c - 800 * e;

    // Polygons in the top third scale from the top edge, those in the bottom third from the bottom
    // edge, the others about the centre. With r = 1 and a height of 900, y = 590 in a bottom
    // polygon becomes 900 - 10 = 890.
    auto y0 = [&](double y, double r) {
        if (cy < 200) return y * r;
        if (cy > 400) return od - (600 - y) * r;
        return (y - 300) * r + od / 2;
    };
    auto y1 = [&](double y) { return y * u_height / 600; };
    auto y2 = [&](double y) { return y * od / pl.reference_height; };

    for (auto& v : vertices) {
        const double x = v.x, y = v.y;
        double nx = x, ny = y;
        if (m == pixels) {
            // as they are
        } else if ((m == halves || m == beside_signs) && 3 * p > 4 * o && ref800) {
            const std::int64_t half = p / 2;
            const Box hb = box_of(half, o, k);
            const double shift = cx >= 400 ? 400 : 0;
            // The scale at which a 400 x 600 half fits its box; u is the width left over. For 1920
            // x 1080 without a box, s = 1.8 and u = 960 - 720 = 240. Signs take half of u and so
            // sit centred, while in mode halves the left part of each half takes none and the
            // right part takes all of it.
            const double s = static_cast<double>(o) * 400 < 600 * hb.width ? od / 600 : hb.width / 400;
            double u = std::max(hb.width - 400 * s, 0.0);
            if (m == beside_signs) u /= 2;
            if (m == halves && cx - shift < 200) u = 0;
            const double base = cx >= 400 ? static_cast<double>(half) : 0;
            nx = (x - shift) * s + hb.margin + base + u;
            ny = y1(y);
        } else if (spread) {
            const auto y_spread = [&] { return boxed ? y0(y, r0 / 600) : y1(y); };
            if (m == above_divider) {
                nx = x * static_cast<double>(aw) / 800;
            } else if (m == stage_bar) {
                // The ends keep the even scale and only the middle stretches. With c = 1920 and e
                // = 1.8, x = 137 lands on 246.6 and x = 687 on 1716.6, where the pieces meet
                // without a gap.
                if (x <= 137)
                    nx = x * e;
                else if (x >= 687)
                    nx = c - (800 - x) * e;
                else
                    nx = (x - 137) / 550 * (c - 250 * e) + 137 * e;
            } else if (m == bar_markers) {
                // Finds the marker's place along the bar from its left edge, then bends it with
                // the same three pieces as the bar. The vertices are set off from max_x at the
                // plain scale, so the marker keeps its width and its right edge lands on q.
                const double f = (b.min_x - pl.bar_start) / pl.bar_length * 551 + 137;
                const double pf = static_cast<float>(f);
                const double e5 = static_cast<float>(narrow ? r0 / 600 : od / 600);
                double q = 0;
                if (pf <= 137)
                    q = pf * e5;
                else if (pf >= 687)
                    q = c - (800 - pf) * e5;
                else
                    q = (pf - 137) / 550 * (c - 113 * e5 - 137 * e5) + 137 * e5;
                nx = (x - b.max_x) * e5 + q;
            } else {
                Anchor anchor = Anchor::centre;
                if (m == halves)
                    anchor = cx < 400 ? Anchor::left : Anchor::right;
                else if (m != beside_divider)
                    anchor = cx < 266.66666 ? Anchor::left : cx > 533.3333 ? Anchor::right : Anchor::centre;
                const double offset = anchor == Anchor::left ? 0 : anchor == Anchor::centre ? spare / 2 : spare;
                nx = 3 * c64 == 4 * o ? x * c / 800 + g : x * e + offset + g;
            }
            ny = y_spread();
        } else {
            // Reached by exact 4:3 boxes, by reference sizes other than 800 x 600 and by narrow
            // boxes that aren't a single view. Across, the reference width simply fills the box.
            nx = x * c / pl.reference_width + g;
            ny = ref800 && (pl.use_rect == 1 || narrow) ? y0(y, c / 800) : y2(y);
        }
        // This also applies to mode pixels, whose coordinates therefore count from the rectangle's
        // corner when bit 0 is set.
        if (in_rect) nx += static_cast<double>(rx), ny += static_cast<double>(ry);
        v.x = static_cast<float>(nx);
        v.y = static_cast<float>(ny);
    }
}

}  // namespace zelk::hud
