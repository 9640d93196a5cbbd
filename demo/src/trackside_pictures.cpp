#include "zelk/demo/trackside_pictures.hpp"

#include <cmath>

#include "painter.hpp"

namespace zelk::demo {
namespace {

using painting::Picture;
using painting::colour_of;
using painting::noise;

// The cells, by piece (the project's layout): the board at the top, the post and the
// pole in narrow columns, the trees in the rest.
constexpr std::array<PlateCell, trackside_piece_count> cells{{
    {0, 0, 128, 64},      // the chevron board
    {0, 64, 16, 192},     // the marker post
    {16, 64, 24, 192},    // a sign's pole
    {32, 64, 128, 256},   // the fir
    {128, 64, 256, 256},  // the leafy tree
}};

// The board: black edged yellow, three black chevrons pointing left.
void paint_board(Picture& p, const PlateCell& c) {
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(board_black), painting::rounded_box(c.x0 + 1, c.y0 + 1, c.x1 - 1, c.y1 - 1, 5));
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(board_yellow), painting::rounded_box(c.x0 + 5, c.y0 + 5, c.x1 - 5, c.y1 - 5, 3));
    const double mid = (c.y0 + c.y1) / 2.0, reach = (c.y1 - c.y0) * 0.3, width = (c.x1 - c.x0) / 4.0;
    for (int k = 0; k < 3; ++k) {
        const double tip = c.x0 + width * (k + 0.6), back = tip + width * 0.7;
        p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(board_black), painting::stroke(back, mid - reach, tip, mid, 9));
        p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(board_black), painting::stroke(tip, mid, back, mid + reach, 9));
    }
}

// The marker post: white, a black band near its top and an amber reflector in the band.
void paint_post(Picture& p, const PlateCell& c) {
    const int h = c.y1 - c.y0;
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(0xF2F2EE), painting::rounded_box(c.x0 + 1, c.y0, c.x1 - 1, c.y1, 2));
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(board_black),
            painting::rounded_box(c.x0 + 1, c.y0 + h * 0.12, c.x1 - 1, c.y0 + h * 0.32, 0));
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(0xF08C14),
            painting::rounded_box(c.x0 + 4, c.y0 + h * 0.16, c.x1 - 4, c.y0 + h * 0.28, 1));
}

void paint_pole(Picture& p, const PlateCell& c) {
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(0x8E9096), painting::rounded_box(c.x0 + 1, c.y0, c.x1 - 1, c.y1, 1));
}

// A tree's leaves: the greens picked by the noise, lighter towards the top left where the light
// falls, over the share of each pixel the shape takes.
template <typename Covers>
void paint_leaves(Picture& p, const PlateCell& c, std::uint32_t seed, Covers covers) {
    const auto leaf = [&](int x, int y) {
        const std::uint32_t h = noise(static_cast<std::uint32_t>(x / 2), static_cast<std::uint32_t>(y / 2), seed);
        const bool lit = (x - c.x0) * 2 + (y - c.y0) < (c.x1 - c.x0 + c.y1 - c.y0) && h % 3 != 0;
        return colour_of(leaf_colours[(lit ? 1 : 0) + 2 * ((h >> 4) % 2)]);
    };
    p.paint_each(c.x0, c.y0, c.x1, c.y1, leaf, covers);
}

void paint_trunk(Picture& p, const PlateCell& c, double width, double from) {
    const double mid = (c.x0 + c.x1) / 2.0;
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(bark_colour),
            painting::rounded_box(mid - width / 2, c.y0 + (c.y1 - c.y0) * from, mid + width / 2, c.y1, 1));
}

// The fir: a trunk under four tiers of leaves, each a triangle, narrower up the tree.
void paint_fir(Picture& p, const PlateCell& c) {
    paint_trunk(p, c, 8, 0.7);
    const double mid = (c.x0 + c.x1) / 2.0, w = c.x1 - c.x0, h = c.y1 - c.y0;
    for (int tier = 0; tier < 4; ++tier) {
        const double top = c.y0 + h * (0.02 + 0.17 * tier), bottom = top + h * 0.3;
        const double half = w * (0.22 + 0.08 * tier);
        paint_leaves(p, c, 17 + static_cast<std::uint32_t>(tier),
                     painting::triangle({mid, top}, {mid - half, bottom}, {mid + half, bottom}));
    }
}

// The leafy tree: a trunk under a crown of overlapping discs.
void paint_leafy_tree(Picture& p, const PlateCell& c) {
    paint_trunk(p, c, 10, 0.5);
    const double w = c.x1 - c.x0, h = c.y1 - c.y0;
    struct Puff {
        double x, y, r;  // shares of the cell's width and height, the radius of its width
    };
    constexpr Puff crown[] = {{0.5, 0.22, 0.24}, {0.3, 0.36, 0.2}, {0.7, 0.36, 0.2},
                              {0.42, 0.5, 0.2},  {0.62, 0.52, 0.18}, {0.5, 0.36, 0.22}};
    for (const Puff& puff : crown) {
        const double cx = c.x0 + puff.x * w, cy = c.y0 + puff.y * h, r = puff.r * w;
        paint_leaves(p, c, 29, painting::disc(cx, cy, r));
    }
}

}  // namespace

PlateCell trackside_cell(TracksidePiece piece) { return cells[static_cast<std::size_t>(piece)]; }

Bytes trackside_picture() {
    Picture p(trackside_texture_side, trackside_texture_side, painting::key);
    paint_board(p, trackside_cell(TracksidePiece::chevrons));
    paint_post(p, trackside_cell(TracksidePiece::post));
    paint_pole(p, trackside_cell(TracksidePiece::pole));
    paint_fir(p, trackside_cell(TracksidePiece::fir));
    paint_leafy_tree(p, trackside_cell(TracksidePiece::leafy_tree));
    return p.file();
}

}  // namespace zelk::demo
