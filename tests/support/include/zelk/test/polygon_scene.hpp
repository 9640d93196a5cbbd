// A polygon ready for the fan builder, over a draw scene: point records with projected points,
// vertex entries naming them in cell order, the polygon work and settings, the scene context
// with its texture-number tables, and the view's report record.
#pragma once

#include <memory>
#include <vector>

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::test {

struct PolygonScene {
    DrawScene scene;
    std::unique_ptr<scene::PointTable> points = std::make_unique<scene::PointTable>();
    scene::PolygonWork work;
    scene::PolygonSettings settings;
    std::unique_ptr<draw_calls::fans::TextureTables> tables = std::make_unique<draw_calls::fans::TextureTables>();
    draw_calls::fans::SceneContext context;
    draw_calls::fans::ViewReport view;

    PolygonScene(std::uint32_t width, std::uint32_t height) : scene(width, height) {
        points->set_u8(memory::point_table_ready_at, 1);
        context.textures = tables.get();
        view.width = width;
        view.height = height;
        plain_states(scene.recorder());
    }

    // A polygon of the screen points (x, y) at depth `depth` (view space), vertex i in entry i
    // and cell i, point record i + 1, each with its lit colour, fog and texture flag bytes.
    void polygon(const std::vector<std::array<float, 2>>& corners, float depth = 5000.0f, std::uint8_t fog = 255,
                 std::uint8_t texture_flag = 0) {
        work.vertex_count = static_cast<std::int32_t>(corners.size());
        // Past 128 vertices only the count matters: the entries stop at their table's end.
        for (std::uint32_t i = 0; i < std::min<std::size_t>(corners.size(), scene::entry_count); ++i) {
            scene::write_record(*points, scene::record_at(i), {0, corners[i][0], 0, 0, depth, corners[i][1]});
            const std::size_t e = scene::entry_at(i);
            namespace at = scene::layout;
            points->set_u32(e + at::point_index, i + 1);
            points->set_u32(e + at::lit_colour, 0xFFFFFF);
            points->set_u8(e + at::fog, fog);
            points->set_u8(e + at::texture_flag, texture_flag);
            points->set_f32(e + at::uv1, 0.5f);
            points->set_f32(e + at::uv1 + 4, 0.5f);
            points->set_u32(scene::cell_at(i), i);
        }
        work.depth_scale = 1.0f / 8192.0f;
    }

    draw_calls::fans::PolygonDraw draw() { return {work, settings, *points, context, view}; }
    Status to_fan() { return draw_calls::fans::polygon_to_fan(draw(), scene.recorder()); }
};

}  // namespace zelk::test
