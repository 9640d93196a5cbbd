/*
 * Draws the quit question's plate in one of two forms: a strip of button hints, or the question
 * with pictures set into gaps in its text. The question is drawn in two passes: background and
 * text at the font's own size, then stretched in place, then the pictures on top at final size.
 * The gaps are therefore recorded in unstretched units and scaled again when the pictures are
 * placed.
 */
#include "drive/quit_plate.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/saturate.hpp"

namespace zelk::drive {

namespace {

constexpr std::int32_t margin = 6;
constexpr std::uint32_t text_slot = shell::keyboard_label_slot;

std::int32_t rounded(double v) {
    return math::saturating_i32(std::round(v));
}

void fill(PlateCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t rows) {
    for (std::int32_t r = 0; r < rows; ++r) canvas.hline(x, y + r, width, plate_colour);
}

}  // namespace

void draw_hint_plate(PlateCanvas& canvas, const PlateScreen& screen, const std::optional<shell::PlayerHints>& hints) {
    if (!hints || hints->hints.empty()) return;
    std::vector<std::int32_t> widths;
    for (const shell::ButtonHint& h : hints->hints) widths.push_back(canvas.text_width(h.label));
    const std::int32_t f = shell::hint_row_width(widths);
    // On an 800 by 600 screen the row starts at y = 162, centred across, and the fill reaches 8
    // beyond it on the left, right and top.
    const std::int32_t x = (screen.width - f) / 2, y = screen.height * 27 / 100;
    fill(canvas, x - 8, y - 8, f + 16, 48);
    shell::draw_button_row(canvas, hints->pad_kind, hints->hints, x, y);
}

void draw_question_plate(PlateCanvas& canvas, const PlateScreen& screen, const PreparedQuestion& q) {
    const std::int32_t h = canvas.line_height();
    const auto glyph = canvas.first_glyph_extent(q.text);
    // The first glyph's height sets the size of the picture gaps; the line height stands in when
    // the font gives no extent.
    const std::int32_t p = glyph ? glyph->height : h;
    // Limited to the letters present, so the loops never read past them. A count of 0 leaves the
    // text whole, without pictures.
    const std::uint32_t count = std::min<std::uint32_t>(q.count, static_cast<std::uint32_t>(q.letters.size()));

    // The pieces between the answer letters, the letters left out.
    std::vector<std::string> pieces;
    // "Quit (Y/N)" with two answers becomes "Quit (", "/" and ")". There is one more piece than
    // answers, the last possibly empty, which the drawing loop relies on.
    std::size_t from = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        pieces.push_back(q.text.substr(from, q.letters[k] - from));
        from = q.letters[k] + 1;
    }
    pieces.push_back(from < q.text.size() ? q.text.substr(from) : std::string());
    std::vector<std::int32_t> widths;
    std::int32_t width = 0;
    for (const std::string& piece : pieces) {
        widths.push_back(canvas.text_width(piece));
        width += widths.back();
    }
    std::int32_t sp = canvas.text_width(" ") / 2;
    if (sp < 3) sp = 2;
    // Each answer takes a gap of p with sp on both sides, in addition to the text and the outer
    // margins.
    const std::int32_t w = width + 2 * margin + (p + 2 * sp) * static_cast<std::int32_t>(count);
    const std::int32_t v = h + 2 * margin;

    // The scale follows the height from 600 upwards but never lets the plate exceed the screen's
    // width: a plate 400 wide on 1600 by 1200 gets min(4, 2) = 2.
    const float s = std::min(static_cast<float>(screen.width) / static_cast<float>(w),
                             std::max(static_cast<float>(screen.height) / 600.0f, 1.0f));
    const std::int32_t ws = rounded(static_cast<double>(w) * s), vs = rounded(static_cast<double>(v) * s);
    // Centred by the stretched width, because the stretch keeps the top left corner where the
    // plate is first drawn.
    const std::int32_t x = (screen.width - ws) / 2;
    std::int32_t top = screen.height * 22 / 100 - rounded(6.0 * s);
    if (top <= 0) top = 0;

    fill(canvas, x, top, w, v);
    std::vector<std::int32_t> rooms;
    std::int32_t at = x + margin;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        (void)canvas.draw_text(text_slot, at, top + margin, pieces[i]);
        at += widths[i];
        if (i < count) {
            const std::int32_t room = at + sp;
            // Kept relative to the plate's left edge, since the stretch starts there.
            rooms.push_back(room - x);
            at = room + p + sp;
        }
    }
    // Must come after all the text and before any picture, or the pictures would be stretched too.
    canvas.scaled_region(x, top, w, v, ws, vs);

    const std::int32_t z = rounded(static_cast<double>(p) * s);
    const std::int32_t centre =
        top + (glyph ? rounded((glyph->top + margin) * static_cast<double>(s)) : rounded(6.0 * s)) + z / 2;
    for (std::uint32_t k = 0; k < count; ++k) {
        const auto ink = canvas.picture_start(q.device_kind, q.pictures[k]);
        const float o = ink ? ink->top : 0.0f, m = ink ? ink->bottom : 1.0f;
        // Enlarges the picture so that its inked part, not its full square, is z high: with z = 20
        // and ink from 0.1 to 0.9, a is 25. The floor of 0.1 prevents a division by zero and
        // bounds the size.
        const std::int32_t a = rounded(z / std::max(static_cast<double>(m - o), 0.1));
        const std::int32_t px = x + rounded(rooms[k] * static_cast<double>(s)) + (z - a) / 2;
        // Puts the middle of the ink, not of the square, on the letters' centre line.
        const std::int32_t py = centre - rounded(static_cast<double>(o + m) * a * 0.5);
        (void)canvas.draw_button_picture(q.device_kind, q.pictures[k], px, py, a);
    }
}

}  // namespace zelk::drive
