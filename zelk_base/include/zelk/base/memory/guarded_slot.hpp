// Guarded slots: small values behind a 32-bit futex lock (0 free, 1 held, 2 held with waiters)
// and a poisoned flag. A holder that panics while it holds the lock marks the slot poisoned;
// later holders still get the value, the flag only records the panic.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>

namespace zelk {

class PoisonLock {
  public:
    void lock();
    // Releases the lock; marks it poisoned when the holder is unwinding from a panic.
    void unlock(bool panicking);
    bool poisoned() const { return poisoned_.load(std::memory_order_relaxed); }
    std::uint32_t state() const { return word_.load(std::memory_order_relaxed); }

  private:
    std::atomic<std::uint32_t> word_{0};
    std::atomic<bool> poisoned_{false};
};

// Holds a PoisonLock for its life, telling a release during unwinding from a plain one.
class PoisonGuard {
  public:
    explicit PoisonGuard(PoisonLock& lock) : lock_(lock), uncaught_(std::uncaught_exceptions()) {
        lock.lock();
    }
    PoisonGuard(const PoisonGuard&) = delete;
    PoisonGuard& operator=(const PoisonGuard&) = delete;
    ~PoisonGuard() { lock_.unlock(std::uncaught_exceptions() > uncaught_); }

  private:
    PoisonLock& lock_;
    int uncaught_;
};

template <typename T>
class GuardedSlot {
  public:
    class Access {
      public:
        explicit Access(GuardedSlot& slot) : guard_(slot.lock_), value_(slot.value_) {}
        T& operator*() const { return value_; }
        T* operator->() const { return &value_; }

      private:
        PoisonGuard guard_;
        T& value_;
    };

    GuardedSlot() = default;
    explicit GuardedSlot(T value) : value_(std::move(value)) {}

    Access lock() { return Access(*this); }
    T read() {
        PoisonGuard guard(lock_);
        return value_;
    }
    void write(const T& value) {
        PoisonGuard guard(lock_);
        value_ = value;
    }
    bool poisoned() const { return lock_.poisoned(); }
    // Whether a holder has the slot now (for checks that no lock is held across a step).
    bool held() const { return lock_.state() != 0; }

  private:
    PoisonLock lock_;
    T value_{};
};

}  // namespace zelk

namespace zelk::place {

using Guarded16 = GuardedSlot<std::array<std::uint8_t, 16>>;
using Guarded32 = GuardedSlot<std::array<std::uint8_t, 32>>;

inline std::array<std::uint8_t, 16> read_guarded_16(Guarded16& slot) {
    return slot.read();
}
inline void write_guarded_16(Guarded16& slot, const std::array<std::uint8_t, 16>& value) {
    slot.write(value);
}

// The record the network play copies when it opens a connection: a 32-byte guarded slot, a
// plain word, then a 16-byte guarded slot.
struct SnapshotSource {
    Guarded32 first;
    std::uint32_t word = 0;
    Guarded16 second;
};

// The three parts in order (32 bytes, the word, 16 bytes), each slot under its own lock.
std::array<std::uint8_t, 52> snapshot_guarded(SnapshotSource& record);

}  // namespace zelk::place
