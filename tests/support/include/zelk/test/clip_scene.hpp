// A view scratch's point-record table with a polygon in it, for the clipper and the object
// drawing: a view place whose projection has q = 1 at depth 5,000 (so a view point's screen
// place is the centre plus (x, -y)), vertex slots naming point records, and the list cells.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>

#include "scene/drawing/clip.hpp"
#include "scene/project_point.hpp"

namespace zelk::test {

struct ClipScene {
    static constexpr float depth = 5000.0f;
    std::unique_ptr<scene::PointTable> points = std::make_unique<scene::PointTable>();
    scene::PolygonWork work;
    scene::ViewPlace place;

    // A clip rectangle of left 0, right 100, top 0, bottom 100 around the centre (50, 50).
    ClipScene() {
        points->set_u8(memory::point_table_ready_at, 1);
        place.clip_f = {0.0f, 100.0f, 0.0f, 100.0f};
        place.g = depth;
        place.centre_x_f = 50.0f;
        place.centre_y_f = 50.0f;
    }
    scene::ClipView view() const { return {place, false, 0}; }

    // Point record `slot + 1` at the view point that projects to (sx, sy) at depth z, named by
    // vertex slot `slot`, with texture coordinates u = v = sx / 100 and colour bytes of sx.
    void vertex(std::uint32_t slot, float sx, float sy, float z = depth) {
        record(slot, sx, sy, z);
        namespace at = scene::layout;
        const std::size_t e = scene::entry_at(slot);
        points->set_u32(e + at::point_index, slot + 1);
        for (std::size_t uv : {at::uv0, at::uv0 + 4, at::uv1, at::uv1 + 4}) points->set_f32(e + uv, sx / 100.0f);
        const auto byte = static_cast<std::uint8_t>(sx < 0 ? 0 : sx > 255 ? 255 : sx);
        points->set_u32(e + at::colour, 0xAB000000u | byte * 0x010101u);
        points->set_u8(e + at::shade, byte);
        points->set_u8(e + at::second_alpha, byte);
    }

    // Point record `index + 1` at the view point that projects to (sx, sy) at depth z.
    void record(std::uint32_t index, float sx, float sy, float z = depth) {
        const std::array<float, 3> view_point{(sx - 50.0f) * z / depth, (50.0f - sy) * z / depth, z};
        const auto screen = scene::project_to_screen(view_point, place, false, 0);
        scene::write_record(*points, scene::record_at(index),
                            {static_cast<std::int32_t>(index + 1), screen[0], view_point[0], view_point[1], z, screen[1]});
    }

    // The polygon of these slots in cell order, a fresh polygon's pools after them.
    void polygon(std::initializer_list<std::uint32_t> slots) {
        std::uint32_t cell = 0, used = 0;
        for (std::uint32_t s : slots) {
            scene::set_list_cell(*points, cell++, s);
            used = std::max(used, s + 1);
        }
        work.vertex_count = static_cast<std::int32_t>(cell);
        work.polygon_vertices = used;
        work.next_clip_vertex = scene::first_extra_index;
    }

    std::uint32_t cell(std::uint32_t i) const { return points->u32(scene::list_cell_at(i)); }
    std::uint32_t reference(std::uint32_t slot) const {
        return points->u32(scene::entry_at(slot) + scene::layout::point_index);
    }
    scene::PointRecord record_of(std::uint32_t slot) const {
        return *scene::reference_record(*points, work, reference(slot));
    }
};

}  // namespace zelk::test
