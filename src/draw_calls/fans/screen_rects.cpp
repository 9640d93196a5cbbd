/*
 * Draws textured rectangles as two triangles each, placing them on screens wider than 4:3 by an
 * anchor instead of stretching everything. The drawing functions here come down to the same three
 * steps, whose order matters because they share the recorder's fan buffer: fill_quad writes the
 * unscaled corners, add_scaled_rect scales them in place and adds texture coordinates, and
 * record_draw notes the result. Rectangles and scales come from a byte record, which
 * draw_anchored_rect also writes to.
 */
#include "draw_calls/fans/screen_rects.hpp"

#include <algorithm>
#include <string>

#include "draw_calls/states/states.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::draw_calls::fans {

namespace {

using x87::Value;

// Narrows to float once, after the product.
float rounded_product(float a, float b) {
    return (Value(a) * Value(b)).f32();
}

Rect rect_at(const Image<1640>& bytes, std::size_t at) {
    return {bytes.i32(at), bytes.i32(at + 4), bytes.i32(at + 8), bytes.i32(at + 12)};
}
void put_rect(Image<1640>& bytes, std::size_t at, const Rect& r) {
    bytes.set_i32(at, r.x);
    bytes.set_i32(at + 4, r.y);
    bytes.set_i32(at + 8, r.width);
    bytes.set_i32(at + 12, r.height);
}


// The quad block of the rectangle in the colour: z 0, rhw 1, specular 0.
void fill_quad(DrawRecorder& recorder, const Rect& r, std::uint32_t colour) {
    session::borrow_for_writing(recorder.fan_borrow);
    session::WriteHold hold(recorder.fan_borrow);
    const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
    const float x1 = static_cast<float>(r.x + r.width), y1 = static_cast<float>(r.y + r.height);
    // Corner order is top left, top right, bottom left, bottom right. The texture coordinates and
    // the triangles in record_draw rely on it.
    const std::array<std::array<float, 2>, 4> corners{{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}};
    for (std::size_t i = 0; i < 4; ++i) recorder.fan[i] = {corners[i][0], corners[i][1], 0.0f, 1.0f, colour, 0, 0, 0};
}

// A negative borrow means a writer holds the store. This only checks; it takes no hold of its own.
void check_store_free(const ScreenStore& store) {
    if (store.borrow < 0) panic(std::string(session::already_mutably_borrowed));
}

}  // namespace

RectScales scales_of(const Image<1640>& bytes) {
    return {bytes.f32(scales_at), bytes.f32(scales_at + 4), bytes.f32(scales_at + 8)};
}

