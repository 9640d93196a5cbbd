// One view of a small synthetic course for the course-face drawing: the course tables of a
// session, the texture infos, a 100 x 100 view from the origin looking along z with the identity
// rotation (a course point's view position is its own place, q = 5,000 / z around (50, 50)), the
// point records with their projection, the fog, the polygon path and the face context.
#pragma once

#include <bit>
#include <cstring>
#include <memory>

#include "scene/course_faces/course_faces.hpp"
#include "scene/project_point.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/polygon_scene.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::test {

using course_faces::FaceContext;
using course_faces::SceneBlockTables;

// A view from the origin looking along z with the identity rotation: a course point's view
// position is its own place; the screen is 100 x 100 around (50, 50) with q = 5,000 / z.
struct CourseView {
    std::unique_ptr<Session> session = session::build_session();
    CourseTablesBuilder course;
    SceneTables info;
    PolygonScene s{100, 100};
    scene::ViewPlace place;
    scene::PointScene point_scene;
    std::array<std::uint8_t, 4096> fog_bytes{};
    scene::FogLevels fog{fog_bytes.data(), 4096, 0};
    SceneBlockTables block;
    course::SceneColourTables colours;
    std::array<float, 4> rates{};
    scene::ViewCuts cuts;
    std::int32_t drawing_mode = 0;
    std::unique_ptr<scene::ClipView> clip;
    std::unique_ptr<scene::PolygonPath> path;
    std::unique_ptr<FaceContext> context;

