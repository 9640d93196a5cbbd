/*
 * Draws the button symbols from signed-distance shapes and packs them into one greyscale PNG for
 * each sheet kind. symbol lists the shapes for a button code, draw_cell samples them into the
 * atlas, and atlas_png encodes the atlas once and keeps it. The cell table and the atlas both walk
 * cell_codes, and that shared order is what ties a button's name to its picture, so a change to
 * the order must reach both.
 */
#include "gfx/buttons/button_artwork.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <string>

#include "zelk/core/gfx/button_sheet.hpp"
#include "zelk/core/gfx/png_write.hpp"

namespace zelk::gfx::button_pictures {

namespace {

// The codes of a kind's cells in grid order: every button but the one the kind lacks.
std::vector<std::uint8_t> cell_codes(std::uint8_t kind) {
    // Codes after the missing one move up a cell: for kind 0 code 18 sits in cell 17, at x = 17 %
    // 8 * 128 = 128 and y = 17 / 8 * 128 = 256.
    const std::uint8_t left_out = sheet_kind(kind) == 1 ? 16 : 17;  // guide or touchpad
    std::vector<std::uint8_t> codes;
    for (std::uint8_t code = 0; code < button_names.size(); ++code) {
        if (code != left_out) codes.push_back(code);
    }
    return codes;
}

std::string table_text(std::uint8_t kind) {
    std::string text;
    const std::vector<std::uint8_t> codes = cell_codes(kind);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        text += std::string(button_names[codes[i]]) + " " + std::to_string(i % 8 * cell_side) + " " +
                std::to_string(i / 8 * cell_side) + " " + std::to_string(cell_side) + " " +
                std::to_string(cell_side) + "\n";
    }
    return text;
}

// Shapes in cell coordinates (0..128, pixel centres at i + 0.5), each a signed distance: below
// zero inside. The coverage of a pixel is 0.5 - distance, clamped to 0..1, times the shape's level.
struct Point {
    float x = 0, y = 0;
};

enum class Form { Disc, Ring, Box, BoxLine, Triangle, Segment };

// The helpers below fill this by position, so the order of the fields matters.
struct Shape {
    Form form = Form::Disc;
    Point a, b, c;        // centre (a); box half sizes (b); triangle corners and segment ends (a, b, c)
    float size = 0;       // radius of discs, rings and box corners
    float thickness = 0;  // half the stroke of rings, box lines and segments
    float level = 1;
};

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Measures from the box shrunk by the corner radius, then takes the radius off again, which rounds
// the corners. With half sizes 52 and radius 16 the centre gives -36 - 16 = -52.
float box_distance(Point p, const Shape& s) {
    const float qx = std::fabs(p.x - s.a.x) - (s.b.x - s.size);
    const float qy = std::fabs(p.y - s.a.y) - (s.b.y - s.size);
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - s.size;
}

// The distance to the line through u and v, positive on the side away from w.
float edge_distance(Point p, Point u, Point v, Point w) {
    const float nx = v.y - u.y, ny = u.x - v.x;
    const float norm = length(nx, ny);
    float d = ((p.x - u.x) * nx + (p.y - u.y) * ny) / norm;
    const float side = (w.x - u.x) * nx + (w.y - u.y) * ny;
    // Turning the sign by the third corner makes the result the same for either winding of the
    // triangle.
    return side > 0 ? -d : d;
}

float distance(Point p, const Shape& s) {
    switch (s.form) {
        case Form::Disc:
            return length(p.x - s.a.x, p.y - s.a.y) - s.size;
        case Form::Ring:
            // A ring of radius 54 and thickness 5 is inked from 49 to 59.
            return std::fabs(length(p.x - s.a.x, p.y - s.a.y) - s.size) - s.thickness;
        case Form::Box:
            return box_distance(p, s);
        case Form::BoxLine:
            return std::fabs(box_distance(p, s)) - s.thickness;
        case Form::Triangle:
            // A point is inside only when it is inside all three edges, so the largest distance
            // decides.
            return std::max({edge_distance(p, s.a, s.b, s.c), edge_distance(p, s.b, s.c, s.a),
                             edge_distance(p, s.c, s.a, s.b)});
        case Form::Segment: {
            const float dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
            // The clamp keeps the nearest point between the ends and so rounds them. The ends must
            // differ, or the division is by zero.
            const float t =
                std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return length(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy) - s.thickness;
        }
    }
    return 1;
}

Shape disc(float x, float y, float r, float level = 1) {
    return {Form::Disc, {x, y}, {}, {}, r, 0, level};
}
Shape ring(float x, float y, float r, float t) {
    return {Form::Ring, {x, y}, {}, {}, r, t, 1};
}
Shape box(float x, float y, float hw, float hh, float r, float level = 1) {
    return {Form::Box, {x, y}, {hw, hh}, {}, r, 0, level};
}
Shape box_line(float x, float y, float hw, float hh, float r, float t) {
    return {Form::BoxLine, {x, y}, {hw, hh}, {}, r, t, 1};
}
Shape triangle(Point a, Point b, Point c) {
    return {Form::Triangle, a, b, c, 0, 0, 1};
}
Shape segment(Point a, Point b, float t) {
    return {Form::Segment, a, b, {}, 0, t, 1};
}

// The outline every kind draws around its face and menu buttons.
void add_frame(std::vector<Shape>& shapes, std::uint8_t kind) {
    switch (kind) {
        case 0:
            shapes.push_back(ring(64, 64, 54, 5));
            break;
        case 1:
            shapes.push_back(ring(64, 64, 55, 3));
            shapes.push_back(ring(64, 64, 47, 2));
            break;
        default:
            shapes.push_back(box_line(64, 64, 52, 52, 16, 5));
            break;
    }
}

// Directions in code order of the four-way families: the face buttons (south, east, west, north)
// and the pad and stick arrows (up, down, left, right).
constexpr std::array<Point, 4> face_offsets{{{0, 1}, {1, 0}, {-1, 0}, {0, -1}}};
// y grows downwards, so up is -1.
constexpr std::array<Point, 4> arrow_offsets{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};

// An arrow pointing along the direction, its tip 58 from the centre.
Shape arrow(Point d) {
    // {-d.y, d.x} is the direction turned by a right angle. Pointing right gives the tip (122, 64)
    // and the base corners (108, 78) and (108, 50).
    const Point tip{64 + d.x * 58, 64 + d.y * 58};
    const Point base{64 + d.x * 44, 64 + d.y * 44};
    return triangle(tip, {base.x - d.y * 14, base.y + d.x * 14}, {base.x + d.y * 14, base.y - d.x * 14});
}

// Shoulder, trigger and stick-press buttons: a body, the side marker and one to three bars.
void add_shoulder(std::vector<Shape>& shapes, std::uint8_t code) {
    // Codes 8 to 13 go in left and right pairs: code 11 is step 1 on the right.
    const int step = (code - 8) / 2;  // 0 shoulder, 1 trigger, 2 stick press
    const bool right = (code - 8) % 2 == 1;
    if (step == 0) shapes.push_back(box_line(64, 50, 46, 18, 12, 5));
    if (step == 1) shapes.push_back(box_line(64, 46, 30, 32, 14, 5));
    if (step == 2) {
        shapes.push_back(ring(64, 46, 32, 5));
        shapes.push_back(disc(64, 46, 13));
    }
    shapes.push_back(disc(right ? 100.0f : 28.0f, 100, 9));
    for (int bar = 0; bar <= step; ++bar) {
        // Centres the row of bars: one at 64, two at 56 and 72, three at 48, 64 and 80.
        const float x = 64 + static_cast<float>(bar * 2 - step) * 8;
        shapes.push_back(segment({x, 90}, {x, 112}, 3));
    }
}

void add_stick(std::vector<Shape>& shapes, std::uint8_t kind, std::uint8_t code) {
    const bool right = code >= 24;
    // Six codes a stick from 18: code 28 gives move 4 on the right stick.
    const int move = (code - 18) % 6;  // up, down, left, right, horizontal, vertical
    if (kind == 2) {
        shapes.push_back(box_line(64, 64, 36, 36, 12, 4));
    } else {
        shapes.push_back(ring(64, 64, 36, 4));
    }
    shapes.push_back(disc(64, 64, 16));
    if (move < 4) shapes.push_back(arrow(arrow_offsets[move]));
    if (move == 4) {
        shapes.push_back(arrow(arrow_offsets[2]));
        shapes.push_back(arrow(arrow_offsets[3]));
    }
    if (move == 5) {
        shapes.push_back(arrow(arrow_offsets[0]));
        shapes.push_back(arrow(arrow_offsets[1]));
    }
    shapes.push_back(disc(right ? 114.0f : 14.0f, 114, 7));
}

// Expects a kind already folded by sheet_kind, since add_stick compares it with 2 exactly.
std::vector<Shape> symbol(std::uint8_t kind, std::uint8_t code) {
    std::vector<Shape> shapes;
    if (code <= 3) {
        add_frame(shapes, kind);
        // The asked-for button is a filled disc, and the other three are small rings that show its
        // place.
        for (std::uint8_t other = 0; other < 4; ++other) {
            const Point d = face_offsets[other];
            const float x = 64 + d.x * 26, y = 64 + d.y * 26;
            shapes.push_back(other == code ? disc(x, y, 14) : ring(x, y, 9, 2));
        }
    } else if (code <= 7) {
        // The dim cross lies under one full-strength arm. For up that arm spans x 50 to 78 and y
        // 16 to 50, just the cross's upper arm.
        shapes.push_back(box(64, 64, 14, 48, 4, 0.4f));
        shapes.push_back(box(64, 64, 48, 14, 4, 0.4f));
        const Point d = arrow_offsets[code - 4];
        shapes.push_back(
            box(64 + d.x * 31, 64 + d.y * 31, d.x != 0 ? 17.0f : 14.0f, d.y != 0 ? 17.0f : 14.0f, 4));
    } else if (code <= 13) {
        add_shoulder(shapes, code);
    } else if (code == 14) {
        add_frame(shapes, kind);
        for (const float y : {46.0f, 64.0f, 82.0f}) shapes.push_back(segment({40, y}, {88, y}, 4));
    } else if (code == 15) {
        add_frame(shapes, kind);
        shapes.push_back(triangle({38, 64}, {80, 40}, {80, 88}));
    } else if (code == 16) {
        add_frame(shapes, kind);
        shapes.push_back(ring(64, 64, 32, 3));
        shapes.push_back(disc(64, 64, 20));
    } else if (code == 17) {
        shapes.push_back(box_line(64, 64, 54, 36, 10, 5));
        shapes.push_back(disc(64, 64, 7));
    } else {
        add_stick(shapes, kind, code);
    }
    return shapes;
}

void draw_cell(std::vector<std::uint8_t>& atlas, std::uint32_t left, std::uint32_t top,
               const std::vector<Shape>& shapes) {
    for (std::uint32_t row = 0; row < cell_side; ++row) {
        for (std::uint32_t column = 0; column < cell_side; ++column) {
            const Point p{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            // The strongest shape wins instead of a sum, so overlaps do not brighten. An edge
            // through the pixel centre covers 0.5 and is stored as 128.
            float cover = 0;
            for (const Shape& shape : shapes) {
                cover = std::max(cover, std::clamp(0.5f - distance(p, shape), 0.0f, 1.0f) * shape.level);
            }
            atlas[(top + row) * atlas_width + left + column] =
                static_cast<std::uint8_t>(cover * 255.0f + 0.5f);
        }
    }
}

struct Sheet {
    std::once_flag once;
    std::vector<std::uint8_t> png;
};

}  // namespace

// Two texts serve three sheets, because cell_codes differs only for kind 1. The views stay valid,
// as the strings are static.
std::string_view cell_table(std::uint8_t kind) {
    static const std::array<std::string, 2> tables{table_text(0), table_text(1)};
    return tables[sheet_kind(kind) == 1 ? 1 : 0];
}

std::vector<std::uint8_t> atlas_coverage(std::uint8_t kind) {
    kind = sheet_kind(kind);
    std::vector<std::uint8_t> atlas(std::size_t{atlas_width} * atlas_height, 0);
    const std::vector<std::uint8_t> codes = cell_codes(kind);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        draw_cell(atlas, static_cast<std::uint32_t>(i % 8) * cell_side,
                  static_cast<std::uint32_t>(i / 8) * cell_side, symbol(kind, codes[i]));
    }
    return atlas;
}

// call_once makes concurrent first callers wait for one drawing, and the static array keeps the
// returned span valid. Kind 2 needs a sheet of its own, as its frames and stick sockets differ.
std::span<const std::uint8_t> atlas_png(std::uint8_t kind) {
    static std::array<Sheet, 3> sheets;
    Sheet& sheet = sheets[sheet_kind(kind)];
    std::call_once(sheet.once,
                   [&] { sheet.png = png_write_grey(atlas_width, atlas_height, atlas_coverage(kind)); });
    return sheet.png;
}

}  // namespace zelk::gfx::button_pictures
