// The race frame: the blend and the car snapshots of eight cars as a share of the 10 ms tick,
// and the views drawn side by side over the same views drawn one after the other, for 2 to 4
// views whose stand-in scenes each spin a fixed amount of work.
#include <benchmark/benchmark.h>

#include <chrono>

#include "hud/frame/draw_race_frame.hpp"
#include "hud/views/draw_pool.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

// Gives each car a previous and a current half with the same state, read from its own block, so
// the blend runs between two equal ends. The state goes in at offset 4, behind the head word that
// each half marks first.
void record_steps(test::RaceFrame& frame) {
    for (std::uint32_t car = 0; car < blocks::car_count; ++car) {
        const auto cars = frame.cars();
        blend::RecordHalf previous, current;
        previous.set_u8(0, 1);
        current.set_u32(0, 1);
        const auto state = blend::state_of(ImageCRef<blocks::car_size>(cars.data() + car * blocks::car_size));
        previous.put_bytes(4, state.all());
        current.put_bytes(4, state.all());
        frame.records[car] = {previous, current};
    }
}

void BlendAndSnapshots(benchmark::State& state) {
    test::RaceFrame frame{2, 8};
    record_steps(frame);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // The list stays alive until the inner scope closes, after the snapshots have ended,
            // so its destruction still counts in the measured time.
            blend::BlendList list = blend::blend_cars(*frame.session, *frame.context.blend_records, 0.5f);
            frame_view::take_car_snapshots(*frame.session);
            frame_view::end_car_snapshots(*frame.session, false);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["share_of_tick"] = seconds / static_cast<double>(state.iterations()) / 0.010;
}
BENCHMARK(BlendAndSnapshots);

// Times the given number of frames in one of the two modes. Only the two flags taken from beside
// differ between modes; the frame is built anew before the clock starts, and the caller's pool
// serves both.
double frame_seconds(std::uint32_t views, bool beside, DrawPool& pool, std::size_t frames) {
    test::RaceFrame frame{views, 8};
    frame.context.settings.processors = 4;
    frame.context.settings.players_beside = beside;
    frame.context.settings.car_part = beside;
    frame.context.pool = &pool;
    frame.context.scenes.drawing = [](ViewWork&, std::uint32_t) -> Result<SceneReport> {
        // volatile keeps the loop from being folded away; the sum, about 2.7e15, fits in 64 bits.
        volatile std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < 200'000; ++i) sum = sum + i * i;
        return SceneReport{};
    };
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t f = 0; f < frames; ++f) benchmark::DoNotOptimize(draw_race_frame(*frame.session, frame.context).ok());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both modes run in turn within each iteration, so a slow spell of the machine tends to touch
// both. With three iterations each sum covers 30 frames; 0.6 s beside and 1.2 s serial give 0.5.
void BesideOverSerial(benchmark::State& state) {
    DrawPool pool(3);
    const auto views = static_cast<std::uint32_t>(state.range(0));
    double beside = 0, serial = 0;
    for (auto _ : state) {
        beside += frame_seconds(views, true, pool, 10);
        serial += frame_seconds(views, false, pool, 10);
    }
    state.counters["beside_over_serial"] = beside / serial;
}
BENCHMARK(BesideOverSerial)->DenseRange(2, 4)->Iterations(3);

}  // namespace
}  // namespace zelk::race
