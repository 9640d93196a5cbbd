#include "zelk/platform/sync/signal.hpp"

#include <time.h>

#include <chrono>

namespace zelk::sync {

void Signal::set() {
    {
        std::lock_guard hold(lock_);
        set_ = true;
    }
    changed_.notify_all();
}

SignalWait Signal::wait_until(std::int64_t deadline_seconds, std::uint32_t deadline_nanoseconds) {
    std::unique_lock hold(lock_);
    while (true) {
        if (set_) {
            if (auto_reset_) set_ = false;
            return SignalWait::Signalled;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t left = (deadline_seconds - now.tv_sec) * 1'000'000'000 +
                                  (static_cast<std::int64_t>(deadline_nanoseconds) - now.tv_nsec);
        if (left <= 0) return SignalWait::TimedOut;
        changed_.wait_for(hold, std::chrono::nanoseconds(left));
    }
}

}  // namespace zelk::sync
