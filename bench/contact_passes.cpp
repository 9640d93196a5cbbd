// The contact passes of one car whose probe point crossed a wall between two faces, run as for
// eight cars, as the share of the 10 ms tick they take: the counter tick_share is the time of
// eight runs divided by 0.01 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "physics/contact_layout.hpp"
#include "physics/step.hpp"
#include "physics/wall_contacts.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/car_figures.hpp"
#include "zelk/test/course_tables.hpp"

namespace {

namespace physics = zelk::physics;
namespace pr = zelk::sections::probe_record;

// One car is set against the wall where two faces meet, and the contact passes are run on it eight
// times per iteration. The course, the tables and the probe record are built once, before the
// loop. The car and its pass counters are set again before every run, so that each run starts from
// the same crossing. That placing lies inside the timed loop and counts in the result.
constexpr std::int32_t X = 0x400000;

void wall_passes(benchmark::State& state) {
    auto session = zelk::session::build_session();
    zelk::test::write_spec(*session, 0, zelk::test::SpecRow{});
    zelk::test::set_up_current_car(*session);
    zelk::scene::build_engine_tables(*session);
    zelk::test::CourseTablesBuilder course;
    // The six points make two squares side by side: face_a spans x from 0 to X and face_b from X
    // to 2X. They share the edge b to d at x = X, where the car is placed.
    const std::uint32_t a = course.add_point(0, 0, 0), b = course.add_point(X, 0, 0), c = course.add_point(0, 0, X),
                        d = course.add_point(X, 0, X), e = course.add_point(2 * X, 0, 0),
                        f = course.add_point(2 * X, 0, X);
    const std::uint32_t face_a = course.add_face({a, c, b, d}, 0, physics::wall_side_a);
    const std::uint32_t face_b = course.add_face({b, d, e, f}, 0, physics::wall_side_b);
    course.add_cell(0, face_a, face_b);
    course.load(*session);
    {
        auto probes = session->probe_record.write();
        for (std::size_t i = 0; i < 64; ++i) {
            probes->set_u32(pr::kept_list + 4 * i, face_a);
            probes->set_i32(pr::depth + 4 * i, 9000);
        }
    }
    const auto steps = physics::sub_steps();
    // The step is picked by its name, so this text must match the one in the step list. The list
    // stays in a local because the iterator points into it.
    const auto passes = std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.name == "contact passes"; });
    physics::CallerContext caller;
    physics::StepContext context{*session, caller};
    auto place_car = [&] {
        auto car = session->current_car.write();
        // A stride of 20 bytes is one row of four floats plus one float, so the ones fall on the
        // diagonal of a 4 x 4 matrix.
        for (std::size_t k = 0; k < 4; ++k) car->set_f32(physics::car::orientation + 20 * k, 1.0f);
        car->set_u32(physics::car::probe_count, 8);
        for (std::size_t i = 0; i < 64; ++i) car->set_u32(physics::car::kept_probe_faces + 4 * i, face_a);
        // Byte offset 12 is entry 3. The car has face_b there while the probe record still lists
        // face_a, so this one probe has changed faces.
        car->set_u32(physics::car::kept_probe_faces + 12, face_b);
        car->set_f32(physics::car::velocity, 1.0f);
        car->set_i32(physics::car::position, X - 100);
        auto record = zelk::session::physics_record_mut(*session);
        record->set_u32(physics::record::pass_counter, 0);
        record->set_u32(physics::record::pass_limit, 2);
        // The kept position lies 900 units behind the car's X - 100, while the kept orientation is
        // a copy of the current one: the car has moved without turning.
        record->set_i32(physics::record::kept_position, X - 1000);
        record->put_bytes(physics::record::kept_orientation, car->bytes(physics::car::orientation, 64));
    };
    for (auto _ : state) {
        for (int n = 0; n < 8; ++n) {
            place_car();
            auto status = passes->run(context);
            benchmark::DoNotOptimize(status);
        }
    }
    // Rate and invert together give the elapsed time over this value: 100 iterations in 0.1 s give
    // 0.1 / 1.0 = 0.1 of a tick.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(wall_passes);

}  // namespace
