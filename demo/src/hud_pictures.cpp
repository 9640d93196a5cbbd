#include "zelk/demo/hud_pictures.hpp"

#include <numbers>
#include <string>

#include "painter.hpp"
#include "zelk/base/memory/hud_record.hpp"

namespace zelk::demo {
namespace {

using painting::Colour;
using painting::Picture;
using painting::colour_of;
namespace hr = race::hud_record;

constexpr std::uint16_t sheet_side = 256;

// The project's colours of the HUD beside its face and ink: the rims, the dial's minor ticks and
// red zone, the needle.
constexpr Colour face_dark = colour_of(hud_face_dark), face_light = colour_of(hud_face_light);
constexpr Colour ink = colour_of(hud_ink), marker_ink = colour_of(hud_marker_ink);
constexpr Colour rim = colour_of(0xB8A8C8), minor_tick = colour_of(0xA898B8), red_zone = colour_of(0xE0402C),
                 needle = colour_of(0xFF5A1E), amber = colour_of(0xFFC840);

// The face, in its chequer of two shades, over the pixels of the box that `covers` takes.
template <typename Covers>
void face_where(Picture& p, int x0, int y0, int x1, int y1, Covers covers) {
    p.paint_each(x0, y0, x1, y1, [](int x, int y) { return (x + y) % 2 == 0 ? face_dark : face_light; }, covers);
}

// The face over the rectangle, its corners rounded by the radius.
void face(Picture& p, double x0, double y0, double x1, double y1, double radius) {
    face_where(p, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)),
               painting::rounded_box(x0, y0, x1, y1, radius));
}

void face(Picture& p, const hr::SpriteRect& r, double radius = 2) {
    face(p, r.u, r.v, r.u + r.w, r.v + r.h, radius);
}

// A sprite's face with its text in the ink, a pixel in from each side.
void label(Picture& p, const hr::SpriteRect& r, std::string_view text, const Colour& colour = ink) {
    face(p, r);
    p.text(r.u + 1, r.v + 1, r.u + r.w - 1, r.v + r.h - 1, text, colour);
}

// A decimal point: a dot on the digits' baseline (the text would stand it in the middle).
void point(Picture& p, const hr::SpriteRect& r) {
    face(p, r);
    const double radius = r.h / 9.0 * 1.2, cx = r.u + r.w / 2.0, cy = r.v + r.h - 1 - radius;
    p.paint(r.u, r.v, r.u + r.w, r.v + r.h, ink, painting::disc(cx, cy, radius));
}

// The rev dial in the 128 x 128 square from (left, top): a round face with a light rim, ticks for
// each thousand turns a minute and their numbers, the needle's hub in the middle, where the
// needle turns. The needle stands straight up at no turns and turns clockwise with them (the
// gauge's turn grows with the value, the sine table's step the other way): 0 at the top, round
// three quarters of the face to 9, the last two in red.
void dial(Picture& p, int left, int top) {
    const double cx = left + 63.5, cy = top + 63.5;
    face(p, cx - 63, cy - 63, cx + 63, cy + 63, 63);
    p.paint(left, top, left + 128, top + 128, rim, painting::ring(cx, cy, 59, 62.5));
    constexpr int thousands = 9;
    constexpr double first = 90, sweep = 270;  // degrees, counter-clockwise from the right
    for (int k = 0; k <= 2 * thousands; ++k) {
        const double a = (first - sweep * k / (2 * thousands)) * std::numbers::pi / 180;
        const double c = std::cos(a), s = -std::sin(a);
        const bool major = k % 2 == 0, red = k >= 2 * (thousands - 2);
        const double inner = major ? 47 : 51;
        p.paint(left, top, left + 128, top + 128, red ? red_zone : major ? ink : minor_tick,
                painting::stroke(cx + inner * c, cy + inner * s, cx + 57 * c, cy + 57 * s, major ? 3 : 1.6));
        if (!major) continue;
        const double tx = cx + 37 * c, ty = cy + 37 * s;
        p.text(static_cast<int>(tx - 7), static_cast<int>(ty - 6), static_cast<int>(tx + 7), static_cast<int>(ty + 6),
               std::to_string(k / 2), red ? red_zone : ink);
    }
    // The unit in the quarter the scale leaves free, up on the left.
    p.text(static_cast<int>(cx - 36), static_cast<int>(cy - 24), static_cast<int>(cx - 8), static_cast<int>(cy - 14),
           "x1000", minor_tick, Typeface::sans);
    p.paint(left, top, left + 128, top + 128, rim, painting::disc(cx, cy, 5));
}

