/*
 * Draws the menus' badge sheets from a table of looks, each naming a model, a sheet, a quarter of
 * it, an emblem and its colour. A request for a sheet by number walks the whole table and paints
 * each badge that belongs there: frame, face, emblem, then the word if there is one. Emblems are
 * set out in a unit square, and a pen scales them to pixels, so one drawing serves both emblem
 * sizes. Later shapes cover earlier ones, so the order of drawing calls is part of each picture.
 * Nothing is kept between calls; the constant table is the one thing they share.
 */
#include "zelk/demo/menu_model_pictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "painter.hpp"

namespace zelk::demo {
namespace menu_model_badges {

using painting::Colour;
using painting::Picture;
using painting::colour_of;

// The badges' colours, the project's own: within each carousel's models no two alike.
constexpr std::uint32_t red = 0xC0392B, amber = 0xD68910, green = 0x2E8B3E, blue = 0x2C6FB0, purple = 0x8E44AD,
                        teal = 0x16A085, rose = 0xB03A7A, slate = 0x5D6D7E, brown = 0x7A4A2A;

// Which model shows what, and where its badge lies. A menu shows only the pictures its carousel
// names, so each model's picture is one that every menu drawing the model shows: the door (621),
// which nearly every menu ends with, in 2008; the options' cog, the championship's cup and the save
// disk, which the reviews draw too, in 2010; and so on (the project's choice within those).
constexpr MenuModelLook looks[] = {
    {601, 2001, 0, Emblem::word, 0, "GO", "Start", green},
    {602, 2003, 0, Emblem::word, 0, "1", "Level 1", red},
    {603, 2005, 0, Emblem::word, 0, "2", "Level 2", amber},
    {604, 2001, 1, Emblem::word, 0, "3", "Level 3", blue},
    {605, 2003, 1, Emblem::word, 0, "4", "Level 4", purple},
    {606, 2005, 1, Emblem::word, 0, "5", "Level 5", teal},
    {607, 2030, 0, Emblem::cup, 0, "", "Championship", amber},
    {609, 2032, 0, Emblem::flag, 0, "", "Single rally", red},
    {610, 2010, 0, Emblem::cog, 0, "", "Options", blue},
    {611, 2011, 0, Emblem::sliders, 0, "", "Settings", teal},
    {612, 2007, 0, Emblem::split_figures, 2, "", "2 split", amber},
    {613, 2008, 0, Emblem::figures, 3, "", "3 in turn", blue},
    {614, 2014, 0, Emblem::speaker, 0, "", "Sound", purple},
    {615, 2009, 0, Emblem::flag, 0, "", "Start rally", red},
    {616, 2022, 0, Emblem::word, 0, "i", "Information", blue},
    {617, 2010, 1, Emblem::cup, 0, "", "Championship", amber},
    {618, 2018, 0, Emblem::play, 0, "", "Replay", red},
    {619, 2019, 0, Emblem::stopwatch, 0, "", "Time trial", teal},
    {620, 2009, 1, Emblem::figures, 4, "", "4 in turn", rose},
    // The way out of every menu ("Quit", "Back", "Leave"): the door alone, no word.
    {621, 2008, 1, Emblem::door, 0, "", "", brown},
    {622, 2018, 1, Emblem::arrow, 0, "", "Continue", green},
    {623, 2024, 0, Emblem::figures, 2, "", "2 in turn", green},
    {624, 2007, 1, Emblem::figures, 1, "", "1 player", red},
    {625, 2003, 2, Emblem::figures, 1, "2", "Player 2", teal},
    {626, 2005, 2, Emblem::split_figures, 3, "", "3 split", purple},
    {627, 2007, 2, Emblem::split_figures, 4, "", "4 split", teal},
    {628, 2038, 0, Emblem::car, 0, "", "Cars", red},
    {629, 2012, 0, Emblem::globe, 0, "", "Network", green},
    {630, 2019, 1, Emblem::word, 0, "A", "Arcade", purple},
    {631, 2031, 0, Emblem::podium, 0, "", "Standings", amber},
    {632, 2030, 1, Emblem::calendar, 0, "", "Season", blue},
    {633, 2022, 1, Emblem::list, 0, "", "Results", slate},
    {634, 2024, 1, Emblem::figures, 1, "", "Players", rose},
    {635, 2010, 2, Emblem::disk, 0, "", "Save", slate},
    {636, 2036, 0, Emblem::mast, 0, "", "Host game", blue},
    {637, 2037, 0, Emblem::join, 0, "", "Join game", green},
    {638, 2039, 0, Emblem::road, 0, "", "Courses", green},
    {639, 2017, 0, Emblem::exit, 0, "", "Leave", brown},
    // The arcade reviews' go-on item, the next level after a level won and the level again after
    // one lost (both reviews show the same carousel): the arrows alone, no word.
    {640, 2002, 0, Emblem::double_arrow, 0, "", "", green},
    {651, 2040, 0, Emblem::car, 0, "1", "Car 1", red},
    {652, 2011, 1, Emblem::car, 0, "2", "Car 2", amber},
    {653, 2014, 1, Emblem::car, 0, "3", "Car 3", green},
    {654, 2040, 1, Emblem::car, 0, "4", "Car 4", blue},
};

// Half the sheet's side, so a sheet holds two badges across and two down. The insets and text rows
// in paint_badge are fixed pixel counts and don't follow this value if it changes.
constexpr std::uint16_t badge_side = menu_model_picture_side / 2;
// The backing fills the sheet before any badge is laid, so it stays visible in a quarter that no
// look claims.
constexpr std::uint32_t emblem_ink = 0xF4F2EC, emblem_dark = 0x1A1C22, backing = 0x2A2C32;

// Three fifths of each channel: 192 becomes 576 / 5 = 115. The product is worked out as an int, so
// 255 * 3 doesn't wrap before the division.
Colour darker(std::uint32_t rgb) {
    const Colour c = colour_of(rgb);
    return {static_cast<std::uint8_t>(c[0] * 3 / 5), static_cast<std::uint8_t>(c[1] * 3 / 5),
            static_cast<std::uint8_t>(c[2] * 3 / 5)};
}

// Draws an emblem in the square of side s from (x, y): shapes in the ink colour, their details
// in the badge's shade or the dark.
class EmblemPen {
  public:
    // x, y and s are in sheet pixels. The pen holds the picture by reference and draws straight
    // into it, so the picture must outlive the pen.
    EmblemPen(Picture& p, double x, double y, double s, std::uint32_t badge) : p_(p), x_(x), y_(y), s_(s), badge_(badge) {}

