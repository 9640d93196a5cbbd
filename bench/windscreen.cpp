// One shadow pass of a car whose windscreen holds 2,048 drops and 2,048 flakes, every one of them
// drawn (the drops in 32 batches, the flakes one quad each), as the share of the 10 ms tick that
// one pass takes.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstring>

#include "effects/windscreen/draw_shadow.hpp"
#include "effects/windscreen/drops.hpp"
#include "effects/windscreen/flakes.hpp"
#include "effects/windscreen_tables.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;

void set_up_windscreen(Session& session) {
    marks::MarksBlock& block = session.marks;
    {
        auto handover = block.handover.write();
        handover->settings = &session.car_records;
        handover->handed = 1;
    }
    (void)shapes::prepare_drop_tables(block);
    {
        auto record = session.car_records.write();
        record->set_u32(ms::handed, 1);
        // A plane 5000 ahead, facing the camera; the drops and flakes amounts switched on.
        const std::int32_t points[3][3] = {{0, 0, 5000}, {2048, 0, 5000}, {0, 1024, 5000}};
        const std::size_t at[3] = {ms::plane_origin, ms::plane_end_a, ms::plane_end_b};
        for (std::size_t p = 0; p < 3; ++p)
            for (std::size_t k = 0; k < 3; ++k) record->set_i32(at[p] + 4 * k, points[p][k]);
        record->set_i32(ms::drops_amount, 1);
        record->set_i32(ms::flakes_word, 1);
    }
    // Paused: nothing moves, spawns or ages, so every frame draws the same windscreen.
    block.frame.write()->running_copy = 0;
    {
        auto drops = block.drops.write();
        for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
            std::uint32_t* slot = drop_slot(*drops, n);
            slot[drop_word::live] = 1;
            slot[drop_word::x] = std::bit_cast<std::uint32_t>(static_cast<float>(n % 2048));
            slot[drop_word::y] = std::bit_cast<std::uint32_t>(static_cast<float>(n % 1000));
        }
    }
    auto flakes = block.flakes.write();
    for (std::size_t n = 0; n < marks::windscreen_slots; ++n) {
        std::uint8_t* slot = flakes->records.data() + flake_at::bytes * n;
        const float x = static_cast<float>(n % 2048), y = static_cast<float>(n % 1000);
        const std::int32_t live = 1;
        std::memcpy(slot + flake_at::x, &x, 4);
        std::memcpy(slot + flake_at::y, &y, 4);
        std::memcpy(slot + flake_at::live, &live, 4);
    }
}

void FullWindscreen(benchmark::State& state) {
    auto session = session::build_session();
    set_up_windscreen(*session);
    test::DrawScene scene{640, 480};
    std::uint32_t fan_vertices = 4;
    EffectsView view{scene.recorder(), fan_vertices};
    view.rect = {0, 0, 640, 480};
    view.focal = 320.0f;
    view.centre_x = 320.0f;
    view.centre_y = 240.0f;
    view.far_value = 1048576.0f;
    for (int k = 0; k < 4; ++k) view.view_matrix.at(k, k) = 1.0f;
    std::uint64_t frames = 0;
    std::size_t fans = 0;
    for (auto _ : state) {
        scene.recorder().drawing = {};
        fan_vertices = 4;
        ShadowView shadow{view};
        shadow.windscreen_switch = 1;
        shadow.rotate_point = scene::rotate_point_ext;
        if (!draw_shadow(*session, shadow).ok()) state.SkipWithError("the shadow pass failed");
        fans = scene.recorder().drawing.draws.size();
        ++frames;
    }
    state.counters["fans"] = static_cast<double>(fans);
    // Time per pass over the 10 ms tick.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(frames) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullWindscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelk::effects
