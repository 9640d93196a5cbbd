// The car physics step of eight cars, as the share of the 10 ms tick it takes: the counter
// tick_share is the time of one round of eight steps divided by 0.01 s.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "physics/layout.hpp"
#include "physics/step.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace {

namespace physics = zelk::physics;
namespace store = zelk::race::blocks_store;

// Fills one car model and one current-car record before the loop; each round then steps that
// record eight times, changing only the car number, so whatever a step leaves in it is where the
// next one starts.
void eight_car_steps(benchmark::State& state) {
    // The argument lands in the x87 rounding bits: 0 gives 0x027F (to nearest), 1 gives 0x067F
    // (down).
    zelk::x87::load_control_word(static_cast<std::uint16_t>(0x027F | (state.range(0) << 10)));
    auto session = zelk::session::build_session();
    {
        // One model: a seven-gear car of 8,500 revs.
        auto& table = session->tables.car_list;
        table.set_i32(0, 39);
        table.set_i32(4, 109);
        table.set_i32(8, 54);
        table.set_i32(12, 146);
        table.set_u32(52, 7);
        table.set_i32(116, 8500);
        table.set_i32(120, 206);
        for (int k = 0; k < 9; ++k) table.set_f32(124 + 4 * k, 0.5f + 0.05f * k);
        table.set_f32(164, 0.95f);
    }
    {
        auto car = session->current_car.write();
        car->set_i32(physics::car::start_clock, 1000);
        car->set_u32(physics::car::probe_count, 4);
        car->set_i32(physics::car::throttle, 256);
        car->set_u32(physics::car::keys, 14u << 8);
        car->set_f32(physics::car::engine_power, 1.0f);
    }
    physics::CallerContext caller;
    physics::StepContext context{*session, caller};
    for (auto _ : state) {
        for (std::uint32_t n = 0; n < 8; ++n) {
            {
                // The handle ends with this scope, so the store is no longer borrowed when the
                // step runs.
                auto blocks = store::borrow_blocks_store_mut(*session);
                blocks->set_u32(store::word_at(store::current_car_word), n);
            }
            auto status = physics::car_physics_step(context);
            benchmark::DoNotOptimize(status);
        }
    }
    // The rate is inverted to time over ticks: 1,000 rounds in 0.5 s give 0.5 / 10 = 0.05.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The control word belongs to the thread and outlives this function, so the next benchmark
    // would inherit the rounding.
    zelk::x87::load_control_word(zelk::x87::initial_control_word);
}
BENCHMARK(eight_car_steps)->Arg(0)->Arg(1);

}  // namespace
