// The demo folder's single rally run in-process over the owners, the car driven by the car
// dynamics (over the game's arithmetic tables, as the front end fills them) and the scripted tape:
// - FolderDriveStep: one drive step of the race's cars as a share of the 10 ms tick (a second of
//   game time, 100 steps, per iteration; tick_share is one step's time over 10 ms);
// - FolderRaceFrame/W/H: one software-rendered race frame at W x H (the frame drawn into the
//   recorders, then rasterised into a W x H 32-bit screen picture) on the pool's default workers
//   over a memcpy of the frame's bytes (frame_over_memcpy); the same frame drawn on one worker
//   over four (one_over_four, and raster_one_over_four for the bands' rasterising alone) and over
//   the default (one_over_default); the frame's share of the tick, the rasterising's share of the
//   frame (raster_share) and the share of the screen the frame drew on (lit_share);
// - FolderRaceFrameMarks: one 640 x 480 frame with the views' marks over the same frame without
//   them (with_over_without), and the marks' share of the tick;
// - FolderRaceBatches: the hardware renderers' draw batches built from one race frame's noted
//   drawing over a memcpy of its vertex bytes (batches_over_memcpy), with the frame's fans and
//   the batches they became.
// - FolderRaceFrameGlOverSoftware: one race frame's noted drawing drawn by the OpenGL backend on
//   Mesa under Xvfb (batched, drawn into its frame target, waited for) over the software
//   rasteriser's time for the same drawing (gl_over_software).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_folder_race.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "gl_side.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/platform/render/batches.hpp"

