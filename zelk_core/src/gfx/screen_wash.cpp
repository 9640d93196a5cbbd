/*
 * Fills the empty sides of a picture shown on a wider target with a dim, blurred copy of itself.
 * shrink_to_fit crops the source to the target's shape, averages it into a coarse grid of cells,
 * blurs the grid and darkens it. wash_sides puts the source unscaled in the middle and paints the
 * columns on either side by blending between those cells. Pixels are 4 bytes each, and the wash
 * works on the first three.
 */
#include "zelk/core/gfx/screen_wash.hpp"

#include <algorithm>
#include <array>

namespace zelk::gfx {
namespace {

constexpr int blur_passes = 3;
constexpr int blur_reach = 3;  // 7 taps

// One box filter along a line of n values spaced by step, from a copy of the line.
void box_line(std::vector<float>& values, std::size_t first, std::size_t step, std::size_t n) {
    std::vector<float> line(n);
    for (std::size_t i = 0; i < n; ++i) line[i] = values[first + i * step];
    const auto last = static_cast<std::ptrdiff_t>(n) - 1;
    for (std::ptrdiff_t i = 0; i <= last; ++i) {
        float sum = 0.0f;
        // Positions past either end repeat the end value, so there are seven terms even on a line
        // of one cell and the divisor stays 7.
        for (std::ptrdiff_t k = i - blur_reach; k <= i + blur_reach; ++k) {
            sum += line[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(k, 0, last))];
        }
        values[first + static_cast<std::size_t>(i) * step] = sum / 7.0f;
    }
}

// The cast drops the fraction, so callers add 0.5 first to round to nearest.
std::uint8_t to_byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

std::uint32_t cells_for(std::uint32_t size) { return std::max<std::uint32_t>((size + wash_cell_size - 1) / wash_cell_size, 1); }

// The first row (or column) of cell i of count over a crop of size from start, and its end.
std::pair<std::uint64_t, std::uint64_t> cell_span(std::uint64_t start, std::uint64_t size, std::uint64_t i,
                                                  std::uint64_t count, std::uint64_t limit) {
    // Neighbouring cells share an edge, so no pixel is skipped: size 10 in 4 cells gives edges 0,
    // 2, 5, 7, 10. With more cells than pixels, from + 1 keeps a cell at least one pixel wide,
    // which also keeps the average from dividing by zero; size 2 in 4 cells gives 0-1, 0-1, 1-2,
    // 1-2.
    const std::uint64_t from = start + size * i / count;
    const std::uint64_t to = std::min(std::max(start + size * (i + 1) / count, from + 1), limit);
    return {from, to};
}

}  // namespace

std::optional<CellPicture> shrink_to_fit(std::span<const std::uint8_t> source, std::uint32_t source_width,
                                         std::uint32_t source_height, std::uint32_t target_width,
                                         std::uint32_t target_height) {
    if (target_width == 0 || source_height == 0 || source_width == 0 || target_height == 0) return std::nullopt;
    const std::uint64_t sw = source_width, sh = source_height, tw = target_width, th = target_height;
    // Dividing the buffer size avoids a product of width, height and 4 that could overflow.
    if (source.size() / 4 / sh < sw) return std::nullopt;
    std::uint64_t crop_width = sw, crop_height = sh;
    // Cross-multiplying compares the two shapes without fractions. A 100 x 100 source for a 200 x
    // 100 target compares 20000 with 10000, so the height is cut to 100 * 100 / 200 = 50 and the
    // crop starts at row 25.
    if (sh * tw < sw * th) {
        crop_width = std::clamp<std::uint64_t>(sh * tw / th, 1, sw);
    } else {
        crop_height = std::clamp<std::uint64_t>(sw * th / tw, 1, sh);
    }
    const std::uint64_t left = (sw - crop_width) >> 1, top = (sh - crop_height) >> 1;

    CellPicture cells;
    cells.columns = cells_for(target_width);
    cells.rows = cells_for(target_height);
    const std::size_t count = std::size_t{cells.columns} * cells.rows;
    std::array<std::vector<float>, 3> channels;
    for (auto& channel : channels) channel.resize(count);
    for (std::uint32_t r = 0; r < cells.rows; ++r) {
        const auto [row_from, row_to] = cell_span(top, crop_height, r, cells.rows, sh);
        for (std::uint32_t c = 0; c < cells.columns; ++c) {
            const auto [col_from, col_to] = cell_span(left, crop_width, c, cells.columns, sw);
            std::array<std::uint64_t, 3> sums{};
            for (std::uint64_t y = row_from; y < row_to; ++y) {
                for (std::uint64_t x = col_from; x < col_to; ++x) {
                    for (std::size_t k = 0; k < 3; ++k) sums[k] += source[(y * sw + x) * 4 + k];
                }
            }
            const auto pixels = static_cast<float>((row_to - row_from) * (col_to - col_from));
            for (std::size_t k = 0; k < 3; ++k) {
                channels[k][std::size_t{r} * cells.columns + c] = static_cast<float>(sums[k]) / pixels;
            }
        }
    }
    for (auto& channel : channels) {
        for (int pass = 0; pass < blur_passes; ++pass) {
            for (std::uint32_t r = 0; r < cells.rows; ++r) box_line(channel, std::size_t{r} * cells.columns, 1, cells.columns);
            for (std::uint32_t c = 0; c < cells.columns; ++c) box_line(channel, c, cells.columns, cells.rows);
        }
    }
    cells.bytes.assign(count * 4, 0);
    for (std::size_t i = 0; i < count; ++i) {
        // Scales to three quarters brightness, so an average of 200 becomes 150. The fourth byte
        // stays 0.
        for (std::size_t k = 0; k < 3; ++k) cells.bytes[i * 4 + k] = to_byte(channels[k][i] * 192.0f * (1.0f / 256.0f) + 0.5f);
    }
    return cells;
}

