// The marks' course step of one frame with eight morphing cars (64 points each, their weights
// changed every frame), their lines and eight spline places of 32 points a row, as the share of
// the 10 ms tick that one step takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "effects/lines.hpp"
#include "effects/run_shapes.hpp"
#include "effects/splines.hpp"
#include "zelk/test/shape_objects.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;

// Builds a course of cars and splines once, then times run_shapes over it while the morph weights
// change. MarksCourseStep owns two stores: the test objects, whose settings record tells the step
// which objects each car morphs between, and the marks block, which the step is handed every
// frame. The order is fixed: fill_course hands the objects to the block, set_up_lines reads the
// finished tables, and only then are the splines and the elapsed time written and the loop
// entered.
constexpr std::uint32_t car_points = 64, row_points = 32;

void fill_course(test::ShapeObjects& objects, marks::MarksBlock& block) {
    // Car c's target is object 10 + 2c, its source object 11 + 2c: faces of four points each.
    for (std::uint32_t c = 0; c < 8; ++c)
        for (std::uint32_t side = 0; side < 2; ++side) {
            // Car 0 gets objects 10 and 11, car 7 gets 24 and 25. Each object owns a block of 64
            // points starting at object * 64, so object 10 holds 640 to 703 and no two objects
            // share a point.
            const std::uint32_t object = 10 + 2 * c + side, first = object * car_points;
            std::vector<test::ShapeFace> faces;
            for (std::uint32_t p = 0; p < car_points; ++p) {
                // The unsigned difference wraps and the cast turns it negative: p = 0 gives x =
                // -3000. Side 1 doubles x alone, so a car's target and source differ in x and
                // agree in y and z.
                objects.set_point(first + p, static_cast<std::int32_t>(p * 100 - 3000) * (side + 1),
                                  static_cast<std::int32_t>(p * 37), static_cast<std::int32_t>(p * 53 - 1500));
                // A face closes on every fourth point (p = 3 takes first to first + 3), so an
                // object has 16 faces.
                if (p % 4 == 3) faces.push_back({9, {first + p - 3, first + p - 2, first + p - 1, first + p}, 28, 1});
            }
            objects.add_object(object, faces);
            objects.first_point[object] = first;
            objects.point_count[object] = car_points;
        }
    objects.hand_over(block, {});
    auto record = objects.settings.write();
    record->set_i32(ms::car_count, 8);
    for (std::uint32_t c = 0; c < 8; ++c) {
        const std::size_t part = ms::car_part(c);
        record->set_u32(part + ms::target_object, 10 + 2 * c);
        record->set_u32(part + ms::source_object, 11 + 2 * c);
        record->set_u32(part + ms::line_textures, 9);
        record->set_u32(part + ms::line_kinds, 28);
    }
}

void fill_splines(marks::MarksBlock& block) {
    namespace f = marks::spline_field;
    block.splines.work.write()->count = 8;
    auto tables = block.splines.tables.write();
    for (std::size_t place = 0; place < 8; ++place)
        for (std::size_t row = 0; row < 4; ++row) {
            // Each of the 32 records splits its points into two grades of 16: the first count is
            // 16, and the second grade starts at 16 with 16 more. The two counts must add up to
            // row_points.
            const std::size_t base = marks::spline_record(row, place);
            tables->set_i32(base + f::point_count, row_points);
            tables->set_i32(base + f::grade_counts, row_points / 2);
            tables->set_i32(base + f::grade_starts + 4, row_points / 2);
            tables->set_i32(base + f::grade_counts + 4, row_points / 2);
            for (std::uint32_t i = 0; i < row_points; ++i) {
                // Gives 24001 for i = 0 and 24373 for i = 31. The numbers 2000 to 2031 used here
                // lie above 1663, the last car point.
                tables->set_i32(base + f::addresses + 4 * i, static_cast<std::int32_t>(1 + 12 * (2000 + i)));
                tables->set_i32(base + f::points + 12 * i, static_cast<std::int32_t>(i * 250));
                tables->set_i32(base + f::points + 12 * i + 4, static_cast<std::int32_t>(i * 900));
            }
        }
}

void MarksCourseStep(benchmark::State& state) {
    auto objects = std::make_unique<test::ShapeObjects>();
    auto block = std::make_unique<marks::MarksBlock>();
    fill_course(*objects, *block);
    if (!lines::set_up_lines(objects->tables(), *block).ok()) state.SkipWithError("the lines' set-up failed");
    fill_splines(*block);
    block->frame.write()->elapsed = 16;
    const ShapeTables tables = objects->tables();
    const ShapeTimer timer{[] { return false; }, [] { return 0; }};
    std::uint64_t frames = 0;
    float weight = 0.5f;
    for (auto _ : state) {
        // Both values are exact in a float, so the comparison is reliable. The first frame runs
        // with 0.75.
        weight = weight == 0.5f ? 0.75f : 0.5f;  // every car morphs in every frame
        {
            // The braces end the write handle before run_shapes is called. These 64 writes fall
            // inside the timed loop.
            auto record = objects->settings.write();
            for (std::uint32_t c = 0; c < 8; ++c)
                for (std::size_t k = 0; k < 8; ++k) record->set_f32(ms::car_part(c) + ms::weights + 4 * k, weight);
        }
        if (!run_shapes(ShapeScene{tables, static_cast<std::int32_t>(frames)}, *block, timer).ok())
            state.SkipWithError("the course step failed");
        // Feeds the rate below, which is inverted to time / (frames * 0.01): 1,000 steps in 0.05 s
        // give 0.005.
        ++frames;
    }
    // Time per step over the 10 ms tick.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(frames) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MarksCourseStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelk::effects
