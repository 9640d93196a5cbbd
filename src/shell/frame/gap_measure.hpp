// The longest gap between two sound steps: each step measures the time since the one before on
// the monotonic clock and raises the frame statistics' longest gap when it is larger; the frame
// statistics take and reset it with each log.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zelk::shell {

class GapMeasure {
public:
    // The gap in microseconds since the last call (none at the first), raising `longest`.
    std::optional<std::uint64_t> measure(std::chrono::steady_clock::time_point now, std::atomic<std::uint64_t>& longest);

private:
    std::mutex lock_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

// Raises `longest` to the value when it is larger, by compare and exchange.
void raise_to(std::atomic<std::uint64_t>& longest, std::uint64_t value);

// Measures the process's sound steps into the render statistics' longest sound gap.
void gap_measure();

}  // namespace zelk::shell
