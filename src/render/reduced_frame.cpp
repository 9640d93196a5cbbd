/*
 * Keeps the buffers of a frame drawn at another scale and moves pixels between them and the
 * target. The calls follow a frame's course: reduced_size gives the size, fit_reduced_frame the
 * buffers, fill_reduced_frame the starting picture, scale_drawing the coordinates, and scale_back
 * the result on the target. The frame stores only its width, so the same reduced height must be
 * passed to each step. No function here takes the frame's lock; callers that share the frame must
 * hold it across the steps.
 */
#include "render/reduced_frame.hpp"

#include <algorithm>
#include <cmath>

#include "render/sharp_scaling.hpp"
#include "zelk/base/error.hpp"

namespace zelk::render {

namespace {

// Rounds up; b must not be 0, and a = 0 gives 0.
std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

std::uint32_t byte_of(std::uint32_t word, unsigned c) {
    return (word >> (8 * c)) & 0xFF;
}

// The weights of the reduced pixels k over target pixel x along one axis of `full` target and
// `reduced` pixels (a target pixel is `reduced` long, a reduced one `full` long).
struct Weights {
    std::uint64_t first = 0;
    std::vector<std::uint64_t> weights;
};
// Both axes are measured in units of 1 / (full x reduced), so each overlap is a whole number and
// the weights of one target pixel sum to exactly `reduced`. With full 2 and reduced 3, pixel 0
// spans 0..3 and takes weights 2 and 1 from reduced pixels 0 and 1; pixel 1 spans 3..6 and takes 1
// and 2 from pixels 1 and 2.
std::vector<Weights> area_weights(std::uint64_t full, std::uint64_t reduced) {
    std::vector<Weights> out(full);
    for (std::uint64_t x = 0; x < full; ++x) {
        const std::uint64_t first = x * reduced / full, end = ceil_div((x + 1) * reduced, full);
        out[x].first = first;
        for (std::uint64_t k = first; k < end; ++k)
            out[x].weights.push_back(std::min(full * (k + 1), (x + 1) * reduced) - std::max(x * reduced, full * k));
    }
    return out;
}

// Averages along the rows first and then down the columns, which costs far fewer reads than
// summing the whole rectangle under each target pixel. The middle picture is already w wide but
// still rh high.
void area_average(const ReducedFrame& frame, std::uint64_t rh, std::uint32_t* target, std::uint64_t pitch, std::uint64_t w,
                  std::uint64_t h) {
    const std::uint64_t rw = frame.width;
    const std::vector<Weights> columns = area_weights(w, rw), rows = area_weights(h, rh);
    std::vector<std::array<std::uint32_t, 4>> middle(rh * w);
    for (std::uint64_t r = 0; r < rh; ++r)
        for (std::uint64_t x = 0; x < w; ++x)
            for (unsigned c = 0; c < 4; ++c) {
                std::uint64_t sum = 0;
                for (std::size_t i = 0; i < columns[x].weights.size(); ++i)
                    sum += columns[x].weights[i] * byte_of(frame.colour[r * rw + columns[x].first + i], c);
                // The weights sum to rw, so adding rw / 2 before dividing rounds to nearest and
                // the result stays within 0..255.
                middle[r * w + x][c] = static_cast<std::uint32_t>((sum + rw / 2) / rw);
            }
    for (std::uint64_t y = 0; y < h; ++y)
        for (std::uint64_t x = 0; x < w; ++x) {
            std::uint32_t word = 0;
            for (unsigned c = 0; c < 4; ++c) {
                std::uint64_t sum = 0;
                for (std::size_t i = 0; i < rows[y].weights.size(); ++i)
                    sum += rows[y].weights[i] * middle[(rows[y].first + i) * w + x][c];
                word |= (static_cast<std::uint32_t>((sum + rh / 2) / rh) & 0xFF) << (8 * c);
            }
            target[y * pitch + x] = word;
        }
}

// Blends four reduced pixels for each target pixel, first across and then down. The positions from
// sharp_position index the colours unchecked, so they must lie below rw and rh.
void sharp(const ReducedFrame& frame, std::uint64_t rh, std::uint32_t* target, std::uint64_t pitch, std::uint64_t w,
           std::uint64_t h) {
    const std::uint64_t rw = frame.width;
    std::vector<gfx::sharp_scaling::Taps> columns(w);
    // Column positions are the same for every row, so they are worked out once.
    for (std::uint64_t x = 0; x < w; ++x) columns[x] = gfx::sharp_scaling::sharp_position(x, w, rw);
    for (std::uint64_t y = 0; y < h; ++y) {
        const auto row = gfx::sharp_scaling::sharp_position(y, h, rh);
        for (std::uint64_t x = 0; x < w; ++x) {
            const auto& col = columns[x];
            const std::uint32_t p00 = frame.colour[row.first * rw + col.first], p10 = frame.colour[row.first * rw + col.second];
            const std::uint32_t p01 = frame.colour[row.second * rw + col.first], p11 = frame.colour[row.second * rw + col.second];
            std::uint32_t word = 0;
            for (unsigned c = 0; c < 4; ++c) {
                const float a = static_cast<float>(byte_of(p00, c)), b = static_cast<float>(byte_of(p10, c));
                const float d = static_cast<float>(byte_of(p01, c)), e = static_cast<float>(byte_of(p11, c));
                const float top = a + (b - a) * col.blend, bottom = d + (e - d) * col.blend;
                const float value = top + (bottom - top) * row.blend;
                // The clamp comes before the cast because a value outside 0..255 would spill into
                // the next channel's byte, or be undefined if negative.
                word |= static_cast<std::uint32_t>(std::clamp(std::round(value), 0.0f, 255.0f)) << (8 * c);
            }
            target[y * pitch + x] = word;
        }
    }
}

void nearest(const ReducedFrame& frame, std::uint64_t rh, std::uint32_t* target, std::uint64_t pitch, std::uint64_t w,
             std::uint64_t h) {
    const std::uint64_t rw = frame.width;
    std::vector<std::uint64_t> columns(w);
    // Rounds down: 2 reduced pixels over 4 target pixels give columns 0, 0, 1, 1.
    for (std::uint64_t x = 0; x < w; ++x) columns[x] = std::min(x * rw / w, rw - 1);
    for (std::uint64_t y = 0; y < h; ++y) {
        const std::uint64_t r = std::min(y * rh / h, rh - 1);
        for (std::uint64_t x = 0; x < w; ++x) target[y * pitch + x] = frame.colour[r * rw + columns[x]];
    }
}

}  // namespace

ReducedFrame& reduced_frame() {
    static ReducedFrame frame;
    return frame;
}

std::atomic<std::uint8_t>& sharp_scaling_setting() {
    static std::atomic<std::uint8_t> setting{0};
    return setting;
}

// Rounding up keeps a partly covered last pixel: 1366 x 768 at 75 gives 1024.5 and 576, so 1025 x
// 576. The lower bound of 1 keeps later divisions by the reduced size from dividing by 0.
std::array<std::uint64_t, 2> reduced_size(std::uint64_t width, std::uint64_t height, std::uint32_t scale) {
    return {std::max<std::uint64_t>(1, ceil_div(width * scale, 100)), std::max<std::uint64_t>(1, ceil_div(height * scale, 100))};
}

void fit_reduced_frame(ReducedFrame& frame, std::uint64_t width, std::uint64_t height) {
    // Only the count is compared, so going from 800 x 600 to 600 x 800 keeps the old contents and
    // changes just the width. A new count may move both buffers, so pointers into them must be
    // taken after this call.
    if (frame.colour.size() != width * height) {
        frame.colour.assign(width * height, 0);
        frame.depth.assign(width * height, 1.0f);
    }
    frame.width = width;
}

void fill_reduced_frame(ReducedFrame& frame, std::uint64_t height, const std::uint32_t* target, std::uint64_t pitch,
                        std::uint64_t target_width, std::uint64_t target_height) {
    const std::uint64_t rw = frame.width;
    if (frame.colour.size() < rw * height) panic("a reduced frame shorter than its size");
    for (std::uint64_t j = 0; j < height; ++j) {
        // The centre of row j is (j + 1/2) x target_height / height, kept in whole numbers by
        // doubling: 4 target rows onto 2 give rows 1 and 3.
        const std::uint64_t row = std::min(target_height * (2 * j + 1) / (2 * height), target_height - 1);
        for (std::uint64_t i = 0; i < rw; ++i)
            frame.colour[j * rw + i] = target[row * pitch + target_width * (2 * i + 1) / (2 * rw)];
    }
}

// Changes the drawing in place, so it must run once per drawing; a second call would scale it
// again. Depth, rhw and texture coordinates stay as noted. The full width and height must not be
// 0.
void scale_drawing(draw_calls::NotedDrawing& drawing, std::uint64_t width, std::uint64_t height, std::uint64_t reduced_width,
                   std::uint64_t reduced_height) {
    const float sx = static_cast<float>(reduced_width) / static_cast<float>(width);
    const float sy = static_cast<float>(reduced_height) / static_cast<float>(height);
    for (draw_calls::ScreenVertex& v : drawing.vertices) {
        v.x *= sx;
        v.y *= sy;
    }
    for (draw_calls::DrawRecord& draw : drawing.draws) {
        if (draw.kind == draw_calls::DrawKind::Clear) {
            // A clear's edges are whole pixels and round outwards, so the scaled rectangle covers
            // all of the old one: from width 100 to 75, columns 10..21 become 7..16.
            draw.left = reduced_width * draw.left / width;
            draw.top = reduced_height * draw.top / height;
            draw.right = ceil_div(reduced_width * draw.right, width);
            draw.bottom = ceil_div(reduced_height * draw.bottom, height);
            continue;
        }
        // The bounds take the same factors as the vertices, so they still enclose them when draws
        // are matched to bands.
        draw.min_x *= sx;
        draw.max_x *= sx;
        draw.min_y *= sy;
        draw.max_y *= sy;
    }
}

void scale_back(const ReducedFrame& frame, std::uint64_t reduced_height, std::uint32_t* target, std::uint64_t pitch,
                std::uint64_t width, std::uint64_t height, bool sharp_on) {
    if (frame.colour.size() < frame.width * reduced_height) panic("a reduced frame shorter than its size");
    // One larger axis is enough to choose averaging, whatever sharp_on says. The weights also hold
    // on an axis that is smaller: there a target pixel takes its value from the one or more
    // reduced pixels it overlaps.
    if (frame.width > width || reduced_height > height) return area_average(frame, reduced_height, target, pitch, width, height);
    if (sharp_on) return sharp(frame, reduced_height, target, pitch, width, height);
    nearest(frame, reduced_height, target, pitch, width, height);
}

}  // namespace zelk::render
