// The ribbons pass over a full particle ring: 1,022 live entries of every kind the ring steps know
// (the packed, drifting and car-box sprites and the ribbons) and a few of no step, all in front of
// the view and long-lived, so that every entry is stepped and drawn; the view's fog table holds
// 4,096 levels. Before each frame the ring is put back as it was after a first frame, so each
// frame does the same work. Reported: the pass's share of the 10 ms tick, the live entries and
// the fans one frame draws.
#include <benchmark/benchmark.h>

#include <bit>
#include <utility>
#include <vector>

#include "effects/particles/emitters.hpp"
#include "effects/particles/ribbons.hpp"
#include "effects/ring_entries.hpp"
#include "race/frame_draw/fog_table.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/marks_cars.hpp"
#include "zelk/test/scene_tables.hpp"

namespace zelk::effects {
namespace {

namespace rw = marks::ring_word;
namespace ms = marks_settings;

constexpr std::uint32_t full_ring_kinds[] = {1, 5, 6, 11, 13, 16, 17, 18, 19, 21, 22, 12};

std::uint32_t f32_word(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Entry k of the full ring: car 0's, in front of the view, with the words its kind reads.
void fill_full_ring_entry(marks::RingEntry& e, std::uint32_t k) {
    const std::uint32_t kind = e[rw::kind];
    const bool packed = kind == 5 || kind == 11, boxed = kind == 16 || kind == 17;
    e[rw::car] = 0xCC000000u;
    e[0] = e[1] = 0xFFFFFFFFu;  // a box no entry lies in: no car-box entry ends, the pull test goes on
    e[rw::pos_x] = f32_word(static_cast<float>(static_cast<std::int32_t>(k % 64) - 32) * 2000.0f);
    e[rw::pos_y] = f32_word(static_cast<float>(static_cast<std::int32_t>(k / 64) - 8) * 2000.0f);
    e[rw::pos_z] = f32_word(100000.0f + 100.0f * static_cast<float>(k));
    e[rw::vel_x] = f32_word(kind == 18 ? 50.0f : 1.0f);
    e[rw::floor_y] = f32_word(-1e9f);
    e[rw::life] = 100000000;
    e[rw::cell] = boxed ? 10 : k % 64;
    e[rw::angle] = (37 * k) & 0xFFF;
    e[rw::spin] = 3;
    e[rw::size] = packed ? 4000u : f32_word(4000.0f);
    e[rw::size_goal] = 8000;
    e[rw::alpha] = packed ? 0xFF000000u : f32_word(200.0f);
    e[rw::fade] = f32_word(1e-6f);  // a ribbon's colour index of 100 over its life
}

// The ring's live entries, as a frame left them.
std::vector<std::pair<std::uint32_t, marks::RingEntry>> full_ring_entries(marks::ParticleRing& ring) {
    std::vector<std::pair<std::uint32_t, marks::RingEntry>> out;
    const auto [live, head] = [&] {
        const auto vars = ring.variables.read();
        return std::pair{vars->live, vars->head};
    }();
    std::uint32_t at = head;
    for (std::int32_t k = 0; k < live; ++k) {
        const auto e = ring_entries::entry(ring, at);
        if (!e.ok()) break;
        out.emplace_back(at, *e);
        at = (*e)[rw::next];
    }
    return out;
}

void RibbonsPassFullRing(benchmark::State& state) {
    auto session = session::build_session();
    if (!test::marks_cars::hand_over(*session)) state.SkipWithError("the course info refused its length");
    test::marks_cars::set_cars(*session, 1);
    session->car_records.write()->set_f32(ms::car_part(0) + ms::smoke_input, 1.0f);
    {
        auto engine = session::write(session->engine_tables);
        for (std::uint32_t c = 0; c < engine_tables::sine_entries; ++c)
            engine->set_f32(engine_tables::sine_table_offset + 4 * c, test::sine_entry(c));
    }
    marks::MarksBlock& block = session->marks;
    block.frame.write()->elapsed = 10;
    block.view_close.write()->inverse_scale = 1.0f / 320.0f;
    marks::ParticleRing& ring = block.ring;
    for (std::uint32_t k = 0; ring.variables.read()->live < ring_room_limit; ++k) {
        const auto taken = emitters::start_ring_entry(ring, 0, 0x808080, full_ring_kinds[k % std::size(full_ring_kinds)]);
        if (!taken.ok()) return state.SkipWithError(taken.error().text.c_str());
        auto e = ring_entries::entry(ring, *taken);
        if (!e.ok()) return state.SkipWithError(e.error().text.c_str());
        fill_full_ring_entry(*e, k);
        if (!ring_entries::put_entry(ring, *taken, *e).ok()) return state.SkipWithError("the ring refused an entry");
    }

    race::FogTable fog;
    fog.length = 4096;
    for (std::size_t k = 0; k < fog.levels.size(); ++k) fog.levels[k] = static_cast<std::uint8_t>(k / 16);
    test::DrawScene scene{640, 480};
    std::uint32_t fan_vertices = 4;
    x87::Matrix4 view{};
    for (int k = 0; k < 4; ++k) view.at(k, k) = 1.0f;
    const RingDraw draw{scene.recorder(), view, {fog.borrow, fog.levels, fog.length}, 320.0f, 240.0f, 320.0f,
                        fan_vertices, engine_tables::Place::live(session->engine_tables), ViewRect{0, 0, 640, 480}};
    // A first frame gives the ribbons their tails; every frame timed starts from what it left.
    if (!run_ribbons(*session, draw).ok()) return state.SkipWithError("the first frame failed");
    const auto kept = full_ring_entries(ring);
    std::uint64_t frames = 0;
    std::size_t fans = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [index, e] : kept) (void)ring_entries::put_entry(ring, index, e);
        scene.recorder().drawing = {};
        state.ResumeTiming();
        if (!run_ribbons(*session, draw).ok()) {
            state.SkipWithError("the ribbons pass failed");
            break;
        }
        fans = scene.recorder().drawing.draws.size();
        ++frames;
    }
    state.counters["ring_live"] = static_cast<double>(ring.variables.read()->live);
    state.counters["fans"] = static_cast<double>(fans);
    // Time per frame over the 10 ms tick.
    state.counters["tick_share"] = benchmark::Counter(static_cast<double>(frames) * 0.01,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RibbonsPassFullRing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zelk::effects