namespace zelk::test {
namespace {

using bench_race::FolderRace;
using bench_race::frame_seconds;

void FolderDriveStep(benchmark::State& state) {
    pool::set_worker_count(1);
    {
        FolderRace race(640, 480);
        if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
        for (auto _ : state) {
            if (!race.ready.ok()) break;
            if (!race.advance(1000).ok()) state.SkipWithError("a drive step failed");
        }
        const std::uint32_t steps = race.ready.ok() ? race.owned->race.race_ticks : 0;
        state.counters["tick_share"] = benchmark::Counter(static_cast<double>(steps) * 0.01,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    pool::set_worker_count(0);
}
// The first 40 s of the race, the countdown and the tape's driving (the player is out of the
// folder's race within a minute; the steps are counted as they ran).
BENCHMARK(FolderDriveStep)->Iterations(40)->Unit(benchmark::kMillisecond);

// The seconds of `frames` frames drawn on a pool of `workers` threads (0: the default), and of
// their rasterising alone; the pool left at the default.
struct FrameSeconds {
    double frame = 0, raster = 0;
};
FrameSeconds frames_seconds(FolderRace& race, std::size_t workers, int frames) {
    pool::set_worker_count(workers);
    FrameSeconds total;
    const std::uint64_t raster_before = render::render_stats().raster_us.load();
    for (int i = 0; i < frames; ++i) total.frame += frame_seconds(race);
    total.raster = static_cast<double>(render::render_stats().raster_us.load() - raster_before) * 1e-6;
    pool::set_worker_count(0);
    return total;
}

void FolderRaceFrame(benchmark::State& state) {
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = static_cast<std::uint32_t>(state.range(1));
    pool::set_worker_count(0);
    FolderRace race(width, height);
    if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
    // A second into the race: the car settled on the course.
    if (race.ready.ok() && !race.advance(1000).ok()) state.SkipWithError("a drive step failed");
    const std::size_t frame_bytes = std::size_t{width} * height * 4;
    std::vector<std::uint8_t> copy(frame_bytes);
    double frame = 0, memcpy_seconds = 0;
    using Clock = std::chrono::steady_clock;
    const std::uint64_t raster_before = render::render_stats().raster_us.load();
    for (auto _ : state) {
        if (!race.ready.ok()) break;
        const double drawn = frame_seconds(race);
        if (drawn < 0) state.SkipWithError("the frame failed");
        const auto start = Clock::now();
        std::memcpy(copy.data(), race.screen->words.data(), frame_bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        memcpy_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        frame += drawn;
    }
    if (!race.ready.ok() || state.iterations() == 0) return;
    if (memcpy_seconds > 0) state.counters["frame_over_memcpy"] = frame / memcpy_seconds;
    const double mean = frame / static_cast<double>(state.iterations());
    state.counters["share_of_tick"] = mean / 0.010;
    // The share of the frame spent rasterising the bands (the rest is the game thread's alone).
    if (frame > 0)
        state.counters["raster_share"] =
            static_cast<double>(render::render_stats().raster_us.load() - raster_before) * 1e-6 / frame;
    // The same frame on one worker and on four, interleaved so that the machine's other load
    // falls on both alike; the rasterising's own ratio beside the frame's.
    constexpr int rounds = 8, frames_a_round = 4;
    FrameSeconds one, four;
    for (int round = 0; round < rounds; ++round) {
        const FrameSeconds o = frames_seconds(race, 1, frames_a_round), f = frames_seconds(race, 4, frames_a_round);
        one.frame += o.frame;
        one.raster += o.raster;
        four.frame += f.frame;
        four.raster += f.raster;
    }
    state.counters["one_over_four"] = four.frame > 0 ? one.frame / four.frame : 0;
    state.counters["raster_one_over_four"] = four.raster > 0 ? one.raster / four.raster : 0;
    state.counters["one_over_default"] = one.frame / (rounds * frames_a_round) / mean;
    state.counters["workers"] = static_cast<double>(pool::worker_count());
    // The share of the screen the last frame drew on (0: a black frame).
    std::size_t lit = 0;
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) lit += race.screen->words[i] != 0;
    state.counters["lit_share"] = static_cast<double>(lit) / (static_cast<double>(width) * height);
}
BENCHMARK(FolderRaceFrame)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// One 640 x 480 race frame with the views' marks (the cars' sharing, the shape step and the
// effects frame) over the same frame without them (the marks settings taken back, so every view
// skips them), interleaved so that the machine's other load falls on both alike.
void FolderRaceFrameMarks(benchmark::State& state) {
    pool::set_worker_count(0);
    FolderRace race(640, 480);
    if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
    if (race.ready.ok() && !race.advance(1000).ok()) state.SkipWithError("a drive step failed");
    double with = 0, without = 0;
    for (auto _ : state) {
        if (!race.ready.ok()) break;
        race.owners.session->marks.handover.write()->handed = 1;
        with += frame_seconds(race);
        race.owners.session->marks.handover.write()->handed = 0;
        without += frame_seconds(race);
    }
    race.owners.session->marks.handover.write()->handed = 1;
    if (without > 0) state.counters["with_over_without"] = with / without;
    if (state.iterations() > 0) state.counters["marks_share_of_tick"] = (with - without) / static_cast<double>(state.iterations()) / 0.010;
}
BENCHMARK(FolderRaceFrameMarks)->Iterations(60)->Unit(benchmark::kMillisecond);

void FolderRaceBatches(benchmark::State& state) {
    pool::set_worker_count(0);
    FolderRace race(640, 480);
    if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
    if (race.ready.ok() && !race.advance(1000).ok()) state.SkipWithError("a drive step failed");
    draw_calls::NotedDrawing drawing;
    if (race.ready.ok()) {
        // Without the game thread's recorder nothing is drawn, so the whole frame stays noted.
        draw_calls::fans::set_thread_recorder(nullptr);
        if (!race.owned->hooks.draw_race_frame(race.owned->context).ok()) state.SkipWithError("the frame failed");
        drawing = race.owners.scene->recorders.slots[0].drawing;
        draw_calls::fans::set_thread_recorder(&race.owners.scene->recorders.slots[0]);
        draw_calls::fans::draw_noted_frame();
    }
    const std::size_t vertex_bytes = drawing.vertices.size() * sizeof(draw_calls::ScreenVertex);
    std::vector<std::uint8_t> copy(vertex_bytes);
    double building = 0, copying = 0;
    std::size_t batches = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        if (!race.ready.ok()) break;
        render::batches::BatchPlan plan = render::batches::take_plan();
        const auto t0 = Clock::now();
        render::batches::build_batches(plan, drawing, 640, 480);
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), drawing.vertices.data(), vertex_bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        building += std::chrono::duration<double>(t1 - t0).count();
        copying += std::chrono::duration<double>(t2 - t1).count();
        batches = plan.batches.size();
        render::batches::return_plan(std::move(plan));
    }
    if (copying > 0) state.counters["batches_over_memcpy"] = building / copying;
    state.counters["fans"] = static_cast<double>(drawing.draws.size());
    state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(FolderRaceBatches)->Iterations(200);

void FolderRaceFrameGlOverSoftware(benchmark::State& state) {
    pool::set_worker_count(0);
    FolderRace race(640, 480);
    if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
    if (race.ready.ok() && !race.advance(1000).ok()) state.SkipWithError("a drive step failed");
    draw_calls::NotedDrawing drawing;
    draw_calls::DrawRecorder& recorder = race.owners.scene->recorders.slots[0];
    if (race.ready.ok()) {
        // Without the game thread's recorder nothing is drawn, so the whole frame stays noted.
        draw_calls::fans::set_thread_recorder(nullptr);
        if (!race.owned->hooks.draw_race_frame(race.owned->context).ok()) state.SkipWithError("the frame failed");
        drawing = recorder.drawing;
        draw_calls::fans::set_thread_recorder(&recorder);
    }
    // Each software draw takes the frame's target as the frame set it (a draw clears it).
    const draw_calls::DrawTarget target = recorder.target;
    const auto scene_frame = recorder.scene_frame;
    GlSide gl_side(640, 480);
    if (!gl_side.state) state.SkipWithError(gl_side.why.c_str());
    double software = 0, on_gl = 0;
    bool first = true;
    for (auto _ : state) {
        if (!race.ready.ok() || !gl_side.state) break;
        recorder.drawing = drawing;
        recorder.target = target;
        recorder.target.set |= 1;
        recorder.scene_frame = scene_frame;
        auto start = std::chrono::steady_clock::now();
        draw_calls::fans::draw_noted_frame();
        software += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        gl_side.draw(drawing, first);
        on_gl += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        first = false;
    }
    state.counters["gl_over_software"] = software > 0 ? on_gl / software : 0;
    state.counters["draws"] = static_cast<double>(drawing.draws.size());
}
BENCHMARK(FolderRaceFrameGlOverSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::test
