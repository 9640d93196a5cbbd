// The profiler's timing of one piece of the drawing: the monotonic clock is read when the
// profiler switch is on, and the time since (0 when the clock reads earlier) and one count are
// added to a pair of process-wide totals.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace zelk::scene::workers {

class ProfileTimer {
public:
    explicit ProfileTimer(const std::atomic<std::uint8_t>& timing) {
        if (timing.load(std::memory_order_relaxed) != 0) began_ = std::chrono::steady_clock::now();
    }
    void add_to(std::atomic<std::uint64_t>& nanoseconds, std::atomic<std::uint64_t>& count) const {
        if (!began_) return;
        const auto elapsed = std::chrono::steady_clock::now() - *began_;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
        nanoseconds.fetch_add(ns > 0 ? static_cast<std::uint64_t>(ns) : 0);
        count.fetch_add(1);
    }

private:
    std::optional<std::chrono::steady_clock::time_point> began_;
};

}  // namespace zelk::scene::workers
