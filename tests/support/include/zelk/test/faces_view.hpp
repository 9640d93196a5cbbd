// A view whose sort list holds many course faces of a small synthetic course, each face a
// four-cornered strip piece of its own material and texture byte, and the list view that draws
// it: plainly on the view's own records, or a range of faces on a run's recorder, point records
// and plain-slot copy (each run counting its faces into that copy's count of cars drawn, so that
// the counts' merge by addition shows).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scene/workers/list_runs.hpp"
#include "zelk/test/course_view.hpp"

namespace zelk::test {

struct FacesView {
    CourseView v;
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
    std::uint32_t failing_face = ~0u;  // the face whose drawing fails, in a run

    explicit FacesView(std::uint32_t faces) {
        std::vector<std::uint32_t> corners;
        for (std::int32_t k = 0; k <= 20; ++k)
            corners.push_back(v.course.add_point(-180 + 18 * k, (k % 2) * 40 - 20, 20000 + 500 * k));
        for (std::uint32_t f = 0; f < faces; ++f) {
            const std::uint32_t a = corners[f % 20], b = corners[f % 20 + 1];
            const std::uint32_t n = v.course.add_face({a, b, corners[(f + 7) % 21], corners[(f + 3) % 21]});
            v.course.face(n).set_u8(1, static_cast<std::uint8_t>(1 + f % 3)).set_u8(20, static_cast<std::uint8_t>(f));
        }
        v.point_scene.course_points = static_cast<std::uint32_t>(corners.size());
        v.context->side_test = false;
        v.course.load(*v.session);
        for (std::uint32_t f = 0; f < faces; ++f) slot->set_sort_entry(f, {0, f});
        slot->set_sort_count(faces);
    }
    FacesView(const FacesView&) = delete;
    FacesView& operator=(const FacesView&) = delete;

    draw_calls::DrawRecorder& recorder() { return v.s.scene.recorder(); }

    scene::workers::ListView view() {
        scene::workers::ListView list{*slot, recorder(), *v.s.points, {}, {}};
        list.drawers.course_face = [this](std::uint32_t f) { return course_faces::draw_course_face(*v.context, f); };
        list.draw_faces = [this](draw_calls::DrawRecorder& into, scene::PointTable& points, race::PlainSlot& copy,
                                 std::span<const std::uint32_t> items) -> Status {
            const std::uint32_t counts = copy.record().u32(race::plain_slot::cars_drawn);
            copy.record_mut().set_u32(race::plain_slot::cars_drawn, counts + static_cast<std::uint32_t>(items.size()));
            std::unique_ptr<CourseDrawer> own;
            course_faces::FaceContext* context = v.context.get();
            if (&into != &recorder()) {
                own = std::make_unique<CourseDrawer>(v, into, points);
                context = own->context.get();
            }
            for (std::uint32_t item : items) {
                if (item == failing_face) return Error::bad_input("the failing face");
                ZELK_TRY(course_faces::draw_course_face(*context, item));
            }
            return ok();
        };
        return list;
    }
};

// Expects two noted drawings to be the same: each draw's first vertex, vertex count and state
// values, and every vertex byte for byte.
inline void expect_same_drawing(const std::vector<draw_calls::DrawRecord>& a_draws,
                                const std::vector<draw_calls::ScreenVertex>& a_vertices,
                                const std::vector<draw_calls::DrawRecord>& b_draws,
                                const std::vector<draw_calls::ScreenVertex>& b_vertices, const std::string& name) {
    ASSERT_EQ(a_draws.size(), b_draws.size()) << name;
    for (std::size_t i = 0; i < a_draws.size(); ++i) {
        EXPECT_EQ(a_draws[i].first_vertex, b_draws[i].first_vertex) << name << " draw " << i;
        EXPECT_EQ(a_draws[i].vertex_count, b_draws[i].vertex_count) << name << " draw " << i;
        EXPECT_EQ(a_draws[i].snapshot->values, b_draws[i].snapshot->values) << name << " draw " << i;
    }
    ASSERT_EQ(a_vertices.size(), b_vertices.size()) << name;
    EXPECT_EQ(std::memcmp(a_vertices.data(), b_vertices.data(), a_vertices.size() * sizeof(draw_calls::ScreenVertex)), 0)
        << name;
}

}  // namespace zelk::test
