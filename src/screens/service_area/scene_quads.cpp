#include "screens/service_area/scene_quads.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "scene/view_place.hpp"

namespace zelk::screens::service_area {

constexpr std::uint32_t overlay_polygon_type = 6;

scene::ViewPlace menu_screen_place(float lens, float view_depth) {
    scene::ViewPlace place;
    place.clip = {0, 600, 0, 800};
    place.clip_f = {0.0f, 600.0f, 0.0f, 800.0f};
    place.width = 800;
    place.height = 600;
    place.centre_x = 400;
    place.centre_y = 300;
    place.centre_x_f = 400.0f;
    place.centre_y_f = 300.0f;
    place.g = lens;
    place.o = view_depth;
    place.inverse_o = 1.0f / view_depth;
    return place;
}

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
        // The fan's depth is the quad's depth over the view's depth scale: inside 0..1.
        place = menu_screen_place(menu_quad_depth, menu_view_depth);
        work.depth_scale = place.inverse_o;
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
    // A box lies over everything on the screen: neither tested against the depth a model drawn
    // before it left (the depth is kept from frame to frame) nor leaving any of its own.
    steps.set_depth = [](bool on) {
        if (draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder())
            draw_calls::states::set_depth(*recorder, on ? 1 : 0);
    };
    // A flat see-through polygon: the quad's colour as the work's tint, its alpha the overlay's.
    steps.to_fan = [&t, &rectangle](scene::PointTable& points, scene::PolygonWork& work) -> Status {
        draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder();
        if (!recorder) return ok();
        t.settings.type = overlay_polygon_type;
        t.context.type6_alpha = rectangle.alpha;
        work.tint = rectangle.colour;
        return draw_calls::fans::polygon_to_fan({work, t.settings, points, t.context, t.report}, *recorder);
    };
    return scene::draw_flat_quad(*t.points, t.work, scene::ClipView{t.place, false, 0}, rectangle, menu_quad_depth,
                                 t.draw_pass, steps);
}

}  // namespace zelk::screens::service_area
