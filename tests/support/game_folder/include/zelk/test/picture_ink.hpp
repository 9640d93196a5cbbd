// Where the game's 800 x 600 picture lies in a grab of a larger virtual display (centred), which
// of its rows hold drawn pixels and where the demo folder's sprites stand, for the played tests
// and walks that read a screen's texts and sprites by place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <vector>

#include "zelk/demo/menu_pictures.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {

inline constexpr std::uint32_t played_picture_width = 800, played_picture_height = 600;

struct PictureRect {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

inline PictureRect picture_of(const ScreenGrab& grab) {
    const std::uint32_t x = (grab.width - played_picture_width) / 2, y = (grab.height - played_picture_height) / 2;
    return {x, y, x + played_picture_width, y + played_picture_height};
}

// Whether a pixel is the paint colour `paint` (a car picture's squares), within `step` of each of
// its channels (through the frame's colours).
inline bool car_paint_at(std::uint32_t pixel, const std::array<std::uint8_t, 3>& paint, int step) {
    for (std::uint32_t c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(pixel >> (16 - 8 * c) & 0xFF) - int{paint[c]}) > step) return false;
    return true;
}

// The pixels of the picture's rectangle `area` (every `stride`th across and down) that hold the
// paint colour `paint` within `step`.
inline std::uint32_t paint_count(const ScreenGrab& grab, const PictureRect& area, const std::array<std::uint8_t, 3>& paint,
                                 int step, std::uint32_t stride = 2) {
    const PictureRect at = picture_of(grab);
    std::uint32_t count = 0;
    for (std::uint32_t y = area.y0; y < area.y1; y += stride)
        for (std::uint32_t x = area.x0; x < area.x1; x += stride)
            count += car_paint_at(grab.at(at.x0 + x, at.y0 + y) & 0xFFFFFF, paint, step) ? 1 : 0;
    return count;
}

// Which pixels count as ink: any drawn one, or (over a drawn backdrop) a text's colours alone.
using InkTest = bool (*)(std::uint32_t pixel);
// Any drawn one: neither black nor the demo backdrops' calm body.
inline bool any_ink(std::uint32_t pixel) { return pixel != 0 && (pixel & 0xFFFFFFu) != demo::backdrop_body; }

// The picture's rows (from its top) that hold an inked pixel in [x0, x1) of the picture, among
// the rows the screens print on (the demo backdrops' body: their bands above and below hold no
// text).
inline std::set<std::uint32_t> inked_rows(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1,
                                          InkTest ink = any_ink) {
    const PictureRect at = picture_of(grab);
    std::set<std::uint32_t> rows;
    for (std::uint32_t y = at.y0 + demo::backdrop_body_top; y < at.y0 + demo::backdrop_body_bottom; ++y)
        for (std::uint32_t x = at.x0 + x0; x < at.x0 + x1; ++x)
            if (ink(grab.at(x, y))) rows.insert(y - at.y0);
    return rows;
}

// Whether each line of text starting at one of the rows (12 rows high) has ink in [x0, x1).
inline bool picture_lines_inked(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1,
                                std::initializer_list<std::uint32_t> ys) {
    const std::set<std::uint32_t> rows = inked_rows(grab, x0, x1);
    for (const std::uint32_t y : ys) {
        bool inked = false;
        for (std::uint32_t k = y; k < y + 12; ++k) inked = inked || rows.contains(k);
        if (!inked) return false;
    }
    return true;
}

// The first rows of the runs of inked rows.
inline std::vector<std::uint32_t> run_starts(const std::set<std::uint32_t>& rows) {
    std::vector<std::uint32_t> starts;
    for (const std::uint32_t y : rows)
        if (!rows.contains(y - 1)) starts.push_back(y);
    return starts;
}

// The columns [first, last) of picture x that the inked pixels in [x0, x1) reach across the
// `height` rows from picture row y; first >= last when none is inked.
struct InkSpan {
    std::uint32_t first, last;
};
inline InkSpan ink_span(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1, std::uint32_t y,
                        InkTest ink = any_ink, std::uint32_t height = 28) {
    const PictureRect at = picture_of(grab);
    InkSpan span{x1, x0};
    for (std::uint32_t row = y; row < y + height; ++row)
        for (std::uint32_t x = x0; x < x1; ++x)
            if (ink(grab.at(at.x0 + x, at.y0 + row))) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x + 1);
            }
    return span;
}

// The inked pixels' span in [x0, x1) across the `height` rows from picture row y.
inline std::uint32_t ink_width(const ScreenGrab& grab, std::uint32_t x0, std::uint32_t x1, std::uint32_t y,
                               InkTest ink = any_ink, std::uint32_t height = 28) {
    const InkSpan span = ink_span(grab, x0, x1, y, ink, height);
    return span.last > span.first ? span.last - span.first : 0;
}

// The light pixels of a race's two time boxes (the split's gaps, right of the top-left corner and
// left of the top-right one, on the picture's lines 15 to 30): the left one shows while a rival is
// placed behind the car, the right one while one is placed ahead.
inline std::size_t split_box_ink(const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    std::size_t ink = 0;
    for (const std::uint32_t left : {15u, 694u})
        for (std::uint32_t y = at.y0 + 15; y < at.y0 + 31; ++y)
            for (std::uint32_t x = at.x0 + left; x < at.x0 + left + 105; ++x) {
                const std::uint32_t p = grab.at(x, y);
                if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) > 3 * 170) ++ink;
            }
    return ink;
}

// Whether the demo folder's menu sprite `glyph`, drawn at (x, y) of the picture, is there: each of
// its sprites starts with its key pixel (red its number, green 0x40, blue 0xC0) inside a frame a
// pixel wide.
inline bool sprite_at(const ScreenGrab& grab, std::uint32_t glyph, std::uint32_t x, std::uint32_t y) {
    const PictureRect at = picture_of(grab);
    return grab.at(at.x0 + x + 1, at.y0 + y + 1) == (glyph << 16 | 0x40C0u);
}

// A stage choice's card (its start and length rows) and, under it, the stage's best time beside
// its record holder: what the course viewer and the single rally's and the time trial's stage
// choices show of the stage chosen.
inline bool stage_card_shown(const ScreenGrab& grab) {
    return picture_lines_inked(grab, 400, 560, {209, 232}) && picture_lines_inked(grab, 300, 420, {508, 531});
}

// The stage's map that a stage choice shows beside its card: the demo folder's map colour across
// most of the middle row of the map's box in the left half, and a menu sprite over the picture's
// corner (the backdrop's).
inline bool stage_map_shown(const ScreenGrab& grab) {
    const PictureRect at = picture_of(grab);
    std::uint32_t mapped = 0, looked = 0;
    for (std::uint32_t x = stage_map_x0; x < stage_map_x1; x += 10, ++looked)
        mapped += grab.at(at.x0 + x, at.y0 + stage_map_middle_row) == stage_map_colour ? 1 : 0;
    return mapped * 2 > looked && (grab.at(at.x0 + 1, at.y0 + 1) & 0xFFFFu) == 0x40C0u;
}

inline bool stage_choice_shown(const ScreenGrab& grab) { return stage_card_shown(grab) && stage_map_shown(grab); }

}  // namespace zelk::test
