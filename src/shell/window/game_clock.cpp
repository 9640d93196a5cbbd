/*
 * Chooses the game's time from several sources: a hook's value comes first, then a frozen value,
 * then the fixed clock if a frame step is set, and otherwise the monotonic clock. The hook, step
 * and fixed count are atomics and the frozen pair has the record's lock, so threads can read the
 * time while others change it.
 */
#include "shell/window/game_clock.hpp"

#include <time.h>

#include <atomic>
#include <mutex>

#include "zelk/platform/platform_hooks.hpp"

namespace zelk::system {
namespace {

struct StartRecord {
    timespec start{};
};

std::once_flag start_once;
StartRecord start_record;
std::atomic<std::optional<std::uint32_t> (*)()> clock_hook{nullptr};

// The fixed clock: its step a frame and the milliseconds it has moved on since the start.
std::atomic<std::uint32_t> frame_step{0};
std::atomic<std::uint64_t> fixed_elapsed{0};

std::uint32_t monotonic_elapsed() {
    // The first reading sets the start and so gives about 0, which milliseconds turns into about
    // 65,536. Threads that arrive together wait for the one start.
    std::call_once(start_once, [] { clock_gettime(CLOCK_MONOTONIC, &start_record.start); });
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return elapsed_milliseconds(now.tv_sec - start_record.start.tv_sec, now.tv_nsec - start_record.start.tv_nsec);
}

}  // namespace

void set_fixed_frame_time(std::uint32_t milliseconds) { frame_step.store(milliseconds); }
std::uint32_t fixed_frame_time() { return frame_step.load(); }

std::optional<std::uint64_t> fixed_elapsed_milliseconds() {
    if (frame_step.load() == 0) return std::nullopt;
    return fixed_elapsed.load();
}

void frame_shown() {
    if (const std::uint32_t step = frame_step.load()) fixed_elapsed.fetch_add(step);
}

void wait_slept(std::uint64_t milliseconds) {
    if (frame_step.load() != 0) fixed_elapsed.fetch_add(milliseconds);
}

void set_clock_hook(std::optional<std::uint32_t> (*hook)()) {
    std::optional<std::uint32_t> (*none)() = nullptr;
    // The exchange succeeds only while no hook is set, so a later call leaves the first hook in
    // place.
    clock_hook.compare_exchange_strong(none, hook);
}

std::uint32_t elapsed_milliseconds(std::int64_t seconds, std::int64_t nanoseconds) {
    // A difference below zero counts as no time passed.
    if (seconds < 0 || (seconds == 0 && nanoseconds < 0)) seconds = 0, nanoseconds = 0;
    // The fields are subtracted separately, so the nanoseconds may need a borrow: from 5.9 s to
    // 7.1 s comes 2 s and -800,000,000 ns, which becomes 1 s and 200,000,000 ns, or 1200 ms.
    if (nanoseconds < 0) --seconds, nanoseconds += 1'000'000'000;
    if (platform_hooks::installed() && platform_hooks::get().milliseconds_hook) {
        return static_cast<std::uint32_t>(platform_hooks::get().milliseconds_hook(
            static_cast<std::uint64_t>(seconds), static_cast<std::uint32_t>(nanoseconds)));
    }
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds) * 1000u +
                                      static_cast<std::uint64_t>(nanoseconds) / 1'000'000u);
}

std::uint32_t milliseconds(ClockRecord& clock) {
    if (auto hook = clock_hook.load()) {
        // A hook that gives no value leaves the reading to the clocks below.
        if (auto value = hook()) return *value;
    }
    // This is read even when the clock is frozen, so a frozen reading can also set the monotonic
    // start.
    const std::uint32_t elapsed = frame_step.load() != 0 ? static_cast<std::uint32_t>(fixed_elapsed.load())
                                                         : monotonic_elapsed();
    std::lock_guard hold(clock.lock);
    if (clock.frozen != 0) return clock.frozen_value;
    return clock_base + elapsed;
}

void freeze_clock(ClockRecord& clock, std::optional<std::uint32_t> value) {
    std::lock_guard hold(clock.lock);
    // The flag is separate from the value, so the clock can be frozen at 0.
    clock.frozen = value ? 1 : 0;
    clock.frozen_value = value.value_or(0);
}

}  // namespace zelk::system
