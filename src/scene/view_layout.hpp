// Where a race view lies on the screen and how it projects: the view's rectangle from the split
// layout, the player count and the view's index, written into the plain slot's view cell, and the
// cell's projection values from the projection size, the field-of-view factor, the course's grid
// reach and nearness and the projection's scale words.
#pragma once

#include <cstdint>
#include <optional>

#include "zelk/base/memory/image.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk {
struct Session;
}

namespace zelk::race::view_layout {

// Word places of the view cell's 26 words.
namespace cell {
inline constexpr std::size_t extents = 0;         // top, bottom, left, right (int)
inline constexpr std::size_t extents_float = 16;  // the same four as floats
inline constexpr std::size_t view_x = 32, view_y = 36, view_width = 40, view_height = 44;
inline constexpr std::size_t half_width = 48, half_height = 52;
inline constexpr std::size_t halves_float = 56;
inline constexpr std::size_t view_place_float = 64;  // view_x, view_y as floats
inline constexpr std::size_t grid_reach_32 = 72;     // twice
inline constexpr std::size_t lens_scale = 80;
inline constexpr std::size_t projection_scale = 84;
inline constexpr std::size_t depth_scale = 88;
inline constexpr std::size_t depth_scale_inverse = 92;
inline constexpr std::size_t projected_pair = 96;
}  // namespace cell
inline constexpr std::uint8_t no_layout = 255;
inline constexpr std::int32_t full_lens = 256;

// The three floats of the owner state the projection reads.
struct Uvw {
    float u = 1.0f, v = 0.0f, w = 0.0f;
};

// What the scene tables of the frame give the placement: the screen, the field-of-view factor of
// the view record and the owner state's floats.
struct SceneTables {
    std::uint32_t width = 0, height = 0;
    float field_of_view = 1.0f;
    Uvw uvw;
};

// What the projection reads through its places: the course's `.grid_reach` and `.nearer`, the
// flag byte that puts every view's extents at its own corner, and the floats o and p.
struct Sources {
    std::int32_t grid_reach = 0;
    std::int32_t nearer = 0;
    std::uint8_t own_corner = 0;
    float o = 0.01f, p = 65536.0f;
};
// The sources as the Session holds them (the course preferences and the physics constants).
Sources sources_of(Session& session, std::uint8_t own_corner = 0);

// The nearness divisor of `.nearer`: 100 - r for 1..10, 90 above, 100 at 0 or below.
std::int32_t nearness(std::int32_t nearer);
// A double rounded to the nearest integer, ties to even; NaN or past the 32-bit range gives
// 0x80000000.
std::int32_t projected_word(double value);

// A view's rectangle on a screen w x h.
struct ViewRect {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
};
// View n's rectangle in the split layout for the player count, or none when the layout has no
// view n (layout 255, an unknown layout or an index past the layout's views).
std::optional<ViewRect> view_rect(std::uint8_t layout, std::uint32_t players, std::uint8_t n, std::uint32_t w,
                                  std::uint32_t h);

// Places view n; with no tables, layout 255, an unknown layout or an index past the layout's
// views the cell is left untouched.
void place_view(const std::uint8_t& layout, const std::uint32_t& players, std::uint8_t n, PlainSlot& slot,
                const SceneTables* tables, const Sources& sources);

// The view cell's projection values for a projection a wide and b high.
void set_projection(const Sources& sources, const Uvw& uvw, std::uint32_t a, std::uint32_t b, PlainSlot& slot,
                    float field_of_view);

}  // namespace zelk::race::view_layout
