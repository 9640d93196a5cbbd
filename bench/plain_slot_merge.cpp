// The three-way merge of a worker's plain slot that changed a few words, against a memcpy of the
// slot's bytes: the counter "merge_over_memcpy" is the ratio of their times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "zelk/core/race/plain_slot.hpp"

namespace {

using zelk::race::PlainCell;
using zelk::race::PlainSlot;
using Clock = std::chrono::steady_clock;

void merge_against_memcpy(benchmark::State& state) {
    auto live = std::make_unique<PlainSlot>(4);
    auto base = std::make_unique<PlainSlot>();
    auto worker = std::make_unique<PlainSlot>();
    zelk::race::refresh_copy(*base, *live);
    zelk::race::refresh_copy(*worker, *live);
    // A worker that drew a little: a few words of the view, the lamps and the car.
    for (PlainCell cell : {PlainCell::ViewCell, PlainCell::Lamps, PlainCell::FrameCounts, PlainCell::Car})
        worker->record_mut().set_u32(zelk::race::payload_at(cell) + 20, 7);
    std::vector<std::uint8_t> from(zelk::race::plain_slot::size, 1), to(zelk::race::plain_slot::size);
    Clock::duration merge{}, plain{};
    for (auto _ : state) {
        auto start = Clock::now();
        zelk::race::merge_plain_slot(*live, *worker, *base);
        benchmark::ClobberMemory();
        auto middle = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        auto end = Clock::now();
        merge += middle - start;
        plain += end - middle;
    }
    state.counters["merge_over_memcpy"] =
        plain.count() == 0 ? 0.0 : static_cast<double>(merge.count()) / static_cast<double>(plain.count());
}
BENCHMARK(merge_against_memcpy);

}  // namespace
