/*
 * Each timing is decided when its span begins: with the developer window hidden, no start is
 * stored and the destructor adds nothing, even if the window has been shown since.
 */
#include "debug/profile_counters.hpp"

#include "debug/imgui_sdl.hpp"

namespace zelk::debug {

ProfileCounters& profile_counters() {
    static ProfileCounters counters;
    return counters;
}

TimedTotal::TimedTotal(std::atomic<std::uint64_t>& total, std::uint64_t ns_per_unit)
    : total_(total), ns_per_unit_(ns_per_unit == 0 ? 1 : ns_per_unit) {
    if (developer_window_shown()) began_ = std::chrono::steady_clock::now();
}

TimedTotal::~TimedTotal() {
    if (!began_) return;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - *began_).count();
    // The division drops each span's remainder: at 1000 ns per unit, 2,700 ns adds 2.
    total_.fetch_add(ns > 0 ? static_cast<std::uint64_t>(ns) / ns_per_unit_ : 0);
}

std::atomic<std::uint8_t>& profiler_switch() {
    static std::atomic<std::uint8_t> on{0};
    return on;
}

void count_fixed_step() {
    if (developer_window_shown()) profile_counters().fixed_steps.fetch_add(1);
}

}  // namespace zelk::debug
