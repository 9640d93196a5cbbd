/*
 * Times the space between successive calls and keeps the largest in an atomic owned by the caller.
 * The previous time is swapped under a lock, while the maximum is raised outside it by compare and
 * exchange.
 */
#include "shell/frame/gap_measure.hpp"

#include "draw_calls/handles/render_stats.hpp"

namespace zelk::shell {

void raise_to(std::atomic<std::uint64_t>& longest, std::uint64_t value) {
    std::uint64_t seen = longest.load();
    // On failure `seen` receives the current value, so a larger one stored meanwhile ends the
    // loop.
    while (value > seen && !longest.compare_exchange_weak(seen, value)) {
    }
}

std::optional<std::uint64_t> GapMeasure::measure(std::chrono::steady_clock::time_point now,
                                                 std::atomic<std::uint64_t>& longest) {
    std::optional<std::chrono::steady_clock::time_point> last;
    {
        std::lock_guard hold(lock_);
        last = last_;
        last_ = now;
    }
    if (!last) return std::nullopt;
    const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(now - *last).count();
    // Threads can take the lock in another order than they read the clock; a negative gap then
    // counts as 0.
    const std::uint64_t micros = gap > 0 ? static_cast<std::uint64_t>(gap) : 0;
    raise_to(longest, micros);
    return micros;
}

void gap_measure() {
    static GapMeasure measure;
    measure.measure(std::chrono::steady_clock::now(), render::render_stats().longest_sound_gap_us);
}

}  // namespace zelk::shell