// A pace-note sign: a white arrow up from the plate's foot that bends right, the sharper the
// higher the sign's kind (its mirrored sprite bends left).
void sign(Picture& p, const hr::SpriteRect& r, int kind) {
    face(p, r, 5);
    const double turn = (20 + 20.0 * kind) * std::numbers::pi / 180;
    const double x0 = r.u + r.w * 0.35, foot = r.v + r.h - 7.0, knee = r.v + r.h * 0.55;
    const double length = std::min(r.w * 0.55, r.h * 0.4);
    const double dx = std::sin(turn), dy = -std::cos(turn);
    const double tx = x0 + length * dx, ty = knee + length * dy;
    const int u1 = r.u + r.w, v1 = r.v + r.h;
    p.paint(r.u, r.v, u1, v1, ink, painting::stroke(x0, foot, x0, knee, 6));
    p.paint(r.u, r.v, u1, v1, ink, painting::stroke(x0, knee, tx - 4 * dx, ty - 4 * dy, 6));
    // The head: a triangle pointing along the arrow's last stretch.
    const double nx = -dy, ny = dx;
    p.paint(r.u, r.v, u1, v1, ink,
            painting::triangle({tx + 5 * dx, ty + 5 * dy}, {tx - 6 * dx + 8 * nx, ty - 6 * dy + 8 * ny},
                               {tx - 6 * dx - 8 * nx, ty - 6 * dy - 8 * ny}));
}

// The effects' pieces: a glow (a disc brightest in its middle), a halo (a wide soft ring), a ring
// (a thin one) or the spark's small dot, the tint scaled by the light, black at the piece's edge
// and the key past it. The flare adds its pieces' light over the view: black adds nothing.
enum class EffectPiece : std::uint8_t { glow, halo, ring, spark };
void effect_piece(Picture& p, const SheetCell& cell, EffectPiece piece, const Colour& tint, double strength) {
    const double half = effect_cell_side / 2.0, cx = cell.u + half, cy = cell.v + half;
    for (int y = cell.v; y < cell.v + effect_cell_side; ++y)
        for (int x = cell.u; x < cell.u + effect_cell_side; ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / half;  // 1 at the cell's edge
            if (r >= 1) continue;
            const double light = piece == EffectPiece::ring    ? std::max(0.0, 1 - std::abs(r - 0.78) / 0.16)
                                 : piece == EffectPiece::halo  ? std::max(0.0, 1 - std::abs(r - 0.62) / 0.3)
                                 : piece == EffectPiece::spark ? std::max(0.0, 1 - r / 0.45)
                                                               : (1 - r) * (1 - r);
            p.set(x, y, painting::blend(colour_of(0x000000), tint, light * strength));
        }
}

// The lens flare's pieces, cells 64 to 73 in turn (the project's choice): the sun's own glow, bright
// and warm (the flare's first part, at the sun's place), then tinted glows, thin rings and wide
// halos at about half strength for the parts along the line, so that the flare reads as light in
// the lens (over the bright sky its light still fills a channel or two), not as shapes over the view.
struct FlarePiece {
    EffectPiece piece;
    std::uint32_t tint;
    double strength;
};
constexpr std::array<FlarePiece, flare_cells.size()> flare_pieces{{
    {EffectPiece::glow, 0xFFF4DC, 1.0},
    {EffectPiece::halo, 0xFFE0A8, 0.45},
    {EffectPiece::glow, 0xFFD890, 0.6},
    {EffectPiece::ring, 0x90C8FF, 0.6},
    {EffectPiece::glow, 0xB8F0B8, 0.6},
    {EffectPiece::ring, 0xFFB880, 0.6},
    {EffectPiece::glow, 0xA8D8FF, 0.6},
    {EffectPiece::ring, 0xE0B8FF, 0.55},
    {EffectPiece::glow, 0xA8E8D0, 0.55},
    {EffectPiece::halo, 0xC8F0E0, 0.5},
}};

