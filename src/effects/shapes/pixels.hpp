// The shapes' pixel tables: every pixel a quad's triangles cover gets, for each of the quad's two
// radial edges, the point across from it on the opposite edge, scaled and jittered by noise, as a
// byte pair in mask coordinates. Runs toward zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::pixels {

inline constexpr std::string_view no_shapes_to_map = "no shapes to map, or more than 0x80";
inline constexpr std::string_view table_names_none = "a pixel table's number that names none";
inline constexpr std::string_view pixel_past = "a mask pixel past the end of its table";

// The two edge frames of a run, built at its first pixel.
struct EdgeFrame {
    x87::Matrix3 basis{}, flipped{};
    marks::Vertex2 origin{};
    float p_along = 0, p_across = 0, q_along = 0, q_across = 0;
    float threshold = 0, slope = 0;
    bool negative = false;
};
struct RunScratch {
    EdgeFrame frames[2];
    std::uint8_t set_up = 2;  // 2 until the run's first pixel builds the frames
};

// The pixels of one run (one triangle) of the current quad.
Status build_pixel_tables(marks::MarksBlock& block, marks::MaskStore& store, marks::ShapeBlock& shapes,
                          std::uint32_t first_run, std::uint32_t run, RunScratch& scratch);

// Both rings' pixel tables, quad by quad.
Status build_ring_pixels(marks::MarksBlock& block);

}  // namespace zelk::effects::pixels
