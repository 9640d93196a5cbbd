// The marks of one view at their fullest, in the demo folder's race:
// - MarksFrameFullRing: one 640 x 480 race frame whose view runs the shape step and the five
//   particle passes over a full particle ring (1,022 live entries, every free place made a smoke
//   entry before each frame, so that the ring steps run over them all) with
//   the particle bursts and the mark slots switched on, over the same frame with the marks
//   settings taken back (with_over_without); the marks' share of the 10 ms tick; the ring's live
//   entries and the particles store's count as the frames left them. The frames are drawn outside
//   the race loop, and in them the bursts have not launched a particle yet (particles = 0): the
//   particles store is not full here.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_folder_race.hpp"
#include "effects/particles/emitters.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::test {
namespace {

// Every free place of the ring made a live smoke entry (the exhaust's kind, a plain cell, a
// minute to live) over the ring's first live entry or, with none, at the ring's origin; false
// when the ring refuses an entry.
bool fill_ring_with_smoke(marks::ParticleRing& ring) {
    namespace rw = marks::ring_word;
    while (ring.variables.read()->live < effects::ring_room_limit) {
        const auto taken = effects::emitters::start_ring_entry(ring, 0, 0x808080, 13);
        if (!taken.ok()) return false;
        auto e = effects::ring_entries::entry(ring, *taken);
        if (!e.ok()) return false;
        (*e)[rw::cell] = static_cast<std::uint32_t>(effects::ring_field_setter::cell_plain);
        (*e)[rw::size] = 0x10000;
        (*e)[rw::size_goal] = effects::ring_field_setter::size_goal_fixed;
        (*e)[rw::alpha] = effects::ring_field_setter::alpha_fixed;
        (*e)[rw::life] = 60000;
        if (!effects::ring_entries::put_entry(ring, *taken, *e).ok()) return false;
    }
    return true;
}

void MarksFrameFullRing(benchmark::State& state) {
    pool::set_worker_count(0);
    bench_race::FolderRace race(640, 480);
    if (!race.ready.ok()) state.SkipWithError(race.ready.error().text.c_str());
    // A second into the race, the marks told the race runs (as the race loop tells them).
    if (race.ready.ok() && !race.advance(1000).ok()) state.SkipWithError("the race's first second failed");
    Session* session = race.ready.ok() ? race.owners.session.get() : nullptr;
    if (session != nullptr) session->car_records.write()->set_u32(marks_settings::running_switch, 1);
    if (session != nullptr) {
        auto record = session->car_records.write();
        record->set_i32(marks_settings::particles_switch, 1);
        record->set_u32(marks_settings::car_part(0) + marks_settings::slot_request, 1);
    }
    double with = 0, without = 0;
    for (auto _ : state) {
        if (session == nullptr) break;
        // The game clock moves on between frames, as the race loop's turns move it, so that the
        // effects clock has time to run the particles on.
        if (!race.advance(10).ok()) {
            state.SkipWithError("a drive step failed");
            break;
        }
        if (!fill_ring_with_smoke(session->marks.ring)) {
            state.SkipWithError("the ring refused an entry");
            break;
        }
        session->marks.handover.write()->handed = 1;
        with += bench_race::frame_seconds(race);
        session->marks.handover.write()->handed = 0;
        without += bench_race::frame_seconds(race);
    }
    if (session == nullptr) return;
    session->marks.handover.write()->handed = 1;
    if (without > 0) state.counters["with_over_without"] = with / without;
    if (state.iterations() > 0)
        state.counters["marks_share_of_tick"] = (with - without) / static_cast<double>(state.iterations()) / 0.010;
    state.counters["ring_live"] = static_cast<double>(session->marks.ring.variables.read()->live);
    state.counters["particles"] = static_cast<double>(session->marks.particle_vars.read()->count);
}
BENCHMARK(MarksFrameFullRing)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::test
