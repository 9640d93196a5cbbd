// The ground the shapes' farthest pairs sweep: each ring's quads split into triangles, the
// triangles into trapezoids and the trapezoids into row spans in the marks work block, one mask
// run a triangle in the runs table, and each ring's runs painted into its shape mask. The
// rasterising rounds toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::spans {

inline constexpr std::string_view ring_quads = "a ring of no quads or more than 0x80";
inline constexpr std::string_view runs_past = "mask runs past their table";
inline constexpr std::string_view runaway = "mask spans that run away (more than 0x1000 rows)";
inline constexpr std::string_view past_work_block = "mask spans past the work block";
inline constexpr std::string_view ring_angles = "the ring angles";
inline constexpr std::string_view other_corner_table = "a ring corner table other than A and B";
inline constexpr std::string_view mask_runs = "the mask runs";
inline constexpr std::string_view work_word_past = "a mask span past the work block";
inline constexpr std::string_view pixel_rows = "pixel rows outside the table";
inline constexpr std::string_view pixel_spans = "pixel spans outside the table";

// The top and bottom parts of a triangle whose vertices are sorted by y.
std::pair<marks::Trapezoid, marks::Trapezoid> split_triangle(const std::array<marks::Vertex2, 3>& sorted);
// The rows between the rounded top and bottom y at the row step: (false, 4096) after 4,097
// rounds without reaching the bottom.
std::pair<bool, std::int32_t> count_rows(float top, float bottom, const marks::ShapeValues& values);
// The first row of an edge and its x there, sampled at the offset.
std::pair<std::int32_t, float> edge_start(float top, float offset, float x_top, float slope);

// One word of the work block at a byte offset, under the block's lock.
Result<std::uint32_t> work_block_word(marks::WorkBlock& work, std::uint32_t offset);
Status set_work_block_word(marks::WorkBlock& work, std::uint32_t offset, std::uint32_t value);

// A mask run's three words (first span's offset, first row, span count) at the ring's first
// run plus 16 * run; "the mask runs" past the table.
struct MaskRun {
    std::uint32_t first_span = 0;
    std::int32_t first_row = 0;
    std::int32_t spans = 0;
};
Result<MaskRun> mask_run(const marks::MaskStore& store, std::uint32_t first_run, std::uint32_t run);
// A run's rows and spans inside the 256 x 128 pixel table.
Status check_mask_run(const marks::MaskStore& store, marks::WorkBlock& work, std::uint32_t first_run,
                      std::uint32_t run);

// Corner `which` (0 inner, 1 outer) of swing step `step`, as the grid coordinates the conversion
// left in its x and y words.
marks::Vertex2 grid_corner(const marks::CornerTable& table, std::size_t step, std::size_t which);

// The corner tables carried into the kind's mark area grid, flipped and snapped.
Status convert_corner_tables(marks::MarksBlock& block);
// Both rings' quads rasterised into runs and spans, and both shape masks painted.
Status lay_rings(marks::MarksBlock& block);

}  // namespace zelk::effects::spans
