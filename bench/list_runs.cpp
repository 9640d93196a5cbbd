// 4,096 course faces of a view's sort list drawn plainly and in four runs on the pool, each as the
// share of the 10 ms tick it takes: the counter tick_share is the time of one whole list divided
// by 0.01 s. The faces tile the view in a 64 x 64 grid of shared corners.
#include <benchmark/benchmark.h>

#include <vector>

#include "scene/workers/list_runs.hpp"
#include "zelk/test/course_view.hpp"

namespace {

namespace workers = zelk::scene::workers;

void sort_list_faces(benchmark::State& state) {
    zelk::test::CourseView view;
    constexpr std::int32_t side = 64, step = 6, depth = 20000;
    const std::vector<std::uint32_t> corners = view.corner_grid(side, step, depth);
    auto slot = std::make_unique<zelk::race::PlainSlot>();
    for (std::int32_t row = 0; row < side; ++row)
        for (std::int32_t column = 0; column < side; ++column) {
            const auto at = [&](std::int32_t r, std::int32_t c) { return corners[static_cast<std::size_t>(r * (side + 1) + c)]; };
            const std::uint32_t n = view.course.add_face({at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row + 1, column)});
            zelk::test::CourseFace& face = view.course.face(n);
            face.set_u8(1, 1);
            for (std::size_t nz : {56, 60}) face.set_u32(nz, std::bit_cast<std::uint32_t>(-1.0f));
            slot->set_sort_entry(n, {0, n});
        }
    slot->set_sort_count(static_cast<std::uint32_t>(side * side));
    view.point_scene.course_points = static_cast<std::uint32_t>(corners.size());
    view.course.load(*view.session);
    workers::ListView list{*slot, view.s.scene.recorder(), *view.s.points, {}, {}};
    list.drawers.course_face = [&](std::uint32_t f) { return zelk::course_faces::draw_course_face(*view.context, f); };
    list.draw_faces = [&](zelk::draw_calls::DrawRecorder& recorder, zelk::scene::PointTable& points, zelk::race::PlainSlot&,
                          std::span<const std::uint32_t> items) -> zelk::Status {
        zelk::test::CourseDrawer drawer(view, recorder, points);
        return zelk::face_runs::draw_face_run(*drawer.context, items, 0, items.size());
    };
    workers::ScratchStore store;
    const workers::WorkerShare share{static_cast<std::uint32_t>(state.range(0)), true, &store};
    auto& drawing = view.s.scene.recorder().drawing;
    for (auto _ : state) {
        drawing.draws.clear();
        drawing.vertices.clear();
        auto status = workers::draw_sort_list(list, state.range(0) > 0 ? &share : nullptr, false, {});
        benchmark::DoNotOptimize(status);
    }
    state.counters["fans"] = static_cast<double>(drawing.draws.size());
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 0: plainly; 3: a share of three threads, four runs.
BENCHMARK(sort_list_faces)->Arg(0)->Arg(3)->UseRealTime();

}  // namespace
