// Rectangles of the 800 x 600 layout noted as two triangles in a recorder's quad block (the first
// four vertices of its fan buffer: top-left, top-right, bottom-left, bottom-right), with their
// texture coordinates and scaled to the screen; on a screen wider than 4:3 a quad is placed in the
// extra width by its placement (centred, left, right, or stretched between two anchors).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "draw_calls/states/records.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::draw_calls::fans {

struct Rect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};
// Texels to texture coordinates, and layout pixels to screen pixels on a plain scale.
struct RectScales {
    float texture = 0, horizontal = 0, vertical = 0;
};
enum Placement : std::uint8_t { plain = 0, centred = 1, left = 2, right = 3, stretched = 4 };
struct RectAnchor {
    std::uint8_t type = plain;
    std::uint8_t anchor = 0;  // 0 -> 0.0, 1 -> 0.5, else 1.0 of the extra width
    std::uint8_t target = 0;  // index into {0.0, 0.5, 1.0}
    std::uint8_t centre = 0;  // 1: keep the size, move the centre only
    std::uint32_t left_edge = 0, right_edge = 0;  // N and A, layout x
};
struct ScreenSize {
    std::uint32_t width = 0, height = 0;
};

// Texture coordinates of the four quad vertices, and their layout x and y scaled to the screen;
// `scratch` keeps W s1, then H s2.
void add_scaled_rect(DrawRecorder& recorder, const Rect& texture, const RectScales& scales, ScreenSize screen,
                     const RectAnchor& anchor, float& scratch);
// Notes the quad block as (q0, q1, q2) and (q2, q1, q3); the result word becomes -1.
void record_draw(std::int32_t& result, DrawRecorder& recorder);

// The views owner's screen store as these quads read it: eight screen rectangles at 96..223, the
// last placed rectangles at 240..271 and the scales at 840..851.
struct ScreenStore {
    session::BorrowFlag borrow = 0;
    Image<1640> bytes;
};
inline constexpr std::size_t screen_rects_at = 96, placed_screen_at = 240, placed_texture_at = 256, scales_at = 840;
// The scales of 2D quads the record holds (texels, layout pixels across and down).
RectScales scales_of(const Image<1640>& bytes);

// One of the eight fixed screen rectangles (its placement by kind), in the colour.
// Used by: nothing (the viewer's rows "also use" it, but no step lays out the eight screen rectangles
// at 96..223 that it draws; the viewer places its pieces through draw_placed_rect).
void draw_screen_rect(std::int32_t& result, ScreenStore& store, std::int32_t left_edge, std::int32_t right_edge,
                      ScreenSize screen, DrawRecorder& recorder, const Rect& texture, std::uint32_t kind,
                      std::uint32_t colour, float& scratch);
// A rectangle placed by its x (unsigned): below 400 left, below 696 centred, else right. The
// screen and texture rectangles are kept in the store at 240 and 256.
void draw_placed_rect(std::int32_t& result, ScreenStore& store, ScreenSize screen, DrawRecorder& recorder,
                      const Rect& texture, const Rect& rect, std::uint32_t colour, float& scratch);
// The same over the record's bytes alone, for a holder that keeps the record behind its own borrow.
void draw_placed_rect(std::int32_t& result, Image<1640>& store, ScreenSize screen, DrawRecorder& recorder,
                      const Rect& texture, const Rect& rect, std::uint32_t colour, float& scratch);
// A rectangle placed as the caller says (a layout centred across a wide screen: `centred`); its
// rectangles kept in the record at 240 and 256 as the placed ones are.
void draw_anchored_rect(std::int32_t& result, Image<1640>& store, ScreenSize screen, DrawRecorder& recorder,
                        const Rect& texture, const Rect& rect, std::uint32_t colour, Placement placement,
                        float& scratch);

// The replay viewer's time bar, piece 0 to 7, from the viewer screen record's rectangles and
// picture entries, centred across: 0 the bar, 1 the marked part (x and width the caller's), 2 a
// mark's marker and 3 the position marker (x the caller's), 4 to 7 the rows below it.
inline constexpr std::string_view bar_piece_past = "a time bar piece past the 8";
struct BarPiece {
    BarPiece(std::uint32_t n = 0, std::optional<std::int32_t> at = std::nullopt,
             std::optional<std::int32_t> across = std::nullopt)
        : piece(n), x(at), width(across) {}
    std::uint32_t piece;
    std::optional<std::int32_t> x, width;
};
Status draw_bar_piece(Image<1640>& store, ScreenSize screen, DrawRecorder& recorder, const BarPiece& piece,
                      std::uint32_t colour);
// The screen rectangle and the sheet's picture of a piece, as draw_bar_piece draws them.
Result<std::array<Rect, 2>> bar_piece_rects(const Image<1640>& store, const BarPiece& piece);

}  // namespace zelk::draw_calls::fans
