// The overlay pass of a four-view frame in a grid, every view with its whole HUD (map disc and
// cars, stage bar and markers, gear, dial and gauge, signs, time boxes, main time, place and
// readout), as a share of the 10 ms tick.
#include <benchmark/benchmark.h>

#include <chrono>

#include "hud/overlay/overlay_pass.hpp"
#include "hud/elements/hud_words.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

namespace w = hud::words;

void OverlayFourViews(benchmark::State& state) {
    test::DrawScene scene(1920, 1080);
    test::plain_states(scene.recorder());
    test::RaceFrame frame{4, 8, scene.recorders.get()};
    frame.frame.screen = {1920, 1080, 0};
    scene::build_engine_tables(*frame.session);
    {
        auto bar = frame.session->stage_bar.write();
        bar->set_u32(stage_bar::part_count, 8);
        bar->set_f32(stage_bar::total, 80.0f);
        for (std::size_t i = 0; i < 8; ++i) bar->set_f32(stage_bar::lengths + 4 * i, 10.0f);
    }
    {
        auto s = frame.session->frame.hud_state.write();
        for (std::size_t i = 0; i < 4; ++i) {
            s->set_u32(w::overlay_flags + 4 * i, 0xF3);
            s->set_u32(w::map_bits(i), 0xFF);
            s->set_i32(w::view_values + w::view_values_size * i + w::player0.place_shown, 1);
        }
        s->set_i32(w::left_box_shown, 1);
        s->set_i32(w::right_box_shown, 1);
        s->set_u32(w::marker_views, 4);
    }
    double seconds = 0;
    for (auto _ : state) {
        scene.recorder().drawing = {};
        frame_view::take_car_snapshots(*frame.session);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(draw_frame_overlays(*frame.session, frame.context).ok());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frame_view::end_car_snapshots(*frame.session, false);
    }
    state.counters["share_of_tick"] = seconds / static_cast<double>(state.iterations()) / 0.010;
}
BENCHMARK(OverlayFourViews);

}  // namespace
}  // namespace zelk::race
