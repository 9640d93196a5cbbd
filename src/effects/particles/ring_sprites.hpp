// The sprite of one particle-ring entry, drawn into the view's noted drawing: modes 1 and 2 a
// square turned by the entry's angle and textured with a cell place, mode 3 an upright opaque
// square textured with a sub-cell place; both faded by distance through the view's fog table and
// coloured by the entry's rgb.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/particles/ring_draw.hpp"

namespace zelk::effects {

inline constexpr std::string_view subcell_past = "a mark subcell past g_marksSubcellPlaces";
inline constexpr std::string_view cell_past = "a mark cell past g_marksCellPlaces";
inline constexpr std::string_view angle_past = "an angle past the sine tables";
inline constexpr std::string_view null_ring_entry = "a null ring entry";

// Mode 1 or 2: `colour`'s top byte is the alpha and `size` an i32; mode 3: `size` is an f32's bits.
struct SpriteBlock {
    std::uint32_t cell = 0;
    std::int32_t angle = 0;
    std::uint32_t colour = 0;
    std::uint32_t size = 0;
};

Status draw_subcell_sprite(Session& session, const RingDraw& draw, std::int32_t mode, const SpriteBlock& sprite,
                           std::uint64_t index, const std::array<double, 3>& world);

// The world point in view space: kept in the draw scratch as f32, its z as an integer in the
// ring's scratch word.
std::array<float, 3> turn_place(marks::MarksBlock& block, const x87::Matrix4& view, const std::array<double, 3>& world);

namespace draw_cell_sprite {
// (b c + a s, a c - b s), each as f32.
std::array<float, 2> turn_pair(float a, float b, float s, float c);
}  // namespace draw_cell_sprite

}  // namespace zelk::effects
