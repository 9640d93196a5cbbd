/*
 * Takes a face number through a chain of cuts and hands what survives to the polygon path.
 * draw_course_face reads the record, fills a FaceWork and stops at the first cut that applies;
 * draw_face_sides then picks front and back, draw_face_layers settles textures, polygon type and
 * lamp light, and draw_geometry chooses between one quad fan and separate triangles. The stages
 * share the context's point table and PolygonWork, whose entries, list cells, tint and layer flags
 * are overwritten along the way, so their order matters. Bad data comes back as an error, while a
 * caller's misuse, such as a run past its list, panics.
 */
#include "scene/course_faces/course_faces.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw_calls/states/states.hpp"
#include "scene/drawing/flat_quad.hpp"
#include "scene/project_point.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/text/unsigned_number.hpp"

namespace zelk::course_faces {

namespace {

using x87::Value;
namespace at = scene::layout;

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// A copy of one face record, read by byte offset: 0 and 32 hold the layer bytes, 1 and 33 the
// textures, 3 the flags, 4 to 19 the corners, 34 to 37 the front alphas, 40 to 47 the back's
// colours and alphas, and 24 to 31 with 48 to 63 the normals of the two triangles. memcpy keeps
// the reads valid at any alignment; at + 4 must stay within 64.
struct FaceBytes {
    std::array<std::uint8_t, 64> b{};
    std::uint32_t u32(std::size_t at) const {
        std::uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    float f32(std::size_t at) const {
        float v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
};

// A failed table read is passed on unchanged, while an empty answer becomes course::outside. The
// copy fills b from its start, so face_size must not exceed 64.
Result<FaceBytes> read_face(const CourseTables& tables, std::uint32_t face) {
    auto bytes = ZELK_TRY(shared_table::read_bytes(tables.faces, std::size_t{face} * course::face_size, course::face_size));
    if (!bytes) return refused(course::outside);
    FaceBytes out;
    std::copy(bytes->begin(), bytes->end(), out.b.begin());
    return out;
}

// Point n is three 32-bit integers at byte 12n, so point 5 takes bytes 60 to 71. Widening n before
// the multiplication keeps a huge number from wrapping back into the table where size_t has 64
// bits.
Result<std::array<std::int32_t, 3>> scene_point(const CourseTables& tables, std::uint32_t n) {
    auto bytes = ZELK_TRY(shared_table::read_bytes(tables.scene_points, std::size_t{n} * 12, 12));
    if (!bytes) return refused("a read outside the scene points");
    std::array<std::int32_t, 3> p{};
    std::memcpy(p.data(), bytes->data(), 12);
    return p;
}

// Adds byte by byte and stops each at 255, so a bright byte cannot carry into its neighbour: 0xF0
// + 0x20 gives 0xFF, not 0x10 with a carry.
std::uint32_t add_colours(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const std::uint32_t sum = ((a >> (8 * k)) & 0xFF) + ((b >> (8 * k)) & 0xFF);
        out |= std::min<std::uint32_t>(sum, 255) << (8 * k);
    }
    return out;
}

// Multiplies byte by byte and divides by 256, not 255, so even a full entry darkens slightly: 255
// x 255 >> 8 is 254.
std::uint32_t tinted(std::uint32_t tint, std::uint32_t entry) {
    std::uint32_t out = 0;
    for (unsigned k = 0; k < 4; ++k)
        out |= ((((tint >> (8 * k)) & 0xFF) * ((entry >> (8 * k)) & 0xFF)) >> 8) << (8 * k);
    return out;
}

// Only bits 16 to 23 decide. This byte chooses between the plain and the split drawing, and it
// also lowers the texture flag of type 5 polygons.
bool lamp_lit(std::uint32_t lamp) {
    return ((lamp >> 16) & 0xFF) != 0;
}

// The sentinel in corner 3 is the sole mark of a triangle, so it must be set before anything here
// counts corners.
std::size_t corner_count(const FaceWork& work) {
    return work.corners[3] == no_corner ? 3 : 4;
}

// The record of a course point, projected first when its slot holds another.
Result<scene::PointRecord> corner_record(FaceContext& context, std::uint32_t point) {
    scene::PointTable& points = context.path.draw.points;
    // The index returned counts from 1, hence the - 1 when the record is located.
    const std::uint32_t index = ZELK_TRY(scene::point_index(points, context.path.scene, static_cast<std::int32_t>(point)));
    return scene::read_record(points, scene::record_at(index - 1));
}

// Only the first race_cars handles are examined, and each must be non-zero. The checked_handle_car
// result is dropped because the call is made for its check alone. Exactly 16 lamps still pass.
Status check_car_set(const FaceLamps& lamps) {
    if (lamps.race_cars < 1 || lamps.race_cars > 8) return refused(no_race_cars);
    for (std::uint32_t n = 0; n < lamps.race_cars; ++n) {
        if (lamps.handles[n] == 0) return refused(null_car_block);
        (void)race::blocks_store::checked_handle_car(lamps.handles[n]);
    }
    if (lamps.count > 16) return refused(too_many_lamps);
    return ok();
}

// Entry i from face corner c, with the corner's lamp colour kept beside the entries.
void fill_work_corner(FaceContext& context, const FaceWork& work, std::array<std::uint32_t, 6>& lamps, std::uint32_t i,
                      std::uint32_t c) {
    // Point index 0 is a placeholder until resolve_polygon_points runs. The coordinates go in as
    // integers, and draw_lit_triangle reads the same places as floats only after
    // flush_polygon_texcoords.
    scene::PointTable& points = context.path.draw.points;
    const std::size_t e = scene::entry_at(i);
    points.set_u32(e + at::point_number, work.corners[c]);
    points.set_u32(e + at::point_index, 0);
    points.set_i32(e + at::uv0, work.uv[0][2 * c]);
    points.set_i32(e + at::uv0 + 4, work.uv[0][2 * c + 1]);
    points.set_i32(e + at::uv1, work.uv[1][2 * c]);
    points.set_i32(e + at::uv1 + 4, work.uv[1][2 * c + 1]);
    points.set_u32(e + at::lit_colour, work.colours[c]);
    points.set_u8(e + at::texture_flag, work.alphas[c]);
    lamps[i] = work.lamps[c];
}

// Cells 0 .. count - 1 name entries 0 .. count - 1, the next clip-made vertex takes entry `next`.
void set_polygon_cells(scene::PolygonWork& work, scene::PointTable& points, std::uint32_t count, std::uint32_t next) {
    // The extra cell after the last names entry 0 again, which closes the outline. A triangle
    // about to be split passes next = 6 to keep entries 3 to 5 free for its midpoints; a quad
    // passes 4.
    for (std::uint32_t i = 0; i < count; ++i) scene::set_list_cell(points, i, i);
    scene::set_list_cell(points, count, 0);
    work.vertex_count = static_cast<std::int32_t>(count);
    work.polygon_vertices = next;
    work.next_clip_vertex = scene::first_extra_index;
}

// Draws the polygon without any clipping, so the caller must first have shown that no corner is
// outside and that inside_rectangle holds.
Status draw_face_fan(FaceContext& context) {
    scene::PolygonWork& work = context.path.draw.work;
    scene::flush_polygon_texcoords(context.path.draw.points, work, ZELK_TRY(scene::collect_polygon(context.path.draw.points, work)));
    ZELK_TRY(scene::fog_polygon(context.path));
    return draw_calls::fans::polygon_to_fan(context.path.draw, context.path.recorder);
}

// Whether every entry of the work's cells lies strictly inside the integer clip rectangle.
bool inside_rectangle(FaceContext& context) {
    const scene::PolygonWork& work = context.path.draw.work;
    const auto& clip = context.path.view.place.clip;
    // Entry i is read directly instead of through its list cell, which is right only while cells
    // and entries match, as set_polygon_cells leaves them. The bounds are strict: with left 0 and
    // right 640, x must lie above 0 and below 639.
    for (std::int32_t i = 0; i < work.vertex_count; ++i) {
        const auto [x, y] = scene::screen_position(context.path.draw.points, work,
                                                   context.path.draw.points.u32(scene::entry_at(static_cast<std::uint32_t>(i)) + at::point_index));
        if (!(clip[scene::Clip::left] < x && x < clip[scene::Clip::right] - 1 && clip[scene::Clip::top] < y &&
              y < clip[scene::Clip::bottom] - 1))
            return false;
    }
    return true;
}

// A split triangle of three entries: depth clip when its corners were outside, view clip, fan.
Status draw_split_triangle(FaceContext& context, std::array<std::uint32_t, 3> entries, bool outside) {
    scene::PolygonWork& work = context.path.draw.work;
    scene::PointTable& points = context.path.draw.points;
    for (std::uint32_t i = 0; i < 3; ++i) scene::set_list_cell(points, i, entries[i]);
    scene::set_list_cell(points, 3, entries[0]);
    work.vertex_count = 3;
    // Entries 0 to 5 are shared by all four parts, so vertices made by clipping start at entry 6
    // and cannot overwrite a corner or midpoint that a later part needs.
    work.polygon_vertices = 6;
    if (outside) {
        ZELK_TRY(scene::clip_polygon_depth(context.path));
        // Clipping can leave fewer than three vertices; such a part has nothing to draw and counts
        // as success. The same holds after the view clip below.
        if (work.vertex_count < 3) return ok();
    }
    ZELK_TRY(scene::build_polygon(points, work, context.path.view));
    if (work.vertex_count < 3) return ok();
    return draw_calls::fans::polygon_to_fan(context.path.draw, context.path.recorder);
}

// Draws entries 0 to 2 as they are when no corner is lit. Otherwise it makes entries 3 to 5 at the
// edge midpoints, lights all six and draws four smaller triangles, so that lamp light is sampled
// inside the face as well as at its corners. The lamps array runs parallel to the entries: 0 to 2
// come from the caller and 3 to 5 are filled here.
Status draw_lit_triangle(FaceContext& context, const FaceWork& work, std::array<std::uint32_t, 6>& lamps) {
    scene::PolygonWork& pw = context.path.draw.work;
    scene::PointTable& points = context.path.draw.points;
    if (!lamp_lit(lamps[0]) && !lamp_lit(lamps[1]) && !lamp_lit(lamps[2])) {
        pw.vertex_count = 3;
        return scene::emit_polygon(context.path);
    }
    if (!context.course_drawing || context.course.scene_points.absent()) return refused(no_points);
    ZELK_TRY(check_car_set(context.lamps));
    set_polygon_cells(pw, points, 3, 6);
    ZELK_TRY(scene::resolve_polygon_points(context.path));
    if (pw.outside_count == 3) return ok();
    const bool outside = pw.outside_count != 0;
    // Coordinates and fog must be finished before the loop, because each midpoint takes its own
    // from the two corner entries.
    scene::flush_polygon_texcoords(points, pw, ZELK_TRY(scene::collect_polygon(points, pw)));
    ZELK_TRY(scene::fog_polygon(context.path));

    const Value f(context.split_factor);
    // Edge k yields entry 3 + k, so entry 3 lies between 0 and 1, entry 4 between 1 and 2, and
    // entry 5 between 2 and 0. The parts table below depends on this order.
    static constexpr std::array<std::array<std::uint32_t, 2>, 3> edges{{{0, 1}, {1, 2}, {2, 0}}};
    for (std::uint32_t k = 0; k < 3; ++k) {
        const auto [a, b] = edges[k];
        const std::size_t ea = scene::entry_at(a), eb = scene::entry_at(b), e = scene::entry_at(3 + k);
        // The midpoint's place on the course, for its lamp light.
        const auto pa = ZELK_TRY(scene_point(context.course, points.u32(ea + at::point_number)));
        const auto pb = ZELK_TRY(scene_point(context.course, points.u32(eb + at::point_number)));
        std::array<std::int32_t, 3> place{};
        // The place is halved in integers and does not use split_factor. The shift rounds
        // downwards: from 10 to 5 the step is -5 >> 1 = -3, giving 7.
        for (int i = 0; i < 3; ++i) place[i] = pa[i] + ((pb[i] - pa[i]) >> 1);
        // Its view position between the corners' records, projected when in front of the near depth.
        const auto ra = ZELK_TRY(scene::reference_record(points, pw, points.u32(ea + at::point_index)));
        const auto rb = ZELK_TRY(scene::reference_record(points, pw, points.u32(eb + at::point_index)));
        const auto between = [&](float x, float y) { return (Value(x) + (Value(y) - Value(x)) * f).f32(); };
        scene::PointRecord& mid = pw.quad[k];
        mid.rotated_x = between(ra.rotated_x, rb.rotated_x);
        mid.rotated_y = between(ra.rotated_y, rb.rotated_y);
        mid.depth = between(ra.depth, rb.depth);
        // A midpoint nearer than near_depth is not projected and keeps screen place 0, 0; its
        // rotated position is still stored for the depth clip.
        if (mid.depth >= context.near_depth) {
            const auto screen = scene::project_to_screen({mid.rotated_x, mid.rotated_y, mid.depth}, context.path.view.place,
                                                         context.path.view.parallel, context.path.view.divisor_base);
            mid.screen_x = screen[0];
            mid.screen_y = screen[1];
        } else {
            mid.screen_x = mid.screen_y = 0.0f;
        }
        // Its attributes: the coordinates at the split factor, colour and bytes averaged.
        for (std::size_t uv : {at::uv0, at::uv0 + 4, at::uv1, at::uv1 + 4})
            points.set_f32(e + uv, ((Value(points.f32(ea + uv)) + Value(points.f32(eb + uv))) * f).f32());
        for (std::size_t byte : {at::lit_colour, at::lit_colour + 1, at::lit_colour + 2, at::fog, at::texture_flag})
            points.set_u8(e + byte, static_cast<std::uint8_t>((points.u8(ea + byte) + points.u8(eb + byte)) >> 1));
        // Numbers 8193 to 8195 make later lookups find the records just written to pw.quad instead
        // of course points.
        points.set_u32(e + at::point_number, split_point + k);
        points.set_u32(e + at::point_index, split_point + k);
        lamps[3 + k] = context.lamps.light_place ? ZELK_TRY(context.lamps.light_place(place)) : 0;
    }
    // Lamp light is added only after all midpoints exist. Done earlier, the averaged colours would
    // already contain the corners' light, and the midpoint's own light would come on top of it.
    for (std::uint32_t i = 0; i < 6; ++i) {
        const std::size_t e = scene::entry_at(i);
        points.set_u32(e + at::lit_colour, add_colours(points.u32(e + at::lit_colour), lamps[i]));
        // For type 5 the lamp also takes twice its bits 16 to 23 off the texture flag, stopping at
        // 0: flag 200 with lamp 60 leaves 80, and with lamp 120 it leaves 0.
        if (work.type == 5) {
            const std::int32_t lowered = points.u8(e + at::texture_flag) - 2 * static_cast<std::int32_t>((lamps[i] >> 16) & 0xFF);
            points.set_u8(e + at::texture_flag, static_cast<std::uint8_t>(std::max(lowered, 0)));
        }
    }
    // Three corner pieces and the middle one, each wound the same way as the triangle 0, 1, 2.
    static constexpr std::array<std::array<std::uint32_t, 3>, 4> parts{{{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}}};
    for (const auto& part : parts) ZELK_TRY(draw_split_triangle(context, part, outside));
    return ok();
}

// Tries the whole quad as one fan first, which needs the side test on, both triangles facing, no
// lit corner and every corner inside the rectangle. Anything else falls through to the triangle
// loop, which refills the entries from the work, so the failed attempt leaves nothing behind that
// matters.
Status draw_geometry(FaceContext& context, const FaceWork& work) {
    scene::PolygonWork& pw = context.path.draw.work;
    scene::PointTable& points = context.path.draw.points;
    std::array<std::uint32_t, 6> lamps{};
    const bool quad = corner_count(work) == 4;
    if (context.side_test && quad && work.behind[0] == 0 && work.behind[1] == 0) {
        // The order walks the quad's outline. The triangles 0, 1, 2 and 3, 2, 1 share edge 1-2, so
        // the outline is 2, 0, 1, 3, and a fan from corner 2 gives those same two triangles with
        // the same winding.
        const std::array<std::uint32_t, 4> order{2, 0, 1, 3};
        for (std::uint32_t i = 0; i < 4; ++i) fill_work_corner(context, work, lamps, i, order[i]);
        if (!std::any_of(lamps.begin(), lamps.begin() + 4, lamp_lit)) {
            set_polygon_cells(pw, points, 4, 4);
            ZELK_TRY(scene::resolve_polygon_points(context.path));
            if (pw.outside_count == 4) return ok();
            if (pw.outside_count == 0 && inside_rectangle(context)) return draw_face_fan(context);
        }
    }
    const std::array<std::array<std::uint32_t, 3>, 2> triangles{{{0, 1, 2}, {3, 2, 1}}};
    for (std::uint32_t t = 0; t < (quad ? 2u : 1u); ++t) {
        // Without the side test the behind flags are ignored and each triangle is drawn. A single
        // triangle never reaches t = 1, so its second flag has no effect here.
        if (context.side_test && work.behind[t] != 0) continue;
        for (std::uint32_t i = 0; i < 3; ++i) fill_work_corner(context, work, lamps, i, triangles[t][i]);
        ZELK_TRY(draw_lit_triangle(context, work, lamps));
    }
    return ok();
}

// Called once for the front and once for the back, so everything that depends on the corner order
// (coordinates and lamp light) is worked out afresh on each call.
Status draw_face_layers(FaceContext& context, FaceWork& work) {
    scene::PolygonWork& pw = context.path.draw.work;
    Result<std::uint32_t> second_type = std::uint32_t{base_only_type};
    if (work.textures[1] != 0) {
        // Byte 0 of word 11 of the second texture's info: its surface kind.
        const auto kind = session::texture_info_bytes(context.material, 16u * work.textures[1] + 11, 0);
        if (!kind) return kind.error();
        second_type = surface_type(*kind);
        if (!second_type) return second_type.error();
        // A lone second layer of type 4 takes no lamp light and so needs no car set. A face
        // without a second texture is checked later, in draw_lit_triangle, once one of its corners
        // is lit.
        if (context.lamps.on && (*second_type != 4 || work.textures[0] != 0)) ZELK_TRY(check_car_set(context.lamps));
    }
    pw.layer0_needed = work.textures[0] != 0;
    pw.layer1_present = work.textures[1] != 0;
    if (work.textures[0] != 0) ZELK_TRY(texture_coordinates(context, work, 0));
    work.type = base_only_type;
    if (work.textures[1] != 0) {
        work.type = *second_type;
        ZELK_TRY(texture_coordinates(context, work, 1));
    }
    // The type must reach the draw settings before draw_geometry runs, since fans are emitted from
    // there.
    context.path.draw.settings.type = work.type;
    // Cleared first because the front's lamp colours would otherwise stay on the back, whose
    // corners are in another order.
    work.lamps = {};
    if (context.lamps.on && !(work.textures[0] == 0 && work.type == 4) && context.lamps.light_place) {
        for (std::size_t c = 0; c < corner_count(work); ++c)
            work.lamps[c] = ZELK_TRY(context.lamps.light_place(ZELK_TRY(scene_point(context.course, work.corners[c]))));
    }
    // A type 4 layer with no base under it is drawn without writing depth. The drawing's status is
    // kept in a variable instead of being returned at once, so that depth writes come back on even
    // when it fails.
    const bool depth_writes_off = work.textures[0] == 0 && work.type == 4;
    if (depth_writes_off) draw_calls::states::set_state(context.path.recorder, 0, draw_calls::state::depth_write);
    const Status drawn = draw_geometry(context, work);
    if (depth_writes_off) draw_calls::states::set_state(context.path.recorder, 1, draw_calls::state::depth_write);
    return drawn;
}

// Splits each layer byte: bits 0 to 2 are the orientation and bit 3 the two-sided mark, so 0x0D
// means orientation 5 and two-sided. A missing clock is refused here, although animated_texture
// itself would accept it.
Status face_textures(FaceContext& context, FaceWork& work, const FaceBytes& face) {
    if (!context.clock) return refused(snapshot_outside);
    for (std::uint32_t layer = 0; layer < 2; ++layer) {
        const std::uint8_t layer_byte = face.b[layer == 0 ? 0 : 32];
        work.textures[layer] = animated_texture(context, face.b[layer == 0 ? 1 : 33]);
        work.orientation[layer] = layer_byte & 7;
        work.two_sided[layer] = (layer_byte >> 3) & 1;
    }
    return ok();
}

// The front's colours come through the vertex colour tables, the back's from one colour index per
// corner. The back's bytes are matched to the corners after turning: byte 40 goes with the corner
// now in slot 0, which was corner 1.
void corner_colours(FaceContext& context, FaceWork& work, const FaceBytes& face, bool back) {
    if (back) {
        for (std::size_t c = 0; c < 4; ++c) {
            work.colours[c] = context.colours.colour[face.b[40 + c]];
            work.alphas[c] = face.b[44 + c];
        }
        return;
    }
    work.colours = session::gather_vertex_colours(context.colours, std::span<const std::uint8_t, 64>(face.b),
                                                  [](const course::VertexColours& colours) { return colours.colours; });
    for (std::size_t c = 0; c < 4; ++c) work.alphas[c] = face.b[34 + c];
}

Status draw_front(FaceContext& context, FaceWork& work, const FaceBytes& face) {
    corner_colours(context, work, face, false);
    return draw_face_layers(context, work);
}

Status draw_back(FaceContext& context, FaceWork& work, const FaceBytes& face) {
    if ((face.b[0] & 8) == 0) return ok();
    // The turn has to come before the colours and coordinates are taken. Turning twice restores
    // the work, so the second call puts the front back; an error leaves it turned, but it also
    // ends the face.
    turn_face_over(work);
    corner_colours(context, work, face, true);
    ZELK_TRY(draw_face_layers(context, work));
    turn_face_over(work);
    return ok();
}

Status test_face_sides(FaceContext& context, FaceWork& work, const FaceBytes& face) {
    // A triangle keeps 1 for its absent second half, so that "both behind" comes down to triangle
    // 0 alone.
    work.behind = {0, 1};
    if (!context.side_test) {
        work.behind[1] = corner_count(work) == 4 ? 0 : 1;
        return ok();
    }
    // nx is 24 or 28, and the other two parts of the normal lie 24 and 32 bytes further on: 24,
    // 48, 56 for triangle 0 and 28, 52, 60 for triangle 1. Corners 1 and 2 serve as the test
    // points because each lies on its own triangle.
    const auto side = [&](std::uint32_t corner, std::size_t nx) -> Result<std::uint8_t> {
        const auto p = ZELK_TRY(scene_point(context.course, corner));
        return camera_behind_triangle(p, context.camera, {face.f32(nx), face.f32(nx + 24), face.f32(nx + 32)}) ? 1 : 0;
    };
    work.behind[0] = ZELK_TRY(side(work.corners[1], 24));
    if (corner_count(work) == 4) work.behind[1] = ZELK_TRY(side(work.corners[2], 28));
    return ok();
}

// With the side test off, front and back are both attempted and draw_back drops out for a
// one-sided face. With it on, the flags decide which triangles each pass draws.
Status draw_face_sides(FaceContext& context, FaceWork& work, const FaceBytes& face) {
    ZELK_TRY(face_textures(context, work, face));
    const bool two_sided = (face.b[0] & 8) != 0;
    if (!context.side_test) {
        work.behind = {0, 0};
        ZELK_TRY(draw_front(context, work, face));
        work.behind = {0, 0};
        return draw_back(context, work, face);
    }
    if (face.b[1] == 0 && face.b[33] == 0) return ok();
    const auto both = [&] { return work.behind[0] == 1 && work.behind[1] == 1; };
    if (!two_sided) return both() ? ok() : draw_front(context, work, face);
    if (!both()) ZELK_TRY(draw_front(context, work, face));
    // Inverting the flags gives the back pass the triangles that the front pass skipped. For a
    // lone triangle facing the camera, {0, 1} becomes {1, 0}: draw_back is entered, but
    // draw_geometry skips triangle 0 and draws nothing.
    work.behind[0] ^= 1;
    work.behind[1] ^= 1;
    if (!both()) ZELK_TRY(draw_back(context, work, face));
    return ok();
}

// The view cone: a corner is in it when in front (z >= 0) and within |x| < 2^20 or |x| k < z.
Result<bool> in_view_cone(FaceContext& context, const FaceWork& work) {
    // k narrows as the view grows wider than 4:3, which lets corners further to the side pass. At
    // 1920 x 1080, wide is 1440, the ratio 1.333 and k 0.9; at 1280 x 960 it stays 1.2. The test
    // on m avoids dividing by zero for a view without height.
    const std::uint32_t w = context.width, wide = static_cast<std::uint32_t>(std::uint64_t{context.height} * 4 / 3);
    const std::uint32_t m = std::min(w, wide);
    float k = 1.2f;
    if (w > wide && m != 0) k = 1.2f / (static_cast<float>(w) / static_cast<float>(m));
    for (std::size_t c = 0; c < corner_count(work); ++c) {
        const scene::PointRecord r = ZELK_TRY(corner_record(context, work.corners[c]));
        const float x = std::fabs(r.rotated_x);
        // One corner in the cone is enough, and the search ends there; the remaining corners are
        // projected by draw_course_face.
        if (r.depth >= 0.0f && (x < 1048576.0f || x * k < r.depth)) return true;
    }
    return false;
}

}  // namespace

Status take_private_corners(FaceContext& context, FaceWork& work) {
    scene::PointTable& points = context.path.draw.points;
    if (!memory::point_table_ready(points)) return refused(scene::no_point_records);
    const std::size_t count = corner_count(work);
    // The face's points paired with the scratch records that will hold their copies.
    const scene::PointSlots paired =
        scene::face_point_slots(context.scratch_base, work.corners[0], work.corners[1], work.corners[2],
                                count == 4 ? static_cast<std::int32_t>(work.corners[3]) : -1);
    const std::array<std::uint32_t, 4>& own = paired.slots;
    // The filled bits are packed eight to a byte: slot 21 is bit 5 of byte 2, cleared with the
    // mask 0xDF.
    for (std::size_t c = 0; c < count; ++c) {
        // Every such face reuses these numbers: a record still keyed by one holds the place of
        // an earlier face's copy, so the key and the filled bit go.
        points.set_i32(scene::record_at(own[c]) + at::key, -1);
        const std::size_t bit = scene::layout::bitmap_at + own[c] / 8;
        points.set_u8(bit, static_cast<std::uint8_t>(points.u8(bit) & ~(1u << (own[c] % 8))));
    }
    if (!context.write_point) return refused(no_scratch_points);
    for (std::size_t c = 0; c < paired.count; ++c) {
        const auto [point, slot] = paired.pairs[c];
        ZELK_TRY(context.write_point(slot & 0xFFF, ZELK_TRY(scene_point(context.course, point))));
        // From here on the face names its copies, so later projection, lamp light and mapped
        // coordinates look up the scratch numbers. The mask keeps them below 4,096: 0x1002 becomes
        // 2.
        work.corners[c] = slot & 0xFFF;
    }
    return ok();
}

// The whole record is read first and then shortened, so a face at the table's end needs its full
// size even for a small length. A length above 60 is the caller's mistake and panics instead of
// returning an error.
Result<std::vector<std::uint8_t>> read_face_bytes(const CourseTables& tables, std::uint32_t face, std::size_t length) {
    if (length > 60) panic("a described object's cells past their 60 bytes");
    auto bytes = ZELK_TRY(shared_table::read_bytes(tables.faces, std::size_t{face} * course::face_size, course::face_size));
    if (!bytes) return refused(course::outside);
    bytes->resize(length);
    return std::move(*bytes);
}

// Swapping corners reverses the winding. The sentinel of a triangle must stay in slot 3, so the
// second swap is for quads only.
void turn_face_over(FaceWork& work) {
    std::swap(work.corners[0], work.corners[1]);
    if (work.corners[3] != no_corner) std::swap(work.corners[2], work.corners[3]);
    // For a quad the new row keeps the base texture on the same corners: row 4 is 2, 0, 3, 1, and
    // with its pairs swapped it reads 0, 2, 1, 3, which is row 6. Applying the table twice gives
    // the first row back.
    static constexpr std::array<std::uint8_t, 8> mirrored{1, 0, 3, 2, 6, 7, 4, 5};
    work.orientation[0] = mirrored[work.orientation[0] & 7];
}

Result<std::uint32_t> surface_type(std::uint8_t kind) {
    if (kind >= surface_types.size()) return refused(kind_past_four);
    return surface_types[kind];
}

// Takes the dot product of the normal with the line from camera to corner; a positive result means
// behind. With the camera at the origin, p = (0, 0, 100) and normal (0, 0, -1) give -100, so it is
// in front. A camera exactly in the plane counts as in front too. The grouping of the sum affects
// rounding, so keep it.
bool camera_behind_triangle(const std::array<std::int32_t, 3>& p, const std::array<float, 3>& camera,
                            const std::array<float, 3>& normal) {
    std::array<Value, 3> term{};
    for (int i = 0; i < 3; ++i) term[i] = (Value(p[i]) - Value(camera[i])) * Value(normal[i]);
    const Value dot = term[0] + (term[1] + term[2]);
    return !(dot <= Value(0.0));
}

// A texture without an animation, or a missing clock, returns the texture itself. An animation
// number past the rates runs at rate 0, which gives frame 0 of the texture's row, not necessarily
// the texture.
std::uint8_t animated_texture(const FaceContext& context, std::uint8_t texture) {
    const std::uint8_t animation = context.block.animations[texture];
    if (animation == 0 || !context.clock) return texture;
    const float rate = animation < context.animation_rates.size() ? context.animation_rates[animation] : 0.0f;
    const std::int32_t frame =
        ((Value(*context.clock) * Value(rate)) * Value(context.animation_factor1) * Value(context.animation_factor2)).i32();
    // The mask cycles through eight frames: clock 3, rate 4 and factors of 1 give 12, hence step
    // 4. A negative frame also lands in range, as -1 & 7 is 7. 0x80000000 is what x87 stores for a
    // value that does not fit an integer.
    const std::uint32_t step = frame == static_cast<std::int32_t>(0x80000000) ? 0u : static_cast<std::uint32_t>(frame) & 7u;
    return context.block.frames[texture][step];
}

// A mapping byte of 0 or below uses the coordinates stored in the info, turned by the orientation
// row. A positive one ignores them and lays the texture over the ground from each corner's x and
// z, so the corners must be final before this runs.
Status texture_coordinates(FaceContext& context, FaceWork& work, std::uint32_t layer) {
    const std::uint32_t texture = work.textures[layer];
    // The info's words: the eight corner coordinates in words 0-3, its texture id in word 8, its
    // mapping byte in byte 1 of word 11.
    const std::uint32_t first = 16 * texture;
    struct Info {
        std::array<std::uint16_t, 8> corners{};
        std::uint32_t id = 0;
        std::int8_t mapping = 0;
    };
    Info info;
    for (std::uint32_t k = 0; k < 8; ++k)
        info.corners[k] = ZELK_TRY(session::texture_info_half(context.material, first + k / 2, 2 * (k % 2)));
    info.id = std::uint32_t{ZELK_TRY(session::texture_info_half(context.material, first + 8, 0))} |
              std::uint32_t{ZELK_TRY(session::texture_info_half(context.material, first + 8, 2))} << 16;
    info.mapping = static_cast<std::int8_t>(ZELK_TRY(session::texture_info_bytes(context.material, first + 11, 1)));
    const auto& row = orientations[work.orientation[layer] & 7];
    scene::PolygonWork& pw = context.path.draw.work;
    if (info.mapping <= 0) {
        // Texture ids 400 to 799 are scaled by 512, the others by 256: a stored 10 becomes 5120 or
        // 2560.
        const unsigned shift = info.id >= 400 && info.id <= 799 ? 9 : 8;
        for (std::size_t c = 0; c < 4; ++c) {
            work.uv[layer][2 * c] = static_cast<std::int32_t>(std::uint32_t{info.corners[2 * row[c]]} << shift);
            work.uv[layer][2 * c + 1] = static_cast<std::int32_t>(std::uint32_t{info.corners[2 * row[c] + 1]} << shift);
        }
        pw.layer_flags[layer] = info.mapping == 0 ? 1 : 0;
    } else {
        // The shift lies between 2 and 5; mapping 1 gives 3, and mapping 4 gives 2 again. Shifting
        // as unsigned lets large or negative places wrap without undefined behaviour.
        const unsigned shift = static_cast<unsigned>(info.mapping & 3) + 2;
        std::array<std::uint32_t, 2> base{};
        for (std::size_t c = 0; c < corner_count(work); ++c) {
            const auto p = ZELK_TRY(scene_point(context.course, work.corners[c]));
            const std::uint32_t u = static_cast<std::uint32_t>(p[0]) << shift, v = static_cast<std::uint32_t>(p[2]) << shift;
            if (c == 0) {
                // Corner 0's top byte is taken off every corner, which keeps the numbers small
                // while the differences survive. With shift 3, x = 0x400000 gives 0x02000000 and
                // u0 = 0; a corner at 0x400100 gives 0x02000800 and u = 0x800.
                base = {u & 0xFF000000u, v & 0xFF000000u};
                work.uv[layer][0] = static_cast<std::int32_t>(u & 0x00FFFFFEu);
                work.uv[layer][1] = static_cast<std::int32_t>(v & 0x00FFFFFEu);
            } else {
                work.uv[layer][2 * c] = static_cast<std::int32_t>(u - base[0]);
                work.uv[layer][2 * c + 1] = static_cast<std::int32_t>(v - base[1]);
            }
        }
        pw.layer_flags[layer] = 0;
    }
    pw.layer_texture[layer] = static_cast<std::int32_t>(info.id | 0x80000000u);
    work.mapping[layer] = info.mapping;
    return ok();
}

// The cuts run from cheap to costly: the layer byte, the view cone, the projected outline, then
// the sides. A face that is cut returns success, just like one that is drawn.
Status draw_course_face(FaceContext& context, std::uint32_t face) {
    const FaceBytes bytes = ZELK_TRY(read_face(context.course, face));
    const std::uint8_t base = bytes.b[0];
    // The 8-bit sum wraps, so 255 becomes 0 and passes along with 0 to 15, while 16 to 254 give 17
    // to 255 and stop.
    if (static_cast<std::uint8_t>(base + 1) > 16) return ok();
    scene::PolygonWork& pw = context.path.draw.work;
    pw.layer_flags = {1, 1};
    if (base == 255) {
        ZELK_TRY(context.draw_described ? context.draw_described(face) : ok());
        pw.layer_flags = {0, 0};
        return ok();
    }
    const std::uint32_t view_tint = context.tint;
    // The lookup uses the record's own texture number, before animation. An entry of 0 means no
    // tint of its own; 0x808080 under a view tint of 0xFFFFFF gives 0x7F7F7F.
    const std::uint32_t entry = context.block.tints[bytes.b[1]];
    pw.tint = entry != 0 ? tinted(view_tint, entry) : view_tint;
    // Every return below has to pass through here, or this face's tint would carry over to the
    // next one. That is why the later steps test their results by hand instead of using ZELK_TRY,
    // which would leave directly. The layer flags are cleared only on success.
    const auto restore = [&](Status status) {
        pw.tint = view_tint;
        if (status.ok()) pw.layer_flags = {0, 0};
        return status;
    };
    if (!context.course_drawing || context.course.scene_points.absent()) return restore(refused(no_points));

    FaceWork work;
    work.face = face;
    for (std::size_t c = 0; c < 4; ++c) work.corners[c] = bytes.u32(4 + 4 * c);
    // A triangle is stored with its third corner repeated. This must be settled before private
    // corners are taken, since the copies are counted by the sentinel.
    if (work.corners[3] == work.corners[2]) work.corners[3] = no_corner;
    if ((bytes.b[3] & 2) != 0)
        if (Status own = take_private_corners(context, work); !own.ok()) return restore(own);

    if (!context.cuts.corners) {
        const auto seen = in_view_cone(context, work);
        if (!seen) return restore(seen.error());
        if (!*seen) return restore(ok());
    }
    std::array<scene::ProjectedVertex, 4> projected{};
    for (std::size_t c = 0; c < corner_count(work); ++c) {
        auto record = corner_record(context, work.corners[c]);
        if (!record) return restore(record.error());
        projected[c] = {record->depth, record->screen_x, record->screen_y};
    }
    if (scene::face_off_screen(std::span<const scene::ProjectedVertex>(projected.data(), corner_count(work)),
                               context.path.view.place.clip_f))
        return restore(ok());
    if (Status sides = test_face_sides(context, work, bytes); !sides.ok()) return restore(sides);
    return restore(draw_face_sides(context, work, bytes));
}

}  // namespace zelk::course_faces

namespace zelk::face_runs {

// Null, which getenv returns for an unset variable, is caught before the parser sees it.
std::optional<std::uint64_t> face_runs_of(const char* value) {
    if (value == nullptr) return std::nullopt;
    return text::unsigned_decimal(value);
}

std::optional<std::uint64_t> face_runs_switch() {
    // The static is initialised on the first call only, so changing the environment later has no
    // effect in this process.
    static const std::optional<std::uint64_t> runs = face_runs_of(std::getenv("ZELK_FACE_RUNS"));
    return runs;
}

Status draw_face_run(course_faces::FaceContext& context, std::span<const std::uint32_t> list, std::size_t first,
                     std::size_t end) {
    // An empty run is allowed, even with first and end both at the list's size.
    if (first > end || end > list.size()) panic("a face run past its list");
    for (std::size_t i = first; i < end; ++i) {
        // The mask drops the entry's top bit, so 0x80000005 draws face 5. An error returns before
        // the mode is reset, leaving drawing_mode as the failing face had it.
        ZELK_TRY(course_faces::draw_course_face(context, list[i] & 0x7FFFFFFFu));
        if (context.drawing_mode) *context.drawing_mode = 0;
    }
    return ok();
}

}  // namespace zelk::face_runs