// Expects the unscaled corners in the first four fan vertices and overwrites them, so a second
// call without a new fill_quad would scale them twice.
void add_scaled_rect(DrawRecorder& recorder, const Rect& texture, const RectScales& scales, ScreenSize screen,
                     const RectAnchor& anchor, float& scratch) {
    session::borrow_for_writing(recorder.fan_borrow);
    session::WriteHold hold(recorder.fan_borrow);
    auto& q = recorder.fan;
    const float s0 = scales.texture;
    const float u0 = rounded_product(static_cast<float>(texture.x), s0);
    // The far edge is summed before scaling, rather than adding a scaled width to u0, so it is
    // rounded on its own; v1 is made the same way.
    const float u1 = (Value(Value(texture.x) + Value(texture.width)).f64() * Value(s0)).f32();
    const float v0 = rounded_product(static_cast<float>(texture.y), s0);
    const float v1 = (Value(Value(texture.y) + Value(texture.height)).f64() * Value(s0)).f32();
    const std::array<std::array<float, 2>, 4> uv{{{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}};
    for (std::size_t i = 0; i < 4; ++i) q[i].u = uv[i][0], q[i].v = uv[i][1];

    const float hx = (Value(screen.width) * Value(scales.horizontal)).f32();
    // Overwritten below: on return scratch holds the vertical factor.
    scratch = hx;
    const std::uint64_t W = screen.width, H = screen.height;
    // Wider than 4:3, compared in 64-bit whole numbers: 1920x1080 passes (5760 > 4320), 1024x768
    // does not (3072 on both sides).
    if (anchor.type != plain && 3 * W > 4 * H) {
        // G is the scale that fits a 600-unit height and E the width left beside 800 such units.
        // 1920x1080 gives G 1.8 and E 480, so centred shifts by 240 and right by 480.
        const double G = static_cast<double>(H) / 600.0, E = static_cast<double>(W) - 800.0 * G;
        double I = E * 0.5, slope = G;
        switch (anchor.type) {
            case centred: I = E * 0.5; break;
            case left: I = 0; break;
            case right: I = E; break;
            case stretched: {
                const double N = anchor.left_edge, A = anchor.right_edge;
                static constexpr std::array<double, 3> fractions{0.0, 0.5, 1.0};
                if (anchor.right_edge > anchor.left_edge) {
                    const double P = anchor.anchor == 0 ? 0.0 : anchor.anchor == 1 ? 0.5 : 1.0;
                    const double T = fractions[std::min<std::size_t>(anchor.target, 2)] * E + G * A;
                    const double O = (T - (E * P + G * N)) / (A - N);
                    I = E * P + G * N - N * O;
                    slope = O;
                } else {
                    I = E * 0.5;
                }
                // Keeps the stretched position of the quad's centre but its unstretched width.
                // Continuing the example, corners 200 and 300 have their centre 250 at 570; with
                // slope 1.8 the shift becomes 120 and the corners land at 480 and 660.
                if (anchor.centre == 1) {
                    double lo = q[0].x, hi = q[0].x;
                    for (std::size_t i = 1; i < 4; ++i) lo = std::min<double>(lo, q[i].x), hi = std::max<double>(hi, q[i].x);
                    const double C = (hi + lo) * 0.5;
                    I = I + slope * C - C * G;
                    slope = G;
                }
                break;
            }
            default: break;
        }
        for (std::size_t i = 0; i < 4; ++i) q[i].x = static_cast<float>(q[i].x * slope + I);
    } else {
        // Plain rectangles, and all of them on screens of 4:3 or narrower, fill the width by the
        // plain factor; the anchor plays no part.
        for (std::size_t i = 0; i < 4; ++i) q[i].x = rounded_product(q[i].x, hx);
    }
    const float hy = (Value(screen.height) * Value(scales.vertical)).f32();
    scratch = hy;
    for (std::size_t i = 0; i < 4; ++i) q[i].y = rounded_product(q[i].y, hy);
}

void record_draw(std::int32_t& result, DrawRecorder& recorder) {
    session::borrow_for_reading(recorder.fan_borrow);
    std::array<ScreenVertex, 4> quad{};
    {
        // The hold ends before the noting, which works on the copy.
        session::ReadHold hold(recorder.fan_borrow);
        std::copy_n(recorder.fan.begin(), 4, quad.begin());
    }
    // Both triangles share the edge between corners 1 and 2 and are listed so that they wind the
    // same way.
    const std::array<ScreenVertex, 3> first{quad[0], quad[1], quad[2]}, second{quad[2], quad[1], quad[3]};
    states::note_fan(recorder, first);
    states::note_fan(recorder, second);
    result = -1;
}

void draw_screen_rect(std::int32_t& result, ScreenStore& store, std::int32_t left_edge, std::int32_t right_edge,
                      ScreenSize screen, DrawRecorder& recorder, const Rect& texture, std::uint32_t kind,
                      std::uint32_t colour, float& scratch) {
    check_store_free(store);
    struct Row {
        std::size_t at;
        RectAnchor anchor;
        bool caller_edges, own_edges;
    };
    static constexpr std::array<Row, 8> rows{{
        {96, {plain}, false, false},
        {176, {stretched, 0, 2, 0}, true, false},
        {192, {stretched, 0, 2, 1}, true, false},
        {208, {stretched, 0, 2, 1}, true, false},
        {112, {left}, false, false},
        {128, {stretched, 0, 1, 0}, false, true},
        {144, {centred}, false, false},
        {160, {stretched, 1, 2, 0}, false, true},
    }};
    // Only the low three bits count, so kind 8 draws row 0.
    const Row& row = rows[kind & 7];
    const Rect r = rect_at(store.bytes, row.at);
    RectAnchor anchor = row.anchor;
    if (row.caller_edges) anchor.left_edge = static_cast<std::uint32_t>(left_edge), anchor.right_edge = static_cast<std::uint32_t>(right_edge);
    // The rectangle's own sides serve as the edges, so they land exactly on the anchored places.
    if (row.own_edges) anchor.left_edge = static_cast<std::uint32_t>(r.x), anchor.right_edge = static_cast<std::uint32_t>(r.x + r.width);
    fill_quad(recorder, r, colour);
    add_scaled_rect(recorder, texture, scales_of(store.bytes), screen, anchor, scratch);
    record_draw(result, recorder);
}

void draw_placed_rect(std::int32_t& result, ScreenStore& store, ScreenSize screen, DrawRecorder& recorder,
                      const Rect& texture, const Rect& rect, std::uint32_t colour, float& scratch) {
    check_store_free(store);
    draw_placed_rect(result, store.bytes, screen, recorder, texture, rect, colour, scratch);
}

void draw_placed_rect(std::int32_t& result, Image<1640>& bytes, ScreenSize screen, DrawRecorder& recorder,
                      const Rect& texture, const Rect& rect, std::uint32_t colour, float& scratch) {
    // Left below 400, centred from 400 to 695, right from 696. As the comparison is unsigned, a
    // negative x counts as right.
    const auto x = static_cast<std::uint32_t>(rect.x);
    draw_anchored_rect(result, bytes, screen, recorder, texture, rect, colour, x < 400 ? left : x < 696 ? centred : right,
                       scratch);
}

void draw_anchored_rect(std::int32_t& result, Image<1640>& bytes, ScreenSize screen, DrawRecorder& recorder,
                        const Rect& texture, const Rect& rect, std::uint32_t colour, Placement placement,
                        float& scratch) {
    RectAnchor anchor;
    anchor.type = placement;
    // Each call replaces the rectangles left in the record by the one before.
    put_rect(bytes, placed_screen_at, rect);
    put_rect(bytes, placed_texture_at, texture);
    fill_quad(recorder, rect, colour);
    add_scaled_rect(recorder, texture, scales_of(bytes), screen, anchor, scratch);
    record_draw(result, recorder);
}

namespace {

// The bar's pieces: the record's rectangle each is drawn at and the picture entry it is cut from.
// Which rectangles and pictures make the bar is this game's own choice: the bar lies between the
// strip's time boxes (rectangle 5), its markers are rectangles 6 and 7, and the rows under it
// rectangles 1 to 4; the pictures are the sheet's entries 16 (the track), 33 (the marked part's
// band, and the marks in it), 32 (the position's needle) and 34 (the line of the rows).
struct BarPieceLook {
    std::uint32_t rectangle, picture;
};
constexpr BarPieceLook bar_looks[8] = {{5, 16}, {5, 33}, {6, 33}, {7, 32}, {1, 34}, {2, 34}, {3, 34}, {4, 34}};
constexpr std::size_t picture_entries_at = 272;

}  // namespace

Result<std::array<Rect, 2>> bar_piece_rects(const Image<1640>& bytes, const BarPiece& piece) {
    // The piece indexes bar_looks, so it is checked before the lookup.
    if (piece.piece >= std::size(bar_looks)) return Error::bad_input(std::string(bar_piece_past));
    const BarPieceLook look = bar_looks[piece.piece];
    // Rectangles are 16 bytes apart. Piece 3 takes rectangle 7 and picture 32, whose entry starts
    // at 272 + 512 = 784. The caller may replace only x and width; y and height stay the record's.
    Rect screen = rect_at(bytes, screen_rects_at + 16 * std::size_t{look.rectangle});
    if (piece.x) screen.x = *piece.x;
    if (piece.width) screen.width = *piece.width;
    return std::array<Rect, 2>{screen, rect_at(bytes, picture_entries_at + 16 * std::size_t{look.picture})};
}

Status draw_bar_piece(Image<1640>& bytes, ScreenSize screen, DrawRecorder& recorder, const BarPiece& piece,
                      std::uint32_t colour) {
    const std::array<Rect, 2> rects = ZELK_TRY(bar_piece_rects(bytes, piece));
    std::int32_t result = 0;
    float scratch = 0;
    // The pair holds the screen rectangle first, while the call takes the texture first. The
    // colour's top byte is forced to 0xFF.
    draw_anchored_rect(result, bytes, screen, recorder, rects[1], rects[0], 0xFF000000u | colour, centred, scratch);
    return ok();
}

}  // namespace zelk::draw_calls::fans
