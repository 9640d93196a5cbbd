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
    std::unique_ptr<scene::PointRecords> points = std::make_unique<scene::PointRecords>();
    scene::PolygonWork work;
    scene::PolygonSettings settings;
    std::unique_ptr<draw_calls::fans::TextureTables> tables = std::make_unique<draw_calls::fans::TextureTables>();
    draw_calls::fans::SceneContext context;
    draw_calls::fans::ViewReport view;

    PolygonScene(std::uint32_t width, std::uint32_t height) : scene(width, height) {
        points->ready = 1;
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
        for (std::size_t i = 0; i < std::min<std::size_t>(corners.size(), scene::entry_count); ++i) {
            scene::PointRecord& record = points->records[i];
            record.screen_x = corners[i][0];
            record.screen_y = corners[i][1];
            record.depth = depth;
            scene::VertexEntry& entry = points->entries[i];
            entry.point_index = static_cast<std::uint32_t>(i + 1);
            entry.lit_colour = 0xFFFFFF;
            entry.fog = fog;
            entry.texture_flag = texture_flag;
            entry.uv = {{{0.0f, 0.0f}, {0.5f, 0.5f}}};
            points->cells[i] = static_cast<std::uint32_t>(i);
        }
        work.depth_scale = 1.0f / 8192.0f;
    }

    draw_calls::fans::PolygonDraw draw() { return {work, settings, *points, context, view}; }
    Status to_fan() { return draw_calls::fans::polygon_to_fan(draw(), scene.recorder()); }
};

}  // namespace zelk::test
