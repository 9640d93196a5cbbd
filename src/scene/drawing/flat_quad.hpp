// Small helpers of the drawing code: the screen rectangle drawn as one flat see-through quad over
// everything (boxes and fades of the screen programs), the plain slot's screen rectangle drawn as
// one polygon, the test that a projected course face lies wholly beyond one edge of the view,
// and a course face's points paired with the point records that will hold them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "scene/drawing/clip.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {

// The plain slot's screen rectangle.
struct ScreenRectangle {
    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // left, right, top, bottom
    std::uint32_t colour = 0;
    std::uint8_t alpha = 0;
};

struct FlatQuadSteps {
    std::function<void(bool on)> set_depth;  // depth test and depth writes together
    std::function<Status(PointTable&, PolygonWork&)> to_fan;
};

// The rectangle as corners 0x2001..0x2004 at the screen-quad depth, clipped and, when anything is
// left, drawn with the depth test and writes off (draw pass 3, no textures, second layer only).
Status draw_flat_quad(PointTable& points, PolygonWork& work, const ClipView& view, const ScreenRectangle& rectangle,
                      float quad_depth, std::uint32_t& draw_pass, const FlatQuadSteps& steps);

namespace screen_quad {
// In the plain slot's clip words: the rectangle's left, right, top and bottom (signed) and the
// colour word; in its state words: the draw pass.
inline constexpr std::size_t left = 0, right = 4, top = 8, bottom = 12, colour = 64;
inline constexpr std::size_t draw_pass = 344 - race::payload_at(race::PlainCell::StateWords);
// The physics constant whose bits are the quad's depth (4,096.0 as built).
inline constexpr std::size_t depth_constant = PhysicsConstants::first_byte + 200;
}  // namespace screen_quad

// The plain slot's screen rectangle and colour (the alpha stays 0).
ScreenRectangle screen_quad_rectangle(race::PlainSlot& slot);

// Used by: nothing (the view tables give it, "draws the plain slot's screen rectangle as one
// polygon", and name no step that calls it).
// The plain slot's rectangle as corners 0x2001..0x2004 at the depth of the screen-quad physics
// constant (its bits copied unchanged), the corners' slots with no texture place and colour 0, clipped and, when
// anything is left, drawn with the depth test and writes off in draw pass 0 with the first
// layer on and no texture. The work's colour is white again after, also when the clip leaves
// fewer than three vertices or refuses.
Status draw_screen_quad(PointTable& points, PolygonWork& work, const ClipView& view, race::PlainSlot& slot,
                        const PhysicsConstants& constants, const FlatQuadSteps& steps);

// A projected face vertex: depth, screen x, screen y.
using ProjectedVertex = std::array<float, 3>;
// top, bottom, left, right.
using EdgeRectangle = std::array<float, 4>;

// True when every vertex is at depth 4,096 or more with screen numbers, and all lie strictly
// beyond one and the same edge.
bool face_off_screen(std::span<const ProjectedVertex> vertices, const EdgeRectangle& rectangle);

struct PointSlots {
    std::array<std::uint32_t, 4> slots{};
    std::array<std::array<std::uint32_t, 2>, 4> pairs{};  // scene point number, record slot
    std::uint32_t count = 0;
};
// Slots a .. a + 3 (12 bits each) and the pairs (p, slot) of the face's 3 or 4 points (p3 = -1:
// a triangle).
PointSlots face_point_slots(std::uint32_t a, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::int32_t p3);

}  // namespace zelk::scene
