/*
 * Paints a square sheet of 8-bit pixels with white shapes on magenta and returns it as a PCX
 * picture. The places come from the picture entries of the initial screen record, so each shape
 * lands where that record cuts a picture from. The sheet's builder walks the entries, turns each
 * into a box of positive width and picks the shape by the entry's number: four numbers have their
 * own, the rest take a disc, a square or a triangle in turn. Filling adds ink and leaves other
 * pixels alone, so overlapping shapes merge.
 */
#include "zelk/test/panel_sheet.hpp"

#include <algorithm>
#include <cstdlib>

#include "race/viewer/panel_sheet.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/test/pictures.hpp"

namespace zelk::test {
namespace {

namespace screen_store = race::viewer_screen_store;

constexpr std::uint8_t clear = 0, ink = 1;
constexpr std::size_t render_button = 14, ring = 32, block = 33, line = 34;

struct Box {
    std::int32_t x, y, width, height;
};

using Sheet = std::vector<Bytes>;

// `inside` gets coordinates counted from the box's own corner. Nothing is clipped, so each pixel
// it accepts must lie on the sheet.
void fill(Sheet& sheet, const Box& box, const auto& inside) {
    for (std::int32_t y = 0; y < box.height; ++y)
        for (std::int32_t x = 0; x < box.width; ++x)
            if (inside(x, y)) sheet[static_cast<std::size_t>(box.y + y)][static_cast<std::size_t>(box.x + x)] = ink;
}

// The place an entry's picture is cut from on the sheet (a mirrored one reads its place backwards).
Box entry_place(const screen_store::ScreenRecord& record, std::size_t n) {
    const std::size_t at = screen_store::picture_entries + 16 * n;
    Box box{record.i32(at), record.i32(at + 4), record.i32(at + 8), record.i32(at + 12)};
    // An entry with x 100 and width -20 covers x 80 to 99, so the box becomes x 80, width 20.
    if (box.width < 0) box = {box.x + box.width, box.y, -box.width, box.height};
    return box;
}

// A disc, a square or a triangle, 8 pixels in from the place's edges (2 in a narrow place).
void item_shape(Sheet& sheet, const Box& box, std::size_t n) {
    const std::int32_t narrow = std::min(box.width, box.height);
    // A 48 by 40 place gives a side of 24, set 12 in from left and right and 8 from top and
    // bottom.
    const std::int32_t side = narrow - (narrow >= 32 ? 16 : 4);
    const Box in{box.x + (box.width - side) / 2, box.y + (box.height - side) / 2, side, side};
    const std::int32_t r = side / 2;
    switch (n % 3) {
        case 0: fill(sheet, in, [r](std::int32_t x, std::int32_t y) { return (x - r) * (x - r) + (y - r) * (y - r) <= r * r; }); break;
        case 1: fill(sheet, in, [](std::int32_t, std::int32_t) { return true; }); break;
        // The point is at the top: with a side of 24, row 0 inks x 12 alone and row 23 inks x 1 to
        // 23.
        default: fill(sheet, in, [side](std::int32_t x, std::int32_t y) { return std::abs(2 * x - side) <= y; }); break;
    }
}

}  // namespace

std::vector<std::uint8_t> viewer_panel_sheet() {
    const std::uint32_t side = race::viewer::panel_sheet_side;
    Sheet sheet(side, Bytes(side, clear));
    const screen_store::ScreenRecord record = screen_store::initial_screen_record();
    for (std::size_t n = 0; n < screen_store::picture_count; ++n) {
        const Box box = entry_place(record, n);
        if (box.width == 0 || box.height == 0) continue;
        if (n == render_button) {
            fill(sheet, box, [&box](std::int32_t x, std::int32_t y) {
                const bool frame = x < 2 || y < 2 || x >= box.width - 2 || y >= box.height - 2;
                // The arrow points right: column 26 inks rows 2 to 13, column 37 just rows 7 and
                // 8.
                const bool arrow = x >= 26 && x < 38 && std::abs(2 * (y - 8) + 1) <= 2 * (38 - x) / 2;
                return frame || arrow;
            });
        } else if (n == ring) {
            fill(sheet, box, [&box](std::int32_t x, std::int32_t y) {
                return x < 3 || y < 3 || x >= box.width - 3 || y >= box.height - 3;
            });
        } else if (n == block) {
            // Spills 2 pixels over the place on all sides, so the place must lie at least that far
            // from the sheet's edges.
            fill(sheet, {box.x - 2, box.y - 2, box.width + 4, box.height + 4}, [](std::int32_t, std::int32_t) { return true; });
        } else if (n == line) {
            fill(sheet, {box.x - 2, box.y, box.width + 4, box.height}, [](std::int32_t, std::int32_t y) { return y >= 6 && y < 10; });
        } else if (record.i32(screen_store::picture_entries + 16 * n + 8) > 0) {  // a mirrored entry reads another's place
            // The sign is read from the record, since the box's width has already been made
            // positive.
            item_shape(sheet, box, n);
        }
    }
    Bytes palette(768, 0);
    palette[0] = 255, palette[2] = 255;                     // clear: magenta
    palette[3] = 255, palette[4] = 255, palette[5] = 255;  // ink: white
    return pcx_8bit(static_cast<std::uint16_t>(side), static_cast<std::uint16_t>(side), sheet, 0, palette);
}

}  // namespace zelk::test
