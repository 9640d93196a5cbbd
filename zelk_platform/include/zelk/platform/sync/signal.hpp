// A settable signal shared between threads: a flag under a lock and a condition that wakes every
// waiter when it is set. A signal made to reset automatically clears its flag for the waiter that
// sees it set; one that does not stays set for every later wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zelk::sync {

enum class SignalWait : std::uint8_t { Signalled, TimedOut };

class Signal {
  public:
    explicit Signal(bool auto_reset = false) : auto_reset_(auto_reset) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Sets the flag and wakes every waiter.
    void set();
    // Signalled at once when the flag is set (clearing it on an automatic reset); otherwise waits
    // until it is set or the monotonic deadline has passed.
    SignalWait wait_until(std::int64_t deadline_seconds, std::uint32_t deadline_nanoseconds);

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool set_ = false;
    const bool auto_reset_;
};

}  // namespace zelk::sync
