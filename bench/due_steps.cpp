// The drive steps of an eight-car race, as the share of the 10 ms tick that one step takes: a
// second of game time (100 steps) is run per iteration and the counter reports the step's time
// over 10 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "drive/car_fields.hpp"
#include "drive/due_steps.hpp"
#include "net/store_handle.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

void place_cars(Session& session) {
    using namespace race::blocks_store;
    auto store = borrow_blocks_store_mut(session);
    auto cars = session::car_blocks_mut(session);
    for (std::uint32_t c = 0; c < blocks::car_count; ++c) {
        store->set_u32(word_at(car_places_word + c), car_handle(c));
        cars->set_u32(c * blocks::car_size + car::out_state, 2);
        cars->set_u32(c * blocks::car_size + car::ground_probes, 1);
        cars->set_u8(c * blocks::car_size + car::driver_kind, 1);
    }
}

void EightCarSteps(benchmark::State& state) {
    auto session = session::build_session();
    place_cars(*session);
    race::owner_shared::car_count.set(*session, 8);
    race::owner_shared::player_count.set(*session, 2);
    RaceWords race;
    ClockRecord clock;
    InputRecord& input = session->race.input_record;
    input::InputStore input_store;
    net::NetStoreHandle net = net::build_store();
    DrawRecords draws;
    RaceHooks hooks = default_hooks();
    hooks.car_physics_step = [](RaceContext&) { return ok(); };  // the drive step's own share
    RaceContext context{*session, race, clock, input, input_store, *net, draws, hooks};
    std::uint32_t now = 100000;
    race.stepped_time = now;
    std::uint64_t steps = 0;
    for (auto _ : state) {
        now += 1000;
        system::freeze_clock(clock, now);
        if (!run_due_steps(context).ok()) state.SkipWithError("a due step failed");
        steps += 100;
    }
    // Time per step over the 10 ms tick: iterations run 100 steps each.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(steps) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EightCarSteps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::drive
