// A record behind a poison lock, built from its init function on the first lock. A holder that
// unwinds (a panic) marks the lock poisoned when its guard lets go; the record is still used.
#pragma once

#include <atomic>
#include <optional>

#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk {

template <typename T>
class LazyLocked {
  public:
    using Init = T (*)();

    class Guard {
      public:
        T& operator*() const { return *owner_.value_; }
        T* operator->() const { return &*owner_.value_; }

      private:
        friend class LazyLocked;
        explicit Guard(LazyLocked& owner) : guard_(owner.lock_), owner_(owner) {
            if (owner_.value_) return;
            owner_.value_.emplace(owner_.init_());
            owner_.built_.store(true, std::memory_order_release);
        }
        PoisonGuard guard_;
        LazyLocked& owner_;
    };

    explicit LazyLocked(Init init) : init_(init) {}
    LazyLocked(const LazyLocked&) = delete;
    LazyLocked& operator=(const LazyLocked&) = delete;

    // Waits for the lock, builds the record if this is the first lock, and gives it.
    Guard lock() { return Guard(*this); }
    bool built() const { return built_.load(std::memory_order_acquire); }
    bool poisoned() const { return lock_.poisoned(); }

  private:
    Init init_;
    PoisonLock lock_;
    std::optional<T> value_;
    std::atomic<bool> built_{false};
};

}  // namespace zelk
