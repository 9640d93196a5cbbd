// The scene points' fast path against a 12-byte memcpy of the same bytes, and a point's
// projection against a plain double rotation of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "scene/project_point.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk {
namespace {

// Each loop steps n modulo this count, so the highest 12-byte read starts at 12 * 4095 = 49,140
// and ends exactly at the table's 49,152 bytes.
constexpr std::uint32_t point_count = 4096;

// The same course points held twice, as the scene_points table and as a flat byte vector, so that
// the table reads and the plain reads work on identical data.
struct Course {
    Course() {
        std::vector<std::uint8_t> bytes(12 * point_count);
        // The bytes repeat i * 7 modulo 256, so the first point's x is made of 00 07 0E 15, which
        // is 353,240,832 on a little-endian machine.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        (void)shared_table::replace_all(tables.scene_points, bytes);
        plain = bytes;
    }
    CourseTables tables;
    std::vector<std::uint8_t> plain;
};

void PointAtFastPath(benchmark::State& state) {
    Course course;
    race::scene_points::PointOverlay overlay;
    std::uint32_t n = 0;
    for (auto _ : state) {
        auto point = race::scene_points::point_at(course.tables, overlay, n, "bench");
        benchmark::DoNotOptimize(point);
        n = (n + 1) % point_count;
    }
}
BENCHMARK(PointAtFastPath);

void PointMemcpy(benchmark::State& state) {
    Course course;
    std::uint32_t n = 0;
    std::int32_t point[3];
    for (auto _ : state) {
        std::memcpy(point, course.plain.data() + 12 * n, 12);
        benchmark::DoNotOptimize(point);
        n = (n + 1) % point_count;
    }
}
BENCHMARK(PointMemcpy);

void ProjectPoint(benchmark::State& state) {
    Course course;
    auto records = std::make_unique<memory::PointRecordTable>();
    records->set_u8(memory::point_table_ready_at, 1);
    auto slot = std::make_unique<race::PlainSlot>();
    {
        // The view ends with this block, so the matrix write is finished before store_place takes
        // the same slot.
        auto view = slot->write<race::PlainCell::MatrixWords>();
        // Four rows of four, with the translation in the last row. PlainRotation uses the same
        // numbers with the fourth column dropped.
        const float m[16] = {0.8f, 0.1f, 0.6f, 0, -0.1f, 0.99f, 0, 0, -0.6f, 0, 0.8f, 0, 10, 20, 5000, 1};
        for (std::size_t k = 0; k < 16; ++k) view->set_f32(scene::view_matrix_at + 4 * k, m[k]);
    }
    {
        scene::ViewPlace place;
        place.g = 256.0f;
        scene::store_place(*slot, place);
    }
    scene::ViewScratch scratch;
    scratch.records = records.get();
    std::uint32_t n = 0;
    for (auto _ : state) {
        // The third argument runs one ahead of the point's index, from 1 to 4096, so it is never
        // 0.
        benchmark::DoNotOptimize(scene::project_point(scratch, n, 1 + n, {course.tables}, *slot));
        n = (n + 1) % point_count;
    }
}
BENCHMARK(ProjectPoint);

void PlainRotation(benchmark::State& state) {
    Course course;
    const double m[12] = {0.8, 0.1, 0.6, -0.1, 0.99, 0, -0.6, 0, 0.8, 10, 20, 5000};
    std::uint32_t n = 0;
    for (auto _ : state) {
        std::int32_t p[3];
        std::memcpy(p, course.plain.data() + 12 * n, 12);
        double out[3];
        // For c = 0 this is 10 + (0.8x + (-0.1y - 0.6z)). The brackets fix the order of the
        // additions, which matters to the rounding of doubles.
        for (int c = 0; c < 3; ++c) out[c] = m[9 + c] + (m[c] * p[0] + (m[3 + c] * p[1] + m[6 + c] * p[2]));
        benchmark::DoNotOptimize(out);
        n = (n + 1) % point_count;
    }
}
BENCHMARK(PlainRotation);

}  // namespace
}  // namespace zelk
