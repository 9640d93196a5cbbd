// Unpacking a packed replay block of 63,732 bytes (half literal runs, half fill runs) against a
// memcpy of the same 63,732 bytes; the counter unpack_over_memcpy is the time ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "race/replay/read_packed.hpp"

namespace zelk::drive {
namespace {

constexpr std::size_t block_size = 63732;

// Alternates literal runs of 128 bytes with fill runs of 100. After 279 such pairs 63,612 bytes
// are made, and a last literal run of 120 completes the block; the packed form takes 36,671 bytes.
std::vector<std::uint8_t> packed_block() {
    std::vector<std::uint8_t> packed;
    std::size_t made = 0;
    bool literal = true;
    while (made < block_size) {
        const std::size_t run = std::min<std::size_t>(literal ? 128 : 100, block_size - made);
        // A fill of one byte would get the head 0, which is the end mark, so a remainder that
        // short is written as a literal.
        if (literal || run < 2) {
            // A literal's head is its negated length in a signed byte, hence at most 128: 128
            // becomes 0x80, 120 becomes 0x88.
            packed.push_back(static_cast<std::uint8_t>(-static_cast<std::int32_t>(run)));
            for (std::size_t i = 0; i < run; ++i) packed.push_back(static_cast<std::uint8_t>(made + i));
        } else {
            // A fill's head is its length less one, 99 for 100 bytes, followed by the byte to
            // repeat.
            packed.push_back(static_cast<std::uint8_t>(run - 1));
            packed.push_back(0x5A);
        }
        made += run;
        literal = !literal;
    }
    packed.push_back(0);
    return packed;
}

void UnpackAgainstMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> packed = packed_block();
    std::vector<std::uint8_t> plain(block_size, 7), copy(block_size);
    using Clock = std::chrono::steady_clock;
    Clock::duration unpacking{}, copying{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The result lives to the end of the iteration, so freeing it falls outside both measured
        // spans.
        auto unpacked = unpack_runs(packed);
        benchmark::DoNotOptimize(unpacked);
        const auto t1 = Clock::now();
        std::memcpy(copy.data(), plain.data(), block_size);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        unpacking += t1 - t0;
        copying += t2 - t1;
    }
    state.counters["unpack_over_memcpy"] =
        copying.count() > 0 ? static_cast<double>(unpacking.count()) / static_cast<double>(copying.count()) : 0.0;
}
BENCHMARK(UnpackAgainstMemcpy);

}  // namespace
}  // namespace zelk::drive
