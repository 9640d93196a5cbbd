/*
 * Copies bytes into and out of pooled blocks and, separately, measures the time between calls for
 * the frame clock.
 */
#include "shell/window/window_system.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "zelk/base/error.hpp"

namespace zelk::pool {

ScreenBlock screen_block(std::span<const std::uint8_t> bytes, std::size_t chunk_size) {
    ScreenBlock made{pool_bytes_of(bytes, bytes.size(), false), {}};
    // A chunk size of 0 counts as 1, which avoids a division by zero; 4,096 bytes in chunks of
    // 1,024 give four entries.
    made.changed_chunks.assign(bytes.size() / std::max<std::size_t>(chunk_size, 1), 1);
    return made;
}

std::vector<std::uint8_t> read_block(const PoolBytes& block, std::size_t length) {
    // Both the block's stated length and its memory must cover the request, so the read below
    // stays in range.
    if (length > block.length || length > block.memory_length()) {
        panic(fmt::format("a pooled block of {} bytes read for {}", block.length, length));
    }
    return read_lent_bytes(block, 0, length, "a pooled block").value();
}

}  // namespace zelk::pool

namespace zelk::shell {

std::optional<std::uint64_t> frame_interval_us() {
    using Clock = std::chrono::steady_clock;
    static std::mutex lock;
    static std::optional<Clock::time_point> previous;
    // The lock keeps reading the clock and replacing `previous` together. All callers share that
    // one time point, so a second caller would split the interval of the first.
    std::lock_guard guard(lock);
    const Clock::time_point now = Clock::now();
    std::optional<std::uint64_t> interval;
    if (previous) {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - *previous).count();
        interval = micros < 0 ? 0 : static_cast<std::uint64_t>(micros);
    }
    previous = now;
    return interval;
}

}  // namespace zelk::shell
