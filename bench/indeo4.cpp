// The Indeo Video 4 decoder's work a picture, as a share of a 15-a-second film's period (counter
// share_of_period): an intra picture with every luma sample coded, then an inter picture of
// half-sample moves, at 160 x 120 and 640 x 480.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "zelk/core/film/indeo4/decoder.hpp"
#include "zelk/demo/files/indeo4_films.hpp"

namespace {

void decode_indeo4_pictures(benchmark::State& state) {
    const auto width = static_cast<std::uint32_t>(state.range(0));
    const auto height = static_cast<std::uint32_t>(state.range(1));
    const auto gradient = [](std::uint32_t x, std::uint32_t y) { return static_cast<int>((x * 3 + y * 5) % 200) + 20; };
    // Counts of 16 x 16 blocks, rounded up so that a partly covered row still counts: 120 lines
    // need 8 rows.
    const std::uint32_t across = (width + 15) / 16, down = (height + 15) / 16;
    const auto vectors = [&](std::uint32_t column, std::uint32_t row) {
        // Blocks on the rim keep a zero vector, so a moved block has a neighbour on every side to
        // take samples from. Inside, column 3 of row 2 gets {1, 1}.
        const bool edge = column == 0 || row == 0 || column + 1 >= across || row + 1 >= down;
        return edge ? std::pair{0, 0} : std::pair{static_cast<int>(column % 5) - 2, static_cast<int>(row % 3) - 1};
    };
    const std::vector<std::uint8_t> intra = zelk::test::write_iv41_frame(zelk::test::iv41_intra(width, height, gradient, 90, 170));
    const std::vector<std::uint8_t> inter = zelk::test::write_iv41_frame(zelk::test::iv41_moved(2, width, height, vectors, true));
    zelk::film::indeo4::Indeo4Decoder decoder = zelk::film::indeo4::new_indeo4_decoder();
    std::size_t samples = 0;
    const zelk::film::indeo4::Indeo4Sink sink = [&](const zelk::film::indeo4::Indeo4Picture& p) { samples += p.luma.size(); };
    double decoding = 0;
    std::int64_t pictures = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // The inter picture is predicted from the one decoded before it, so the intra goes first
        // in every pass, through the same decoder.
        zelk::film::indeo4::decode_indeo4_packet(decoder, std::span<const std::uint8_t>(intra), sink);
        zelk::film::indeo4::decode_indeo4_packet(decoder, std::span<const std::uint8_t>(inter), sink);
        decoding += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        pictures += 2;
    }
    benchmark::DoNotOptimize(samples);
    // Each picture must reach the sink with exactly width x height luma samples, 19,200 at 160 x
    // 120, with no padding to whole blocks. A missing picture leaves the sum short.
    if (samples != std::size_t{width} * height * static_cast<std::size_t>(pictures)) state.SkipWithError("a picture was not decoded");
    // Multiplying by 15 divides by the period: a mean of 2 ms a picture gives 0.03.
    state.counters["share_of_period"] = pictures > 0 ? decoding / static_cast<double>(pictures) * 15.0 : 0;
}
BENCHMARK(decode_indeo4_pictures)->Args({160, 120})->Args({640, 480})->Unit(benchmark::kMillisecond);

}  // namespace
