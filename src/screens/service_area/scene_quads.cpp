#include "screens/service_area/scene_quads.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/fans/polygon_to_fan.hpp"
#include "scene/view_place.hpp"

namespace zelk::screens::service_area {

struct SceneQuads::Tables {
    std::unique_ptr<scene::PointTable> points = std::make_unique<scene::PointTable>();
    scene::PolygonWork work;
    scene::PolygonSettings settings;
    scene::ViewPlace place;
    draw_calls::fans::SceneContext context;
    draw_calls::fans::ViewReport report;
    std::uint32_t draw_pass = 0;

    Tables() {
        points->set_u8(memory::point_table_ready_at, 1);
        place.clip = {0, 600, 0, 800};
        place.clip_f = {0.0f, 600.0f, 0.0f, 800.0f};
        place.width = 800;
        place.height = 600;
        place.centre_x = 400;
        place.centre_y = 300;
        place.centre_x_f = 400.0f;
        place.centre_y_f = 300.0f;
        place.g = menu_quad_depth;
        report.width = 800;
        report.height = 600;
        report.clip_right = 800.0f;
        report.clip_bottom = 600.0f;
    }
};

SceneQuads::SceneQuads() : tables_(std::make_unique<Tables>()) {}
SceneQuads::~SceneQuads() = default;

Status SceneQuads::draw(const scene::ScreenRectangle& rectangle) {
    Tables& t = *tables_;
    scene::FlatQuadSteps steps;
    steps.to_fan = [&t](scene::PointTable& points, scene::PolygonWork& work) -> Status {
        draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder();
        if (!recorder) return ok();
        return draw_calls::fans::polygon_to_fan({work, t.settings, points, t.context, t.report}, *recorder);
    };
    return scene::draw_flat_quad(*t.points, t.work, scene::ClipView{t.place, false, 0}, rectangle, menu_quad_depth,
                                 t.draw_pass, steps);
}

}  // namespace zelk::screens::service_area
