#include "scene/drawing/flat_quad.hpp"

#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::scene {

static_assert(race::payload_at(race::PlainCell::ClipWords) + screen_quad::colour == 2616);
static_assert(screen_quad::draw_pass + 4 <= race::payload_size<race::PlainCell::StateWords>);

namespace {

// Vertex slots 0..3 name the work's corner records, with no point number, no texture place and
// the given colour.
void name_corners(PointTable& points, std::uint32_t colour) {
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::size_t s = entry_at(k);
        points.set_u32(s + layout::point_index, first_quad_index + k);
        points.set_u32(s + layout::point_number, 0xFFFFFFFF);
        points.set_f32(s + layout::uv0, 0.0f);
        points.set_f32(s + layout::uv0 + 4, 0.0f);
        points.set_u32(s + layout::colour, colour);
    }
}

// How a quad is drawn once its corners are placed: its colour, the layers it draws with and
// the draw pass it draws in.
struct QuadLook {
    std::uint32_t colour = 0xFFFFFF;
    std::uint32_t second_texture = 0xFFFFFFFF;
    std::array<std::uint8_t, 2> layers{1, 0};
    std::uint32_t pass = 0;
};

// Corners 0x2001..0x2004 at the rectangle's corners (left-top, right-top, right-bottom,
// left-bottom) at the given depth, clipped to the view and, when three or more vertices are
// left, fanned with the depth test and writes off. The work's colour is back to white after,
// a clip error included.
Status draw_corner_quad(PointTable& points, PolygonWork& work, const ClipView& view, const ScreenRectangle& rectangle,
                        float quad_depth, const QuadLook& look, const std::function<void(std::uint32_t)>& set_pass,
                        const FlatQuadSteps& steps) {
    const auto f = [](std::int32_t v) { return x87::Value(static_cast<double>(v)).f32(); };
    const std::array<std::array<std::int32_t, 2>, 4> corners{
        {{rectangle.x0, rectangle.y0}, {rectangle.x1, rectangle.y0}, {rectangle.x1, rectangle.y1}, {rectangle.x0, rectangle.y1}}};
    // The corners also get the view place that projects to them, so that a vertex the clipper
    // makes on an edge (projected from its view place) lies on the rectangle's edge.
    using x87::Value;
    const ViewPlace& place = view.place;
    const Value w = view.parallel ? Value(1.0) + Value(view.divisor_base) : Value(quad_depth);
    for (std::uint32_t k = 0; k < 4; ++k) {
        PointRecord& corner = work.quad[k];
        corner.screen_x = f(corners[k][0]);
        corner.screen_y = f(corners[k][1]);
        corner.depth = quad_depth;
        if (place.g != 0.0f) {
            corner.rotated_x = ((Value(corner.screen_x) - Value(place.centre_x_f)) * w / Value(place.g)).f32();
            corner.rotated_y = ((Value(place.centre_y_f) - Value(corner.screen_y)) * w / Value(place.g)).f32();
        }
    }
    work.colour = look.colour;
    work.vertex_count = 4;
    work.next_clip_vertex = first_extra_index;
    for (std::uint32_t k = 0; k < 5; ++k) set_list_cell(points, k, k % 4);
    work.polygon_vertices = 4;

    const Status built = build_polygon(points, work, view);
    if (!built.ok()) {
        work.colour = 0xFFFFFF;
        return built;
    }
    if (work.vertex_count >= 3) {
        if (steps.set_depth) steps.set_depth(false);
        set_pass(look.pass);
        work.face_texture = 0xFFFFFFFF;
        work.second_texture = look.second_texture;
        work.layer_flags = look.layers;
        const Status fanned = steps.to_fan ? steps.to_fan(points, work) : ok();
        if (!fanned.ok()) {
            work.colour = 0xFFFFFF;
            return fanned;
        }
        set_pass(0);
        if (steps.set_depth) steps.set_depth(true);
    }
    work.colour = 0xFFFFFF;
    return ok();
}

}  // namespace

Status draw_flat_quad(PointTable& points, PolygonWork& work, const ClipView& view, const ScreenRectangle& rectangle,
                      float quad_depth, std::uint32_t& draw_pass, const FlatQuadSteps& steps) {
    name_corners(points, 0xFFFFFF);
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::size_t s = entry_at(k);
        points.set_u32(s + layout::colour + 4, 0);
        points.set_u8(s + layout::shade, 0xFF);
        points.set_u8(s + layout::second_alpha, rectangle.alpha);
    }
    return draw_corner_quad(points, work, view, rectangle, quad_depth, {rectangle.colour, 0xFFFFFFFF, {0, 1}, 3},
                            [&](std::uint32_t pass) { draw_pass = pass; }, steps);
}

ScreenRectangle screen_quad_rectangle(race::PlainSlot& slot) {
    auto clip = slot.read<race::PlainCell::ClipWords>();
    const auto word = [&](std::size_t at) { return static_cast<std::int32_t>(clip->u32(at)); };
    return {word(screen_quad::left), word(screen_quad::right), word(screen_quad::top), word(screen_quad::bottom),
            clip->u32(screen_quad::colour), 0};
}

Status draw_screen_quad(PointTable& points, PolygonWork& work, const ClipView& view, race::PlainSlot& slot,
                        const PhysicsConstants& constants, const FlatQuadSteps& steps) {
    name_corners(points, 0);
    const ScreenRectangle rectangle = screen_quad_rectangle(slot);
    // The constant's bits are the depth, copied without arithmetic.
    const float depth = constants.at(screen_quad::depth_constant);
    return draw_corner_quad(points, work, view, rectangle, depth, {rectangle.colour, work.second_texture, {1, 0}, 0},
                            [&](std::uint32_t pass) {
                                slot.write<race::PlainCell::StateWords>()->set_u32(screen_quad::draw_pass, pass);
                            },
                            steps);
}

bool face_off_screen(std::span<const ProjectedVertex> vertices, const EdgeRectangle& rectangle) {
    // Plain names, not a structured binding: lambdas below read them.
    const float top = rectangle[0], bottom = rectangle[1], left = rectangle[2], right = rectangle[3];
    for (const auto& [depth, x, y] : vertices)
        if (!(depth >= 4096.0f) || std::isnan(x) || std::isnan(y)) return false;
    const auto all = [&](auto beyond) {
        for (const auto& v : vertices)
            if (!beyond(v)) return false;
        return true;
    };
    return all([&](const ProjectedVertex& v) { return v[2] < top; }) ||
           all([&](const ProjectedVertex& v) { return v[2] > bottom; }) ||
           all([&](const ProjectedVertex& v) { return v[1] < left; }) ||
           all([&](const ProjectedVertex& v) { return v[1] > right; });
}

PointSlots face_point_slots(std::uint32_t a, std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::int32_t p3) {
    PointSlots out;
    for (std::uint32_t k = 0; k < 4; ++k) out.slots[k] = (a + k) & 0xFFF;
    const std::array<std::uint32_t, 3> first{p0, p1, p2};
    for (std::uint32_t k = 0; k < 3; ++k) out.pairs[out.count++] = {first[k], a + k};
    if (p3 != -1) out.pairs[out.count++] = {static_cast<std::uint32_t>(p3), a + 3};
    return out;
}

}  // namespace zelk::scene