// The main sheet (slot 192): the pace-note signs, the stage bar's marker, the map's marker (whose
// middle holds the solid texel the HUD's plain quads take), the rev dial and the map's frame.
Picture main_sheet() {
    const auto s = hr::initial_sprites();
    Picture p(sheet_side, sheet_side, painting::key);
    for (int k = 0; k < 8; ++k) sign(p, s[76 + static_cast<std::size_t>(k)], k);
    // The stage bar's marker: a pin pointing down at the car's place on the bar.
    const hr::SpriteRect pin = s[92];
    const double pcx = pin.u + pin.w / 2.0;
    p.paint(pin.u, pin.v, pin.u + pin.w, pin.v + pin.h, marker_ink, painting::disc(pcx, pin.v + 8.5, 8));
    p.paint(pin.u, pin.v, pin.u + pin.w, pin.v + pin.h, marker_ink,
            painting::triangle({pin.u + 1.5, pin.v + 11.0}, {pin.u + pin.w - 1.5, pin.v + 11.0}, {pcx, pin.v + pin.h - 0.5}));
    const hr::SpriteRect dot = s[93];
    p.paint(dot.u, dot.v, dot.u + dot.w, dot.v + dot.h, marker_ink, painting::disc(dot.u + dot.w / 2.0, dot.v + dot.h / 2.0, 6.8));
    // The solid texel (hr's solid_u, solid_v: 248, 8) and its neighbours, which filtering reads.
    for (int y = 7; y <= 9; ++y)
        for (int x = 247; x <= 249; ++x) p.set(x, y, colour_of(0xFFFFFF));
    dial(p, s[94].u, s[94].v);
    // The lens flare's pieces and the spark.
    for (std::size_t k = 0; k < flare_cells.size(); ++k)
        effect_piece(p, flare_cells[k], flare_pieces[k].piece, colour_of(flare_pieces[k].tint), flare_pieces[k].strength);
    effect_piece(p, spark_cell, EffectPiece::spark, colour_of(0xFFF0C0), 1.0);
    // The map's frame: a ring round the map's disc, open in the middle where the map shows.
    const hr::SpriteRect map = s[95];
    const double mcx = map.u + map.w / 2.0, mcy = map.v + map.h / 2.0;
    face_where(p, map.u, map.v, map.u + map.w, map.v + map.h, painting::ring(mcx, mcy, 56, 63));
    p.paint(map.u, map.v, map.u + map.w, map.v + map.h, rim, painting::ring(mcx, mcy, 55, 56.5));
    return p;
}

