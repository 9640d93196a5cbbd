// 4,096 listed course quads drawn through one face run, as the share of the 10 ms tick it takes:
// the counter tick_share is the time of one run of all the faces divided by 0.01 s. The quads
// tile the view in a 64 x 64 grid of shared corners, each facing the camera.
#include <benchmark/benchmark.h>

#include <vector>

#include "zelk/test/course_view.hpp"

namespace {

void listed_course_quads(benchmark::State& state) {
    zelk::test::CourseView view;
    constexpr std::int32_t side = 64, step = 6, depth = 20000;
    const std::vector<std::uint32_t> corners = view.corner_grid(side, step, depth);
    std::vector<std::uint32_t> list;
    for (std::int32_t row = 0; row < side; ++row)
        for (std::int32_t column = 0; column < side; ++column) {
            const auto at = [&](std::int32_t r, std::int32_t c) { return corners[static_cast<std::size_t>(r * (side + 1) + c)]; };
            const std::uint32_t n = view.course.add_face({at(row, column), at(row, column + 1), at(row + 1, column + 1), at(row + 1, column)});
            zelk::test::CourseFace& face = view.course.face(n);
            face.set_u8(1, 1);
            for (std::size_t nz : {56, 60}) face.set_u32(nz, std::bit_cast<std::uint32_t>(-1.0f));
            list.push_back(n);
        }
    view.point_scene.course_points = static_cast<std::uint32_t>(corners.size());
    view.course.load(*view.session);
    auto& drawing = view.s.scene.recorder().drawing;
    for (auto _ : state) {
        drawing.draws.clear();
        drawing.vertices.clear();
        auto status = zelk::face_runs::draw_face_run(*view.context, list, 0, list.size());
        benchmark::DoNotOptimize(status);
    }
    state.counters["fans"] = static_cast<double>(drawing.draws.size());
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(listed_course_quads);

}  // namespace
