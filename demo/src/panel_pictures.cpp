#include "zelk/demo/panel_pictures.hpp"

#include <cstdlib>
#include <string_view>

#include "painter.hpp"

namespace zelk::demo {
namespace {

namespace p = painting;

constexpr std::uint16_t panel_sheet_side = 256;
const p::Colour sign_ink = p::colour_of(panel_sign_ink), plate = p::colour_of(panel_plate),
                plate_rim = p::colour_of(panel_plate_rim), view_fill = p::colour_of(panel_view_fill),
                bar_lit = p::colour_of(panel_bar_lit);
// The rows of the time bar's pictures (16 high) the track takes, its rim's included: the middle
// half, so that the needle stands out above and below it.
constexpr std::array<double, 2> bar_rows{4, 12};

// A place on the sheet that the signs are drawn in with local coordinates (0, 0 its top left).
struct SignPen {
    p::Picture& picture;
    int x, y, width, height;

    template <typename Covers>
    void lay(const p::Colour& colour, Covers covers) {
        const int left = x, top = y;
        // Two texels round the place too: a piece cut inside its place fills them.
        picture.paint(x - 2, y - 2, x + width + 2, y + height + 2, colour,
                      [&](double px, double py) { return covers(px - left, py - top); });
    }
    void triangle(std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c,
                  const p::Colour& colour = sign_ink) {
        lay(colour, p::triangle(a, b, c));
    }
    void stroke(double ax, double ay, double bx, double by, double across, const p::Colour& colour = sign_ink) {
        lay(colour, p::stroke(ax, ay, bx, by, across));
    }
    void box(double x0, double y0, double x1, double y1, const p::Colour& colour = sign_ink, double radius = 0) {
        lay(colour, p::rounded_box(x0, y0, x1, y1, radius));
    }
    void frame(double x0, double y0, double x1, double y1, double across, const p::Colour& colour = sign_ink) {
        lay(colour, [=](double px, double py) {
            const bool outer = px >= x0 && px <= x1 && py >= y0 && py <= y1;
            const bool inner = px > x0 + across && px < x1 - across && py > y0 + across && py < y1 - across;
            return outer && !inner;
        });
    }
    void words(int x0, int y0, int x1, int y1, std::string_view text, const p::Colour& colour = sign_ink) {
        picture.text(x + x0, y + y0, x + x1, y + y1, text, colour);
    }
    // The dark plate every item's sign stands on, with a lighter rim.
    void plate_under() {
        box(0.5, 0.5, width - 0.5, height - 0.5, plate_rim, 6);
        box(2, 2, width - 2, height - 2, plate, 5);
    }
};

// The screen of a layout picture: the field the layout diagrams lay their views on (pixel
// columns 1 to 46, rows 7 to 39), framed, its inside the fill the diagrams' parts are cut from.
void view_screen(SignPen& pen) {
    pen.box(1, 7, 47, 40, sign_ink);
    pen.box(3, 9, 45, 38, view_fill);
}

// A mark's bracket, "[", from its left edge, between its top and bottom rows.
void mark_bracket(SignPen& pen, double left, double top, double bottom) {
    pen.box(left, top, left + 3, bottom);
    pen.box(left, top, left + 8, top + 3);
    pen.box(left, bottom - 3, left + 8, bottom);
}

// A screen split in two views: the divider between them and the boxes of their players' numbers.
struct ViewSplit {
    std::array<double, 4> divider;
    std::array<std::array<int, 4>, 2> numbers;
};
constexpr ViewSplit rows_split{{3, 22, 45, 25}, {{{16, 10, 31, 21}, {16, 26, 31, 37}}}},
                    columns_split{{23, 9, 26, 38}, {{{6, 16, 20, 32}, {28, 16, 43, 32}}}};

void split_view(SignPen& pen, const ViewSplit& split) {
    view_screen(pen);
    pen.box(split.divider[0], split.divider[1], split.divider[2], split.divider[3], sign_ink);
    for (std::size_t n = 0; n < 2; ++n) {
        const std::array<int, 4>& at = split.numbers[n];
        pen.words(at[0], at[1], at[2], at[3], n == 0 ? "1" : "2");
    }
}

void draw_sign(SignPen& pen, PanelSign sign) {
    using S = PanelSign;
    switch (sign) {
        case S::none: return;
        case S::to_start:
            pen.box(10, 13, 14, 35);
            pen.triangle({27, 13}, {27, 35}, {15, 24});
            pen.triangle({39, 13}, {39, 35}, {27, 24});
            return;
        case S::to_mark:
            mark_bracket(pen, 10, 12, 36);
            pen.triangle({38, 13}, {38, 35}, {21, 24});
            return;
        case S::set_mark:
            mark_bracket(pen, 12, 14, 38);
            pen.stroke(31, 9, 31, 24, 4);
            pen.triangle({24, 23}, {38, 23}, {31, 33});
            return;
        case S::jump_ten:
            pen.triangle({24, 13}, {24, 35}, {9, 24});
            pen.triangle({39, 13}, {39, 35}, {24, 24});
            return;
        case S::jump_one:
            pen.stroke(20, 24, 38, 24, 6);
            pen.triangle({23, 13}, {23, 35}, {9, 24});
            return;
        case S::frame_back:
            pen.triangle({31, 13}, {31, 35}, {14, 24});
            pen.box(33, 13, 37, 35);
            return;
        case S::play:
            pen.triangle({16, 11}, {16, 37}, {37, 24});
            return;
        case S::frame_on:
            pen.box(11, 13, 15, 35);
            pen.triangle({17, 13}, {17, 35}, {34, 24});
            return;
        case S::camera:
            // The badge's ground (columns 40 to 45, rows 13 to 16) stays the plate's.
            pen.box(7, 17, 35, 37, sign_ink, 3);
            pen.box(12, 13, 20, 18, sign_ink, 1);
            pen.lay(plate, p::disc(21, 27, 6.5));
            pen.lay(sign_ink, p::disc(21, 27, 3.5));
            return;
        case S::save:
            pen.stroke(10, 9, 10, 25, 4);
            pen.triangle({3.5, 23}, {16.5, 23}, {10, 32});
            pen.box(3, 35, 17, 38);
            pen.box(3, 30, 6, 38);
            pen.box(14, 30, 17, 38);
            return;
        case S::hud_hidden:
            pen.lay(sign_ink, [](double x, double y) { return y <= 30 && p::ring(24, 30, 9, 13)(x, y); });
            pen.stroke(24, 30, 31, 21, 3);
            pen.lay(sign_ink, p::disc(24, 30, 2.5));
            pen.stroke(10, 39, 38, 10, 4);
            return;
        case S::view_one:
        case S::view_two:
            view_screen(pen);
            pen.words(12, 12, 30, 34, sign == S::view_one ? "1" : "2");
            return;
        case S::view_rows: split_view(pen, rows_split); return;
        case S::view_columns: split_view(pen, columns_split); return;
        case S::speed_normal: pen.words(8, 12, 40, 36, "1x"); return;
        case S::speed_half: pen.words(6, 12, 42, 36, "1/2"); return;
        case S::speed_quarter: pen.words(6, 12, 42, 36, "1/4"); return;
        case S::cut:
            pen.stroke(19, 28, 33, 9, 3.5);
            pen.stroke(29, 28, 15, 9, 3.5);
            pen.lay(sign_ink, p::ring(16, 33, 3, 6));
            pen.lay(sign_ink, p::ring(32, 33, 3, 6));
            return;
        case S::paste:
            pen.frame(11, 11, 37, 40, 3);
            pen.box(18, 8, 30, 15, sign_ink, 2);
            for (const double row : {21.0, 27.0, 33.0}) pen.box(17, row, 31, row + 2);
            return;
        case S::undo:
            pen.lay(sign_ink, [](double x, double y) { return (y <= 27 || x >= 27) && p::ring(27, 27, 7, 11)(x, y); });
            pen.stroke(27, 36, 31, 36, 4);
            pen.triangle({9, 25}, {23, 25}, {16, 34});
            return;
        case S::open:
            pen.box(8, 13, 22, 19, sign_ink, 2);
            pen.box(8, 17, 40, 37, sign_ink, 2);
            pen.box(11, 21, 37, 24, plate);
            return;
        case S::save_elsewhere:
            pen.box(10, 10, 38, 38, sign_ink, 2);
            pen.box(16, 10, 31, 19, plate);
            pen.box(26, 12, 29, 17, sign_ink);
            pen.box(14, 25, 34, 35, plate, 1);
            return;
        case S::picture:
            pen.frame(8, 12, 40, 37, 3);
            pen.triangle({11, 34}, {21, 20}, {30, 34});
            pen.triangle({22, 34}, {29, 25}, {37, 34});
            pen.lay(sign_ink, p::disc(32, 19, 3));
            return;
        case S::render:
            pen.plate_under();
            pen.box(18, 4, 38, 12, sign_ink, 1);
            pen.triangle({38, 8}, {46, 4}, {46, 12});
            pen.lay(plate, p::disc(24, 8, 2));
            return;
        case S::bar_marker:
            // A white needle in a dark edge, so that it reads over the lit band and the track.
            pen.triangle({0, 0}, {16, 0}, {8, 8.5}, plate);
            pen.box(5.5, 4, 10.5, 16, plate);
            pen.triangle({2.5, 1}, {13.5, 1}, {8, 6.5});
            pen.box(7, 5, 9, 15);
            return;
        case S::bar_track:
            // Across the place and past it (a piece is stretched from its ends): the rim, the
            // dark inside.
            pen.box(-2, bar_rows[0], pen.width + 2, bar_rows[1], plate_rim);
            pen.box(-2, bar_rows[0] + 1, pen.width + 2, bar_rows[1] - 1, plate);
            return;
        case S::bar_block:
            // The band inside the track's rim, across the place and past it.
            pen.box(-2, bar_rows[0] + 2, pen.width + 2, bar_rows[1] - 2, bar_lit);
            return;
        case S::bar_line:
            pen.box(-2, 6, pen.width + 2, 10);
            return;
    }
}

bool sign_has_plate(PanelSign sign) {
    return sign != PanelSign::none && sign != PanelSign::render && sign != PanelSign::bar_marker &&
           sign != PanelSign::bar_track && sign != PanelSign::bar_block && sign != PanelSign::bar_line;
}

}  // namespace

Bytes panel_sheet(const std::array<PanelPlace, panel_entry_count>& places) {
    p::Picture picture(panel_sheet_side, panel_sheet_side, p::key);
    for (std::size_t n = 0; n < panel_entry_count; ++n) {
        const PanelSign sign = panel_entry_signs[n];
        PanelPlace place = places[n];
        if (sign == PanelSign::none || place[2] == 0 || place[3] == 0) continue;
        if (place[2] < 0) place = {place[0] + place[2], place[1], -place[2], place[3]};
        SignPen pen{picture, place[0], place[1], place[2], place[3]};
        if (sign_has_plate(sign)) pen.plate_under();
        draw_sign(pen, sign);
    }
    return picture.file();
}

}  // namespace zelk::demo