    // A shape given in the square's own units (0 to 1 across and down).
    template <typename Covers>
    void lay(const Colour& colour, Covers covers) {
        // The box is cut down to whole pixels, and the 1 added at the far side takes in the last,
        // partly covered column and row. The lambda turns each sheet position back into the
        // square's units before asking the shape, so shapes never see pixels. A shape reaching
        // past 0 to 1 is cut off at this box.
        p_.paint(static_cast<int>(x_), static_cast<int>(y_), static_cast<int>(x_ + s_) + 1, static_cast<int>(y_ + s_) + 1,
                 colour, [&](double px, double py) { return covers((px - x_) / s_, (py - y_) / s_); });
    }
    // Radii and widths are fractions of the side too: 0.45 is 43.2 pixels in a square of 96 and
    // 33.3 in one of 74. Both axes share one scale, so circles stay round.
    void disc(const Colour& c, double cx, double cy, double r) { lay(c, painting::disc(cx, cy, r)); }
    void ring(const Colour& c, double cx, double cy, double inner, double outer) { lay(c, painting::ring(cx, cy, inner, outer)); }
    void stroke(const Colour& c, double ax, double ay, double bx, double by, double w) { lay(c, painting::stroke(ax, ay, bx, by, w)); }
    // The corner radius is also in the square's units; callers pass 0 where boxes must meet
    // without notches at their corners.
    void box(const Colour& c, double x0, double y0, double x1, double y1, double r = 0.02) {
        lay(c, painting::rounded_box(x0, y0, x1, y1, r));
    }
    void triangle(const Colour& c, std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> d) {
        lay(c, painting::triangle(a, b, d));
    }
    // Text takes a box in whole pixels rather than a shape, so it bypasses lay and scales its
    // corners here.
    void text(const Colour& c, double x0, double y0, double x1, double y1, std::string_view words) {
        p_.text(static_cast<int>(x_ + x0 * s_), static_cast<int>(y_ + y0 * s_), static_cast<int>(x_ + x1 * s_),
                static_cast<int>(y_ + y1 * s_), words, c);
    }
    // The same shade paint_badge gives the frame, so an emblem's details match the badge's border.
    Colour badge_shade() const { return darker(badge_); }

