/*
 * Works out positions only: boxes for two-column lists and framed rows, and cells for the digits
 * of a spaced number. Boxes come in painting order, so a later one covers an earlier one where
 * they meet.
 */
#include "screens/list_boxes.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t frame_black = 0x000000, frame_yellow = 0xFFFF00;

// A row's frame: top, left, right and bottom.
void add_row_frame(std::vector<ScreenBox>& boxes, std::int32_t x, std::int32_t y, std::uint32_t colour) {
    boxes.push_back({x, y, 332, 1, colour, 255});
    boxes.push_back({x, y, 1, 26, colour, 255});
    // One pixel taller than the left edge, to fill the bottom right corner that the 332-wide
    // bottom edge leaves open.
    boxes.push_back({x + 332, y, 1, 27, colour, 255});
    boxes.push_back({x, y + 26, 332, 1, colour, 255});
}

}  // namespace

Result<std::vector<SpacedCell>> spaced_number_cells(std::uint32_t digits, std::int32_t x) {
    if (digits < 3) return Error::bad_input(std::string(spaced_number_too_short));
    if (digits > 128) return Error::bad_input(std::string(spaced_number_too_long));
    std::vector<SpacedCell> cells;
    cells.reserve(digits);
    constexpr std::int32_t last_three[] = {50, 41, 32};
    std::int32_t at = x;
    for (std::uint32_t k = 0; k < digits; ++k) {
        // The last three digits have fixed offsets and the rest step 13 left: five digits at x 100
        // stand at 150, 141, 132, 119 and 106.
        at = k < 3 ? x + last_three[k] : at - 13;
        cells.push_back({digits - 1 - k, at});
    }
    return cells;
}

std::vector<ScreenBox> list_row_boxes() {
    std::vector<ScreenBox> boxes;
    for (const std::int32_t x : {67, 402})
        for (std::int32_t r = 0; r < 16; ++r) boxes.push_back({x, 95 + 29 * r, 332, 3, 0x11166A, 238});
    return boxes;
}

std::vector<ScreenBox> row_frame_boxes(std::int32_t x, std::int32_t y, bool highlighted) {
    std::vector<ScreenBox> boxes{{x, y, 333, 27, 0x004FCF, 186}};
    add_row_frame(boxes, x, y, frame_black);
    if (!highlighted) return boxes;
    // Lies exactly over the black frame; the four boxes after it add a ring one pixel outside.
    add_row_frame(boxes, x, y, frame_yellow);
    boxes.push_back({x - 1, y - 1, 334, 1, frame_yellow, 255});
    boxes.push_back({x - 1, y - 1, 1, 28, frame_yellow, 255});
    boxes.push_back({x + 333, y - 1, 1, 29, frame_yellow, 255});
    boxes.push_back({x - 1, y + 27, 334, 1, frame_yellow, 255});
    return boxes;
}

}  // namespace zelk::screens
