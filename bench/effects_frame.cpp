// One effects frame of a view in rain and snow: 256 drops drawn as streaks and 2,048 flakes, the
// particle passes left out, as the share of the 10 ms tick that one frame takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "effects/weather/effects_frame.hpp"
#include "effects/weather/weather_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;

void set_up_weather(Session& session) {
    marks::MarksBlock& block = session.marks;
    {
        auto handover = block.handover.write();
        handover->settings = &session.car_records;
        handover->handed = 1;
        handover->clock_started = 1;
        handover->marks_seed = 0x1357;
    }
    setup::fill_weather_tables(block);
    *block.mask_swap.write() = {1, 0};
    auto record = session.car_records.write();
    record->set_u32(ms::handed, 1);
    record->set_u32(ms::running_switch, 1);
    record->set_i32(ms::rain_drop_count, 256);
    record->set_i32(ms::snowflake_count, 2048);
    for (std::size_t k : {0u, 4u, 8u}) record->set_f32(ms::camera_matrix + 4 * k, 1.0f);
    // Every drop and flake in front of the camera.
    auto rain = block.rain.write();
    for (std::size_t d = 0; d < marks::rain_drop_count; ++d) rain->offsets[2][d] = 0x40000 + static_cast<std::int32_t>(d);
    // No wind nor scatter moves the drops out of the box's near half; no sway the flakes.
    block.frame.write()->running_copy = 0;
    block.snow_curve.write()->fill(0);
    auto flakes = block.snow_flakes.write();
    flakes->e.fill(0x7FFFF);
}

void EffectsFrameInRainAndSnow(benchmark::State& state) {
    auto session = session::build_session();
    set_up_weather(*session);
    test::DrawScene scene{640, 480};
    std::uint32_t fan_vertices = 4;
    EffectsView view{scene.recorder(), fan_vertices};
    view.rect = {0, 0, 640, 480};
    view.focal = 320.0f;
    view.centre_x = 320.0f;
    view.centre_y = 240.0f;
    view.far_value = 1048576.0f;
    for (int k = 0; k < 4; ++k) view.view_matrix.at(k, k) = view.placement.at(k, k) = 1.0f;
    const ParticlePasses none;
    std::uint64_t frames = 0;
    std::size_t fans = 0;
    for (auto _ : state) {
        view.game_clock = static_cast<std::int32_t>(16 * frames);
        scene.recorder().drawing = {};
        if (!run_effects_frame(*session, view, none).ok()) state.SkipWithError("the effects frame failed");
        fans = scene.recorder().drawing.draws.size();
        ++frames;
    }
    state.counters["fans"] = static_cast<double>(fans);
    state.counters["flakes"] = static_cast<double>(session->marks.snow_box.read()->drawn);
    // Time per frame over the 10 ms tick.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(frames) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EffectsFrameInRainAndSnow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelk::effects