  private:
    Picture& p_;
    double x_, y_, s_;
    std::uint32_t badge_;
};

// A figure: a head over shoulders, its middle at cx, w wide.
void figure(EmblemPen& e, const Colour& c, double cx, double top, double w) {
    // The head ends at 0.54 w below the top and the shoulders begin at 0.62 w, which leaves a thin
    // gap between them. The whole figure stands about 1.35 w tall.
    e.disc(c, cx, top + w * 0.28, w * 0.26);
    e.box(c, cx - w * 0.45, top + w * 0.62, cx + w * 0.45, top + w * 1.35, w * 0.3);
}

void draw_emblem(EmblemPen& e, const MenuModelLook& look) {
    const Colour light = colour_of(emblem_ink), dark = colour_of(emblem_dark), tone = e.badge_shade();
    switch (look.emblem) {
        case Emblem::flag:
            e.stroke(light, 0.22, 0.08, 0.22, 0.95, 0.06);
            // Square corners let the 20 cells join into one chequered cloth, from 0.25 to 0.9
            // across and 0.1 to 0.58 down.
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 5; ++col)
                    e.box((row + col) % 2 == 0 ? light : dark, 0.25 + col * 0.13, 0.1 + row * 0.12, 0.25 + (col + 1) * 0.13,
                          0.1 + (row + 1) * 0.12, 0);
            break;
        case Emblem::cup:
            // The bowl's half width shrinks from 0.3 at the rim to about 0.095 at y = 0.55. The
            // range of y is tested first, since past 0.6 the root's argument would be negative.
            e.lay(light, [](double x, double y) { return y >= 0.1 && y <= 0.55 && std::abs(x - 0.5) <= 0.3 * std::sqrt(1 - (y - 0.1) / 0.5); });
            e.ring(light, 0.2, 0.25, 0.08, 0.14);
            e.ring(light, 0.8, 0.25, 0.08, 0.14);
            e.box(light, 0.45, 0.5, 0.55, 0.78, 0);
            e.box(light, 0.28, 0.78, 0.72, 0.9, 0.03);
            e.text(tone, 0.38, 0.14, 0.62, 0.42, "1");
            break;
        case Emblem::globe:
            e.disc(light, 0.5, 0.5, 0.42);
            e.ring(tone, 0.5, 0.5, 0.36, 0.42);
            // A meridian: the band between two ellipses of one centre, the outer 0.18 by 0.4. Its
            // bounds are on the squared distance, so the line is about 0.024 thick at the sides
            // and 0.054 at the poles.
            e.lay(tone, [](double x, double y) {
                const double dx = (x - 0.5) / 0.18, dy = (y - 0.5) / 0.4;
                const double d = dx * dx + dy * dy;
                return d >= 0.75 && d <= 1.0;
            });
            e.stroke(tone, 0.1, 0.5, 0.9, 0.5, 0.05);
            e.stroke(tone, 0.18, 0.3, 0.82, 0.3, 0.04);
            e.stroke(tone, 0.18, 0.7, 0.82, 0.7, 0.04);
            break;
        case Emblem::cog:
            // Eight spokes 45 degrees apart start from the centre; the disc laid next hides all
            // but their ends, which become the teeth. The hub must come last or that disc would
            // cover it.
            for (int k = 0; k < 8; ++k) {
                const double a = k * 3.14159265358979 / 4;
                e.stroke(light, 0.5, 0.5, 0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a), 0.16);
            }
            e.disc(light, 0.5, 0.5, 0.32);
            e.disc(tone, 0.5, 0.5, 0.13);
            break;
        case Emblem::sliders:
            for (int k = 0; k < 3; ++k) {
                // Each rail has its knob at its own place, so the row index picks from three
                // values; another rail needs another entry in the array.
                const double y = 0.2 + k * 0.3, knob = std::array{0.3, 0.68, 0.45}[static_cast<std::size_t>(k)];
                e.stroke(light, 0.12, y, 0.88, y, 0.06);
                e.box(light, knob - 0.08, y - 0.1, knob + 0.08, y + 0.1, 0.03);
            }
            break;
        case Emblem::door:
            e.box(dark, 0.2, 0.04, 0.8, 0.98, 0.02);
            // Frame and leaf end at the same 0.98, so the dark frame shows at the top and sides
            // but not under the door.
            e.box(light, 0.26, 0.1, 0.74, 0.98, 0.01);
            e.box(tone, 0.32, 0.16, 0.68, 0.5, 0.02);
            e.box(tone, 0.32, 0.56, 0.68, 0.92, 0.02);
            e.disc(dark, 0.64, 0.53, 0.04);
            break;
        case Emblem::exit:
            e.box(light, 0.12, 0.08, 0.5, 0.92, 0.02);
            e.box(tone, 0.18, 0.14, 0.44, 0.86, 0.01);
            // The arrow starts inside the doorway and ends outside it; join points its arrow the
            // other way, into the door.
            e.stroke(light, 0.36, 0.5, 0.82, 0.5, 0.1);
            e.triangle(light, {0.72, 0.3}, {0.95, 0.5}, {0.72, 0.7});
            break;
        case Emblem::figures:
        case Emblem::split_figures: {
            // A count of 0 is drawn as one figure, which also keeps the division below from
            // dividing by zero.
            const int n = std::max<int>(1, look.count);
            const double w = n == 1 ? 0.5 : 0.9 / n;
            for (int k = 0; k < n; ++k) {
                // Several figures share the width from 0.05 to 0.95: three get w = 0.3 and stand
                // at 0.2, 0.5 and 0.8. A lone figure has w = 0.5, and the extra 0.2 moves it from
                // 0.3 to the middle.
                const double cx = 0.05 + w * (k + 0.5) + (n == 1 ? 0.2 : 0);
                figure(e, light, cx, n == 1 ? 0.12 : 0.5 - w * 0.7, w * 0.9);
                // A divider stands at the left edge of every column but the first, so three
                // figures get lines at 0.35 and 0.65. These lines are all that sets split_figures
                // apart from figures.
                if (look.emblem == Emblem::split_figures && k > 0) e.stroke(dark, 0.05 + w * k, 0.05, 0.05 + w * k, 0.95, 0.03);
            }
            if (!look.mark.empty()) e.text(tone, 0.38, 0.62, 0.62, 0.88, look.mark);
            break;
        }
        case Emblem::word:
            e.disc(light, 0.5, 0.5, 0.45);
            // The text box's corners lie about 0.424 from the centre, inside the disc's radius of
            // 0.45, so the mark stays on the disc.
            e.text(tone, 0.2, 0.2, 0.8, 0.8, look.mark);
            break;
        case Emblem::play:
            e.disc(light, 0.5, 0.5, 0.45);
            e.triangle(tone, {0.38, 0.25}, {0.75, 0.5}, {0.38, 0.75});
            break;
        case Emblem::stopwatch:
            e.box(light, 0.42, 0.02, 0.58, 0.14, 0.02);
            // The disc's top, 0.56 - 0.42 = 0.14, meets the crown's foot. The inner disc leaves a
            // light rim 0.09 wide.
            e.disc(light, 0.5, 0.56, 0.42);
            e.disc(tone, 0.5, 0.56, 0.33);
            e.stroke(light, 0.5, 0.56, 0.5, 0.3, 0.06);
            e.stroke(light, 0.5, 0.56, 0.68, 0.66, 0.06);
            break;
        case Emblem::speaker:
            e.box(light, 0.1, 0.36, 0.3, 0.64, 0.02);
            e.triangle(light, {0.26, 0.5}, {0.52, 0.14}, {0.52, 0.86});
            // Two sound waves, bands of circles round the square's centre; the test on x keeps
            // their right-hand arcs and a gap from the cone.
            e.lay(light, [](double x, double y) {
                const double d = std::hypot(x - 0.5, y - 0.5);
                return x > 0.58 && ((d > 0.16 && d < 0.22) || (d > 0.3 && d < 0.36));
            });
            break;
        case Emblem::car:
            e.box(light, 0.26, 0.3, 0.72, 0.52, 0.08);
            e.box(light, 0.06, 0.46, 0.94, 0.72, 0.06);
            e.box(tone, 0.32, 0.35, 0.47, 0.48, 0.02);
            e.box(tone, 0.51, 0.35, 0.66, 0.48, 0.02);
            // The wheels go on after the body, since they overlap its lower edge.
            e.disc(dark, 0.26, 0.74, 0.12);
            e.disc(dark, 0.74, 0.74, 0.12);
            if (!look.mark.empty()) e.text(tone, 0.42, 0.5, 0.58, 0.7, look.mark);
            break;
        case Emblem::podium:
            e.box(light, 0.36, 0.3, 0.64, 0.95, 0.01);
            e.box(light, 0.06, 0.5, 0.34, 0.95, 0.01);
            e.box(light, 0.66, 0.65, 0.94, 0.95, 0.01);
            e.text(tone, 0.4, 0.36, 0.6, 0.6, "1");
            e.text(tone, 0.1, 0.56, 0.3, 0.8, "2");
            e.text(tone, 0.7, 0.7, 0.9, 0.9, "3");
            break;
        case Emblem::calendar:
            e.box(light, 0.1, 0.12, 0.9, 0.92, 0.05);
            e.box(tone, 0.1, 0.12, 0.9, 0.3, 0.05);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col) e.disc(tone, 0.22 + col * 0.19, 0.44 + row * 0.16, 0.05);
            break;
        case Emblem::list:
            e.box(light, 0.12, 0.06, 0.88, 0.94, 0.04);
            for (int row = 0; row < 4; ++row) {
                const double y = 0.24 + row * 0.18;
                e.disc(tone, 0.26, y, 0.05);
                e.stroke(tone, 0.38, y, 0.78, y, 0.06);
            }
            break;
        case Emblem::disk:
            e.box(light, 0.1, 0.1, 0.9, 0.9, 0.04);
            e.box(tone, 0.28, 0.1, 0.72, 0.36, 0.01);
            e.box(light, 0.56, 0.14, 0.66, 0.32, 0.01);
            e.box(tone, 0.22, 0.52, 0.78, 0.86, 0.02);
            break;
        case Emblem::road:
            // The middle swings through most of one sine wave from top to foot, while the half
            // width grows from about 0.085 to 0.195, which makes the road seem to come nearer.
            e.lay(light, [](double x, double y) {
                const double middle = 0.5 + 0.22 * std::sin((y - 0.05) * 6.2);
                return y > 0.04 && y < 0.96 && std::abs(x - middle) < 0.08 + 0.12 * y;
            });
            // The centre line repeats the road's formula for its middle; change both together or
            // the line leaves the road. Cutting y into twelfths and keeping the even ones makes
            // the dashes.
            e.lay(tone, [](double x, double y) {
                const double middle = 0.5 + 0.22 * std::sin((y - 0.05) * 6.2);
                return y > 0.04 && y < 0.96 && std::abs(x - middle) < 0.015 + 0.01 * y && static_cast<int>(y * 12) % 2 == 0;
            });
            break;
        case Emblem::arrow:
            // The shaft runs on to 0.6, under the head that begins at 0.5, so no gap shows between
            // them.
            e.stroke(light, 0.1, 0.5, 0.6, 0.5, 0.18);
            e.triangle(light, {0.5, 0.18}, {0.92, 0.5}, {0.5, 0.82});
            break;
        case Emblem::double_arrow:
            e.triangle(light, {0.08, 0.2}, {0.5, 0.5}, {0.08, 0.8});
            e.triangle(light, {0.48, 0.2}, {0.9, 0.5}, {0.48, 0.8});
            break;
        case Emblem::mast:
            e.stroke(light, 0.5, 0.4, 0.5, 0.95, 0.07);
            e.triangle(light, {0.32, 0.95}, {0.5, 0.6}, {0.68, 0.95});
            e.disc(light, 0.5, 0.36, 0.07);
            // Waves on both sides of the mast's tip: the test on x leaves a clear strip round the
            // mast, and the one on y cuts the rings off below 0.5.
            e.lay(light, [](double x, double y) {
                const double d = std::hypot(x - 0.5, y - 0.36);
                return y < 0.5 && std::abs(x - 0.5) > 0.08 && ((d > 0.16 && d < 0.22) || (d > 0.3 && d < 0.36));
            });
            break;
        case Emblem::join:
            e.box(light, 0.5, 0.08, 0.9, 0.92, 0.03);
            e.box(tone, 0.56, 0.14, 0.84, 0.86, 0.02);
            e.stroke(light, 0.06, 0.5, 0.52, 0.5, 0.1);
            e.triangle(light, {0.46, 0.3}, {0.7, 0.5}, {0.46, 0.7});
            break;
    }
}

