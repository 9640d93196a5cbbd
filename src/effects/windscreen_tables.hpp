// Four small preparations of the marks set-up: the windscreen drops (once-only scaled values,
// cleared records, a rounded profile, eight rings and 64 six-vertex fans in the effects' plain
// area), the windscreen flakes (cleared entries, a profile, eight rings and a fresh windscreen
// game), the 20 corner patches the quad templates are stamped with, and a new particles store.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// t = (x - c) * d, then 1 - sqrt(1 - t^2), negated when asked; as f32.
float arc_profile_value(std::int32_t x, bool negative, float c, float d);

namespace shapes {
Status prepare_drop_tables(marks::MarksBlock& block);
Status prepare_flake_tables(marks::MarksBlock& block);
}  // namespace shapes

// (byte offset in a quad, word): the vertices' rhw, colour and specular, then the u and v
// corners (vertex 0 top left, 1 top right, 2 bottom right, 3 bottom left).
using QuadPatch = std::pair<std::uint32_t, std::uint32_t>;
std::array<QuadPatch, 20> quad_corner_patches(float rhw, float u_left, float v_top, float u_right, float v_bottom);
// Writes the patches into both quads of each of the 16 template pairs.
void stamp_quad_templates(marks::Templates& templates);

namespace setup {
// A new table of 4,096 linked particles in place of the old one, accounted to the particles'
// list; the head and the word after it 1, the count 0.
Status build_entry_ring(marks::MarksBlock& block);
}  // namespace setup

}  // namespace zelk::effects
