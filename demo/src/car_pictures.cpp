#include "zelk/demo/car_pictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "painter.hpp"

namespace zelk::demo {
namespace {

using painting::Colour;
using painting::Picture;
using painting::colour_of;

constexpr std::uint16_t cell_side = car_plate_side / 2;

// Painting in a cell's own measures: s across it and t up it, both 0 to 1.
class CellPainter {
  public:
    CellPainter(Picture& picture, PlateCell cell) : picture_(picture), cell_(cell) {}

    // A box with rounded corners (the radius in the cell's share too).
    void box(double s0, double t0, double s1, double t1, const Colour& colour, double radius = 0) {
        paint(colour, painting::rounded_box(x(s0), y(t0), x(s1), y(t1), radius * cell_side), {x(s0), y(t0), x(s1), y(t1)});
    }
    void disc(double s, double t, double r, const Colour& colour) {
        const double around = r * cell_side;
        paint(colour, painting::disc(x(s), y(t), around), {x(s) - around, y(t) - around, x(s) + around, y(t) + around});
    }
    void stroke(double s0, double t0, double s1, double t1, double width, const Colour& colour) {
        const double half = width * cell_side / 2;
        paint(colour, painting::stroke(x(s0), y(t0), x(s1), y(t1), width * cell_side),
              {std::min(x(s0), x(s1)) - half, std::min(y(t0), y(t1)) - half, std::max(x(s0), x(s1)) + half,
               std::max(y(t0), y(t1)) + half});
    }
    // A pane of glass with a lighter streak across it, as the sky shows in it.
    void glass(double s0, double t0, double s1, double t1) {
        box(s0, t0, s1, t1, colour_of(car_glass), 0.04);
        const double w = s1 - s0, h = t1 - t0;
        stroke(s0 + 0.25 * w, t0 + 0.2 * h, s0 + 0.45 * w, t1 - 0.15 * h, 0.03, colour_of(car_glass_shine));
    }
    // The body: the first paint with a broad band of the second along its lower half, a dark
    // bumper or sill along the floor.
    void body(const CarPaint& paint, double trim_height) {
        box(0, 0, 1, 1, paint[0]);
        box(0, 0.14, 1, 0.4, paint[1]);
        box(0, 0, 1, trim_height, colour_of(car_trim));
    }

  private:
    double x(double s) const { return cell_.x0 + s * (cell_.x1 - cell_.x0); }
    double y(double t) const { return cell_.y0 + t * (cell_.y1 - cell_.y0); }
    // The colour where the shape covers, looked for only over the pixels of the cell that its
    // bounds (two corners in pixels, either way round) reach: the pixels beyond take none of it.
    template <typename Covers>
    void paint(const Colour& colour, Covers covers, std::array<double, 4> bounds) {
        const auto column = [](double v) { return static_cast<int>(std::floor(v)); };
        const int x0 = std::max<int>(cell_.x0, column(std::min(bounds[0], bounds[2])) - 1);
        const int y0 = std::max<int>(cell_.y0, column(std::min(bounds[1], bounds[3])) - 1);
        const int x1 = std::min<int>(cell_.x1, column(std::max(bounds[0], bounds[2])) + 2);
        const int y1 = std::min<int>(cell_.y1, column(std::max(bounds[1], bounds[3])) + 2);
        picture_.paint(x0, y0, x1, y1, colour, covers);
    }

    Picture& picture_;
    PlateCell cell_;
};

// A pair of lamps, one at each side of the face.
void lamps(CellPainter& cell, double t0, double t1, const Colour& colour) {
    cell.box(0.06, t0, 0.26, t1, colour, 0.03);
    cell.box(0.74, t0, 0.94, t1, colour, 0.03);
}

void paint_front(CellPainter cell, const CarPaint& paint) {
    cell.body(paint, 0.08);
    cell.box(0.36, 0.44, 0.64, 0.54, colour_of(car_trim), 0.02);  // the grille
    lamps(cell, 0.44, 0.54, colour_of(car_head_light));
    cell.glass(0.08, 0.62, 0.92, 0.92);  // the windscreen
}

void paint_back(CellPainter cell, const CarPaint& paint) {
    cell.body(paint, 0.08);
    cell.box(0.36, 0.18, 0.64, 0.3, colour_of(0xF0F0E6), 0.01);  // the number plate
    lamps(cell, 0.44, 0.54, colour_of(car_tail_light));
    cell.glass(0.1, 0.6, 0.9, 0.9);  // the rear window
}

void paint_flank(CellPainter cell, const CarPaint& paint) {
    cell.body(paint, 0.06);
    cell.stroke(0.49, 0.1, 0.49, 0.9, 0.012, colour_of(car_trim));  // the doors' line
    cell.glass(0.1, 0.58, 0.46, 0.88);
    cell.glass(0.52, 0.58, 0.88, 0.88);
    // A wheel at each lower corner: the arch's shadow, the tyre, the rim and its hub.
    for (const double s : {0.2, 0.8}) {
        cell.disc(s, 0.16, 0.19, colour_of(car_trim));
        cell.disc(s, 0.16, 0.16, colour_of(car_tyre));
        cell.disc(s, 0.16, 0.09, colour_of(car_rim));
        cell.disc(s, 0.16, 0.03, colour_of(car_trim));
    }
}

// The roof (its columns along the car, its rows across): the first paint with two stripes of the
// second along it.
void paint_roof(CellPainter cell, const CarPaint& paint) {
    cell.box(0, 0, 1, 1, paint[0]);
    cell.box(0, 0.3, 1, 0.4, paint[1]);
    cell.box(0, 0.6, 1, 0.7, paint[1]);
}

}  // namespace

PlateCell car_plate_cell(CarSide side) {
    const auto k = static_cast<std::uint16_t>(side);
    const auto x0 = static_cast<std::uint16_t>(k % 2 * cell_side), y0 = static_cast<std::uint16_t>(k / 2 * cell_side);
    return {x0, y0, static_cast<std::uint16_t>(x0 + cell_side), static_cast<std::uint16_t>(y0 + cell_side)};
}

Bytes car_plate_picture(const CarPaint& paint) {
    Picture p(car_plate_side, car_plate_side, paint[0]);
    paint_front(CellPainter(p, car_plate_cell(CarSide::front)), paint);
    paint_back(CellPainter(p, car_plate_cell(CarSide::back)), paint);
    paint_flank(CellPainter(p, car_plate_cell(CarSide::flank)), paint);
    paint_roof(CellPainter(p, car_plate_cell(CarSide::roof)), paint);
    return p.file();
}

Bytes car_slide_picture(const CarPaint& paint, std::uint32_t background) {
    Picture p(car_slide_width, car_slide_height, colour_of(background));
    // Painted with its rows counting up, as the cells count them, and written the other way up.
    constexpr auto bottom = static_cast<std::uint16_t>(car_slide_height - car_slide_top - car_slide_side);
    const auto cell = [](std::uint16_t x0) {
        return PlateCell{x0, bottom, static_cast<std::uint16_t>(x0 + car_slide_side),
                         static_cast<std::uint16_t>(bottom + car_slide_side)};
    };
    paint_front(CellPainter(p, cell(40)), paint);
    paint_flank(CellPainter(p, cell(290)), paint);
    paint_back(CellPainter(p, cell(540)), paint);
    return p.file(true);
}

}  // namespace zelk::demo