// The badge: a frame in the badge's shade, its face in the badge's colour, the emblem over the
// word (the emblem alone, larger, where the look has no word).
void paint_badge(Picture& p, const MenuModelLook& look) {
    const PlateCell c = menu_model_cell(look.quarter);
    // The whole cell is filled with the shade first; the face, inset by 6 pixels, then leaves the
    // shade showing as the frame and behind its rounded corners.
    p.paint(c.x0, c.y0, c.x1, c.y1, darker(look.badge), [](double, double) { return true; });
    p.paint(c.x0, c.y0, c.x1, c.y1, colour_of(look.badge), painting::rounded_box(c.x0 + 6, c.y0 + 6, c.x1 - 6, c.y1 - 6, 10));
    const bool worded = !look.label.empty();
    // With a word the emblem covers rows 12 to 86, clear of the word's box at 95 to 119. Without
    // one it grows to rows 16 to 112. It is centred across in both cases.
    const double side = worded ? 74 : 96, left = c.x0 + (badge_side - side) / 2, top = c.y0 + (worded ? 12 : 16);
    EmblemPen pen(p, left, top, side, look.badge);
    draw_emblem(pen, look);
    if (worded)
        p.outlined_text(c.x0 + 8, c.y0 + 95, c.x1 - 8, c.y0 + 119, look.label, colour_of(emblem_ink), colour_of(emblem_dark), 2);
}

}  // namespace menu_model_badges

