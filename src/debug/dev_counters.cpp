/*
 * Keeps process-wide atomics as function-local statics, made on first use. The two counts are
 * raised one after the other in relaxed order, so another thread may read them out of step.
 */
#include "debug/dev_counters.hpp"

#include "debug/imgui_sdl.hpp"

namespace zelk::debug {

std::atomic<std::uint32_t>& ground_searches() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

std::atomic<std::uint32_t>& ground_found() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

void count_ground_search(bool found) {
    if (!developer_window_shown()) return;
    ground_searches().fetch_add(1, std::memory_order_relaxed);
    if (found) ground_found().fetch_add(1, std::memory_order_relaxed);
}

std::atomic<float>& race_frame_rate() {
    static std::atomic<float> rate{0.0f};
    return rate;
}

}  // namespace zelk::debug