    CourseView() {
        place.clip = {0, 100, 0, 100};
        place.clip_f = {0.0f, 100.0f, 0.0f, 100.0f};
        place.g = 5000.0f;
        place.centre_x_f = 50.0f;
        place.centre_y_f = 50.0f;
        s.work.depth_scale = 1.0f / 2097152.0f;
        for (std::uint32_t i = 0; i < 4096; ++i) s.points->set_i32(scene::record_at(i), -1);
        point_scene.course_points = 100;
        point_scene.project = [this](memory::PointRecordTable& table, std::uint32_t slot, std::uint32_t w) -> Status {
            const auto read = shared_table::read_bytes(session->course.scene_points, std::size_t{w} * 12, 12);
            if (!read.ok()) return read.error();
            std::array<std::int32_t, 3> p{};
            if (const auto& bytes = *read; bytes && bytes->size() == 12) std::memcpy(p.data(), bytes->data(), 12);
            const std::array<float, 3> view{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
            const auto screen = scene::project_to_screen(view, place, false, 0);
            scene::write_record(table, scene::record_at(slot), {static_cast<std::int32_t>(w), screen[0], view[0], view[1], view[2], screen[1]});
            return ok();
        };
        for (std::uint32_t i = 0; i < 256; ++i) colours.colour[i] = 0x010101u * i;
        clip = std::make_unique<scene::ClipView>(scene::ClipView{place, false, 0});
        path = std::make_unique<scene::PolygonPath>(
            scene::PolygonPath{s.draw(), s.scene.recorder(), point_scene, fog, 0, *clip, {1e9f, 0, false, false, false}});
        context = std::make_unique<FaceContext>(FaceContext{session->course, info.material_place, block, rates, colours, *path, cuts});
        context->width = 100;
        context->height = 100;
        context->clock = 0.0f;
        context->drawing_mode = &drawing_mode;
        // The scratch points are points of the course's own table here (added by the test).
        context->write_point = [this](std::uint32_t n, const std::array<std::int32_t, 3>& p) -> Status {
            std::array<std::uint8_t, 12> bytes{};
            std::memcpy(bytes.data(), p.data(), 12);
            if (!ZELK_TRY(shared_table::write_bytes(session->course.scene_points, std::size_t{n} * 12, bytes)))
                return Error::bad_input("a write outside the scene points");
            return ok();
        };
    }
    // Scene point n of the loaded course.
    std::array<std::int32_t, 3> point(std::uint32_t n) {
        auto bytes = *shared_table::read_bytes(session->course.scene_points, std::size_t{n} * 12, 12);
        std::array<std::int32_t, 3> p{};
        std::memcpy(p.data(), bytes->data(), 12);
        return p;
    }
    // A face of the four points (x, y, depth), a triangle when the last two agree, facing the camera (normal (0, 0, -1)).
    std::uint32_t face(std::array<std::array<std::int32_t, 2>, 4> corners, std::uint8_t base = 0, std::uint8_t texture = 1,
                       std::uint8_t second = 0, std::int32_t depth = 20000) {
        std::array<std::uint32_t, 4> points{};
        for (std::size_t c = 0; c < 4; ++c)
            points[c] = c == 3 && corners[3] == corners[2] ? points[2] : course.add_point(corners[c][0], corners[c][1], depth);
        const std::uint32_t n = course.add_face(points, base);
        CourseFace& f = course.face(n);
        f.set_u8(1, texture).set_u8(33, second);
        for (std::size_t nz : {56, 60}) f.set_u32(nz, std::bit_cast<std::uint32_t>(-1.0f));
        for (std::size_t c = 0; c < 4; ++c) f.set_u8(20 + c, static_cast<std::uint8_t>(10 + c)).set_u8(40 + c, static_cast<std::uint8_t>(50 + c));
        return n;
    }
    // The corners of a side x side grid of quads tiling the view at one depth, row by row from the
    // top left, (side + 1)^2 points `step` apart; quad (r, c) has corners grid[r * (side + 1) + c]
    // and its three neighbours to the right and below.
    std::vector<std::uint32_t> corner_grid(std::int32_t side, std::int32_t step, std::int32_t depth) {
        std::vector<std::uint32_t> corners;
        for (std::int32_t row = 0; row <= side; ++row)
            for (std::int32_t column = 0; column <= side; ++column)
                corners.push_back(course.add_point(-192 + column * step, 192 - row * step, depth));
        return corners;
    }
    Status draw(std::uint32_t n) {
        course.load(*session);
        return course_faces::draw_course_face(*context, n);
    }
    const std::vector<draw_calls::DrawRecord>& draws() { return s.scene.recorder().drawing.draws; }
    const std::vector<draw_calls::ScreenVertex>& vertices() { return s.scene.recorder().drawing.vertices; }
};


// The same view's faces drawn into another recorder and point records (a run's scratch): its own
// polygon work, settings, report, path and face context over the view's tables.
struct CourseDrawer {
    scene::PolygonWork work;
    scene::PolygonSettings settings;
    draw_calls::fans::ViewReport report;
    std::int32_t drawing_mode = 0;
    std::unique_ptr<scene::PolygonPath> path;
    std::unique_ptr<FaceContext> context;

    CourseDrawer(CourseView& view, draw_calls::DrawRecorder& recorder, scene::PointTable& points) : report(view.s.view) {
        work.depth_scale = view.s.work.depth_scale;
        path = std::make_unique<scene::PolygonPath>(scene::PolygonPath{
            {work, settings, points, view.s.context, report}, recorder, view.point_scene, view.fog, 0, *view.clip, view.path->far});
        context = std::make_unique<FaceContext>(
            FaceContext{view.session->course, view.info.material_place, view.block, view.rates, view.colours, *path, view.cuts});
        const FaceContext& from = *view.context;
        context->lamps = from.lamps;
        context->course_drawing = from.course_drawing;
        context->side_test = from.side_test;
        context->width = from.width;
        context->height = from.height;
        context->camera = from.camera;
        context->tint = from.tint;
        context->clock = from.clock;
        context->animation_factor1 = from.animation_factor1;
        context->animation_factor2 = from.animation_factor2;
        context->split_factor = from.split_factor;
        context->near_depth = from.near_depth;
        context->draw_described = from.draw_described;
        context->scratch_base = from.scratch_base;
        context->write_point = from.write_point;
        context->drawing_mode = &drawing_mode;
    }
};

}  // namespace zelk::test