// The digits' sheet (slot 193): the place's large digits, the main time's and the readout's
// middle digits, the time boxes' small ones and their signs, the boxes' labels, the gears and
// their plate, the stopwatch, the needle and the car icons.
Picture digits_sheet() {
    const auto s = hr::initial_sprites();
    Picture p(sheet_side, sheet_side, painting::key);
    for (std::size_t d = 0; d < 10; ++d) {
        const std::string digit = std::to_string(d);
        label(p, s[2 + d], digit);
        label(p, s[12 + d], digit);
        label(p, s[24 + d], digit);
    }
    label(p, s[22], ":");
    point(p, s[23]);
    label(p, s[34], "+");
    label(p, s[35], "-");
    label(p, s[36], ":");
    point(p, s[37]);
    for (std::size_t k = 38; k <= 40; ++k) face(p, s[k]);
    for (std::size_t k = 41; k <= 63; ++k) label(p, s[k], "SPLIT", amber);
    constexpr std::string_view gears[9] = {"R", "N", "1", "2", "3", "4", "5", "6", "7"};
    for (std::size_t g = 0; g < 9; ++g) label(p, s[64 + g], gears[g]);
    // The gear's plate: a face with a light rim under the gear, its word at the foot.
    const hr::SpriteRect plate = s[73];
    face(p, plate, 6);
    p.paint(plate.u, plate.v, plate.u + plate.w, plate.v + plate.h, rim,
            [&](double x, double y) {
                return painting::rounded_box(plate.u, plate.v, plate.u + plate.w, plate.v + plate.h, 6)(x, y) &&
                       !painting::rounded_box(plate.u + 2, plate.v + 2, plate.u + plate.w - 2, plate.v + plate.h - 2, 4)(x, y);
            });
    // The stopwatch beside the main time: a dial, its crown and a hand.
    const hr::SpriteRect watch = s[74];
    face(p, watch);
    const double wcx = watch.u + watch.w / 2.0, wcy = watch.v + watch.h / 2.0 + 3;
    const int wu1 = watch.u + watch.w, wv1 = watch.v + watch.h;
    p.paint(watch.u, watch.v, wu1, wv1, ink, painting::ring(wcx, wcy, 7.5, 10));
    p.paint(watch.u, watch.v, wu1, wv1, ink, painting::stroke(wcx, wcy - 10, wcx, wcy - 14, 4));
    p.paint(watch.u, watch.v, wu1, wv1, amber, painting::stroke(wcx, wcy, wcx + 4, wcy - 5, 2));
    // The needle: a bar from its tip (amber) down to the hub (texel row 242.5, where it turns),
    // its tail past the hub grey, in columns 252 to 254; the columns either side stay the key.
    for (int y = 202; y < sheet_side; ++y)
        for (int x = 252; x <= 254; ++x) p.set(x, y, y > 245 ? rim : x == 253 || y > 215 ? needle : amber);
    // The car icons: a car seen from the side in each car's colour, two cells a row, four rows.
    race::HudRecord record = race::initial_hud_record();
    for (std::uint32_t car = 0; car < 8; ++car) {
        const int u = car % 2 == 0 ? 173 : 214, v = (car < 4 ? 104 : 148) + ((car & 2) != 0 ? 21 : 0);
        face(p, u, v, u + 41, v + 21, 0);
        const Colour body = colour_of(record.u32(hr::car_colours + 4 * car));
        p.paint(u, v, u + 41, v + 21, body, painting::rounded_box(u + 4, v + 8, u + 37, v + 15, 2.5));
        p.paint(u, v, u + 41, v + 21, body, painting::rounded_box(u + 12, v + 3, u + 29, v + 10, 3));
        p.paint(u, v, u + 41, v + 21, face_dark, painting::rounded_box(u + 15, v + 5, u + 26, v + 9, 1));
        for (const int wheel : {11, 30}) p.paint(u, v, u + 41, v + 21, colour_of(0x141018), painting::disc(u + wheel, v + 15.5, 3.2));
    }
    return p;
}

// The second dial's sheet (slot 194): the dial alone, at the top left.
Picture dial_sheet() {
    Picture p(sheet_side, sheet_side, painting::key);
    const hr::SpriteRect second = hr::initial_sprites()[96];
    dial(p, second.u, second.v);
    return p;
}

// A countdown plate: its text centred, as large as fits inside a clear margin (the quad's edges
// sample the plate's border), with its outline; the rest the key.
Picture countdown_sheet(const CountdownPlate& plate) {
    constexpr int margin = 16, outline = 8;
    Picture p(sheet_side, sheet_side, painting::key);
    p.outlined_text(margin, margin, sheet_side - margin, sheet_side - margin, plate.text, colour_of(plate.ink),
                    colour_of(countdown_outline), outline);
    return p;
}

}  // namespace

std::optional<Bytes> hud_plate_picture(std::uint32_t plate) {
    switch (plate) {
        case hud_main_plate: return main_sheet().file();
        case hud_digits_plate: return digits_sheet().file();
        case hud_dial_plate: return dial_sheet().file();
        case hud_name_plates[0]:
        case hud_name_plates[1]: {
            Picture p(sheet_side, sheet_side, face_dark);
            face(p, 0, 0, sheet_side, sheet_side, 0);
            return p.file();
        }
        default:
            for (const CountdownPlate& countdown : countdown_plates)
                if (countdown.plate == plate) return countdown_sheet(countdown).file();
            return std::nullopt;
    }
}

}  // namespace zelk::demo
