/*
 * Lists the byte offsets of the pixels a shape covers within its clip rectangle.
 * shape_pixel_offsets splits the shape into rows and columns, and Frame clips each run and appends
 * it to one shared vector, so the order of the calls is the order of the result.
 */
#include "shell/shape_runs.hpp"

#include <algorithm>

namespace zelk::gfx {
namespace {

// Holds references to the clip rectangle and the result, so it must not outlive either.
struct Frame {
    const ClipRect& clip;
    std::int64_t stride, step;
    std::vector<std::int64_t>& offsets;

    // The clip edges are inclusive. With a clip from 0 to 9, a row at x -2 of width 5 keeps pixels
    // 0 to 2; at y 1 with stride 100 and step 4 that gives 100, 104 and 108. A run wholly to one
    // side leaves left above right and adds nothing.
    void row(std::int64_t x, std::int64_t y, std::int64_t width) const {
        if (width <= 0 || y < clip.top || y > clip.bottom) return;
        const std::int64_t left = std::max<std::int64_t>(x, clip.left);
        const std::int64_t right = std::min<std::int64_t>(x + width - 1, clip.right);
        for (std::int64_t px = left; px <= right; ++px) offsets.push_back(y * stride + px * step);
    }
    void column(std::int64_t x, std::int64_t y, std::int64_t height) const {
        if (height <= 0 || x < clip.left || x > clip.right) return;
        const std::int64_t top = std::max<std::int64_t>(y, clip.top);
        const std::int64_t bottom = std::min<std::int64_t>(y + height - 1, clip.bottom);
        for (std::int64_t py = top; py <= bottom; ++py) offsets.push_back(py * stride + x * step);
    }
};

}  // namespace

std::vector<std::int64_t> shape_pixel_offsets(const draw2d::ShapeCommand& shape) {
    std::vector<std::int64_t> offsets;
    const std::uint32_t bits = shape.format.bits_per_pixel;
    const Frame frame{shape.clip, std::int64_t{shape.format.stride},
                      bits == 32   ? 4
                      : bits == 16 ? 2
                                   : 1,
                      offsets};
    if (const auto* fill = std::get_if<draw2d::FillShape>(&shape.shape)) {
        for (std::int64_t r = 0; r < fill->height; ++r) frame.row(fill->x, fill->y + r, fill->width);
    } else if (const auto* line = std::get_if<draw2d::LineShape>(&shape.shape)) {
        frame.row(line->x, line->y, line->length);
    } else if (const auto* box = std::get_if<draw2d::OutlineShape>(&shape.shape)) {
        const std::int64_t x = std::int64_t{box->x} + box->x_offset, y = std::int64_t{box->y} + box->y_offset;
        frame.row(x, y, box->width);
        frame.row(x, y + box->height - 1, box->width);
        // The columns leave out the top and bottom rows, which already hold the corners: a 4 x 3
        // outline gives 4 + 4 + 1 + 1 = 10 offsets. At height 2 the columns have no length and add
        // nothing.
        frame.column(x, y + 1, box->height - 2);
        frame.column(x + box->width - 1, y + 1, box->height - 2);
    }
    return offsets;
}

}  // namespace zelk::gfx