std::optional<std::vector<std::uint8_t>> wash_sides(std::span<const std::uint8_t> source, std::uint32_t source_width,
                                                    std::uint32_t target_width, std::uint32_t height) {
    if (source_width >= target_width) return std::nullopt;
    // Must come before the row copies below, since it also checks that source holds source_width x
    // height pixels.
    const auto cells = shrink_to_fit(source, source_width, height, target_width, height);
    if (!cells) return std::nullopt;
    const std::size_t tw = target_width, sw = source_width;
    std::vector<std::uint8_t> out(tw * height * 4, 0);
    const std::size_t margin = (tw - sw) >> 1;

    struct Sample {
        std::size_t first, second;
        float weight;
    };
    const auto sample = [](std::size_t i, std::uint32_t cell_count, std::size_t size) {
        // Maps pixel centres to cell centres. With 4 cells over 100 pixels, pixel 49 gives 49.5 *
        // 4 / 100 - 0.5 = 1.48, so cells 1 and 2 are blended with 0.48 on the second. Pixel 0
        // gives -0.48, which is clamped to cell 0.
        float p = (static_cast<float>(i) + 0.5f) * static_cast<float>(cell_count) / static_cast<float>(size) - 0.5f;
        p = std::clamp(p, 0.0f, static_cast<float>(cell_count - 1));
        const float whole = static_cast<float>(static_cast<std::int64_t>(p));
        const auto first = static_cast<std::size_t>(whole);
        return Sample{first, std::min<std::size_t>(first + 1, cell_count - 1), p - whole};
    };
    const auto cell = [&](std::size_t row, std::size_t column, std::size_t k) {
        return static_cast<float>(cells->bytes[(row * cells->columns + column) * 4 + k]);
    };
    for (std::size_t y = 0; y < height; ++y) {
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(y * sw * 4), sw * 4,
                    out.begin() + static_cast<std::ptrdiff_t>((y * tw + margin) * 4));
        const Sample sy = sample(y, cells->rows, height);
        for (std::size_t x = 0; x < tw; ++x) {
            // Jumps over the copied source to the right-hand side, which is one column wider than
            // the left when the spare width is odd.
            if (x == margin) x += sw;
            if (x >= tw) break;
            const Sample sx = sample(x, cells->columns, tw);
            for (std::size_t k = 0; k < 3; ++k) {
                const float lower = cell(sy.second, sx.second, k) * sx.weight + cell(sy.second, sx.first, k) * (1.0f - sx.weight);
                const float upper = cell(sy.first, sx.second, k) * sx.weight + cell(sy.first, sx.first, k) * (1.0f - sx.weight);
                out[(y * tw + x) * 4 + k] = to_byte(lower * sy.weight + upper * (1.0f - sy.weight) + 0.5f);
            }
        }
    }
    return out;
}

}  // namespace zelk::gfx
