// Four views drawn by the scene workers on the pool against the same four drawn in turn on the
// game thread: each view turns the points of one object of 4,000 points into its records. The
// counter pool_over_serial is the pooled time as a share of the serial time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "scene/drawing/workers.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/object_scene.hpp"

namespace zelk::scene::workers {
namespace {

constexpr std::uint32_t object_points = 4000;

// Everything the four views need, built once outside the timing. The draw_entry closure keeps this
// object's address, so a Frame has to stay where it was built for as long as hand is used.
struct Frame {
    test::DrawScene draw_scene{64, 64};
    test::ObjectSceneBuilder b;
    std::array<std::unique_ptr<race::PlainSlot>, 4> plain;
    std::unique_ptr<SceneScratch> scratch = std::make_unique<SceneScratch>();
    std::array<std::unique_ptr<ObjectFields>, 4> fields;
    std::array<PolygonWork, 4> works;
    std::array<std::uint32_t, 4> views{0, 1, 2, 3};
    std::unique_ptr<SlotHandOff> hand;

    Frame() {
        std::vector<std::array<std::int32_t, 3>> points;
        // The points form a flat grid of 200 columns and 20 rows: x runs from -100 to 99, y from
        // -10 to 9, and z is 0. Point 3999 lands at (99, 9, 0).
        for (std::uint32_t i = 0; i < object_points; ++i)
            points.push_back({static_cast<std::int32_t>(i % 200) - 100, static_cast<std::int32_t>(i / 200) - 10, 0});
        b.object(3, points, {});
        for (std::uint32_t k = 0; k < 4; ++k) {
            plain[k] = std::make_unique<race::PlainSlot>();
            scratch->plain_copies[k] = plain[k].get();
            scratch->recorders[k] = &draw_scene.recorder(k);
            scratch->slots[k].points->set_u8(memory::point_table_ready_at, 1);
            // Each view gets its own copy of the object's fields, because pooled views may run at
            // the same time.
            fields[k] = std::make_unique<ObjectFields>(*b.fields);
        }
        hand = std::make_unique<SlotHandOff>(SlotHandOff{*scratch, views});
        hand->game_recorder = &draw_scene.recorder(0);
        hand->draw_entry = [this](SlotContext& c) -> Status {
            // Fields, points and work are picked by slot, while the scene tables and the clip view
            // come from the one builder that all four views share.
            ObjectDraw draw{*b.scene_tables, *fields[c.slot], *c.scratch.points, works[c.slot], b.clip.view(), {}};
            return rotate_object_points(draw);
        };
    }
    // The baseline draws slot 0 through its own entry point, then slots 1 to 3 in order on the
    // calling thread.
    void serial() {
        sync::clear_view_slots();
        (void)draw_first_slot(*hand);
        for (std::uint32_t k = 1; k < 4; ++k) (void)draw_slot(*hand, k);
    }
    void pooled() { (void)draw_slots(*hand); }
};

void FourViewsPooledAgainstSerial(benchmark::State& state) {
    Frame frame;
    using Clock = std::chrono::steady_clock;
    Clock::duration serial{}, pooled{};
    for (auto _ : state) {
        // Both ways run in every iteration, so the benchmark's own reported time covers their sum
        // and only the counter separates them.
        const auto t0 = Clock::now();
        frame.serial();
        const auto t1 = Clock::now();
        frame.pooled();
        const auto t2 = Clock::now();
        serial += t1 - t0;
        pooled += t2 - t1;
    }
    state.counters["pool_threads"] = static_cast<double>(pool::worker_count());
    // Both sums use the same clock's ticks, so the unit cancels: 8 ms serial and 2 ms pooled give
    // 0.25. A serial sum of zero reports 0 instead of dividing by it.
    state.counters["pool_over_serial"] =
        serial.count() > 0 ? static_cast<double>(pooled.count()) / static_cast<double>(serial.count()) : 0.0;
}
BENCHMARK(FourViewsPooledAgainstSerial);

}  // namespace
}  // namespace zelk::scene::workers
