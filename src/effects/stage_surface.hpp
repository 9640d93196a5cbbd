// The stage surface: "surfmask.pcx" and "surfdata.pcx" combined into the 256 x 256 surface
// texture (colour from the data picture, alpha 255 less the mask picture's third byte), the
// particle ring's new table and the 1,088 sprite cell places; and, at the race's tidy, the marks'
// memory lists given back.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "effects/marks_pictures.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view surface_under = "a surface under 256 x 256";
inline constexpr std::string_view surfmask_not_read = "surfmask.pcx was not read";
inline constexpr std::string_view surfdata_not_read = "surfdata.pcx was not read";

struct MarksFrame;

Status set_up_surface(marks::MarksBlock& block, MarksFrame& frame);

namespace set_up_surface_parts {
// t = i x size + origin and (t + d) - inset, the second from the unrounded t; as f32.
std::pair<float, float> cell_edge(std::uint32_t i, float size, float origin, float d, float inset);
// Place n + 1 is place n moved right by d (n at most 1086).
void step_right(marks::PlaceTable& places, std::size_t n, float d);
// a - d - d - d, each difference rounded.
float less_three(float a, float d);
}  // namespace set_up_surface_parts

namespace mask_store {
// The particles', the ring's, mask list 2's, mask list 1's, the set-up tables' and the corner
// table's lists given back in that order; the first that holds a block stops the walk with "a
// memory list holding a block" and leaves it and those after it as they are.
Status free_mask_lists(marks::MarksBlock& block);
}  // namespace mask_store

}  // namespace zelk::effects
