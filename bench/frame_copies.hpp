// The yardstick of the 800 x 600 frame benchmarks: what copying the frame's 32-bit pixels once
// costs, so that a drawing is reported as `frame_copies`, the ratio of one drawing to one copy.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zelk::bench {

inline constexpr std::uint32_t frame_width = 800, frame_height = 600;

inline void copy_frame(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds one copy of the frame's bytes takes, over 200 copies into pages already touched.
inline double frame_copy_seconds() {
    std::vector<std::uint8_t> from(std::size_t{frame_width} * frame_height * 4, 1), to(from.size());
    copy_frame(from, to);
    constexpr int copies = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < copies; ++k) copy_frame(from, to);
    return seconds_since(start) / copies;
}

}  // namespace zelk::bench