using namespace menu_model_badges;

// The span views the constant table, which lasts as long as the program, so callers may keep it.
std::span<const MenuModelLook> menu_model_looks() { return looks; }

// Each sheet's number once, in ascending order. Several looks share a sheet (2001 serves models
// 601 and 604), and unique drops only neighbouring repeats, so the sort must come first.
std::vector<std::uint32_t> menu_model_pictures() {
    std::vector<std::uint32_t> pictures;
    for (const MenuModelLook& look : looks) pictures.push_back(look.picture);
    std::ranges::sort(pictures);
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    return pictures;
}

// Bit 0 of the quarter picks the column and the rest the row: 0 is upper left, 1 upper right, 2
// lower left, 3 lower right. A quarter above 3 gives a cell below the sheet's foot. The far edges
// equal the next cell's near ones.
PlateCell menu_model_cell(std::uint8_t quarter) {
    const auto x0 = static_cast<std::uint16_t>((quarter & 1) * badge_side), y0 = static_cast<std::uint16_t>((quarter >> 1) * badge_side);
    return {x0, y0, static_cast<std::uint16_t>(x0 + badge_side), static_cast<std::uint16_t>(y0 + badge_side)};
}

// Sheet 2003, for example, gets the badges of models 602, 605 and 625 and keeps plain backing at
// the lower right. A number that no look names is no error: it gives a sheet of backing alone. Two
// looks with the same sheet and quarter would overlap, the later in the table on top.
Bytes menu_model_picture(std::uint32_t picture) {
    Picture p(menu_model_picture_side, menu_model_picture_side, colour_of(backing));
    for (const MenuModelLook& look : looks)
        if (look.picture == picture) paint_badge(p, look);
    return p.file();
}

}  // namespace zelk::demo
