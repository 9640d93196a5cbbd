// The plain slot's refresh copy, which every scene worker's copy takes each frame, against a
// memcpy of the slot's bytes: the counter "refresh_over_memcpy" is the ratio of their times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "zelk/core/race/plain_slot.hpp"

namespace {

using zelk::race::PlainSlot;
using Clock = std::chrono::steady_clock;

void refresh_against_memcpy(benchmark::State& state) {
    auto live = std::make_unique<PlainSlot>(4);
    auto copy = std::make_unique<PlainSlot>();
    std::vector<std::uint8_t> from(zelk::race::plain_slot::size, 1), to(zelk::race::plain_slot::size);
    Clock::duration refresh{}, plain{};
    for (auto _ : state) {
        auto start = Clock::now();
        zelk::race::refresh_copy(*copy, *live);
        benchmark::ClobberMemory();
        auto middle = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
        auto end = Clock::now();
        refresh += middle - start;
        plain += end - middle;
    }
    state.counters["refresh_over_memcpy"] =
        plain.count() == 0 ? 0.0 : static_cast<double>(refresh.count()) / static_cast<double>(plain.count());
}
BENCHMARK(refresh_against_memcpy);

}  // namespace
