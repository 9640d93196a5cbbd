// A record behind a mutex, built from its init function on the first lock. A holder that
// unwinds (a panic) marks the mutex poisoned when its guard lets go; the record is still used.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>

namespace zelk {

template <typename T>
class LazyLocked {
  public:
    using Init = T (*)();

    class Guard {
      public:
        T& operator*() const { return *owner_->value_; }
        T* operator->() const { return &*owner_->value_; }
        ~Guard() {
            if (std::uncaught_exceptions() > unwinding_)
                owner_->poisoned_.store(true, std::memory_order_release);
        }

      private:
        friend class LazyLocked;
        Guard(LazyLocked& owner, std::unique_lock<std::mutex> lock)
            : owner_(&owner), lock_(std::move(lock)), unwinding_(std::uncaught_exceptions()) {}
        LazyLocked* owner_;
        std::unique_lock<std::mutex> lock_;
        int unwinding_;
    };

    explicit LazyLocked(Init init) : init_(init) {}
    LazyLocked(const LazyLocked&) = delete;
    LazyLocked& operator=(const LazyLocked&) = delete;

    // Waits for the mutex, builds the record if this is the first lock, and gives it.
    Guard lock() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!value_) {
            value_.emplace(init_());
            built_.store(true, std::memory_order_release);
        }
        return Guard(*this, std::move(lock));
    }
    bool built() const { return built_.load(std::memory_order_acquire); }
    bool poisoned() const { return poisoned_.load(std::memory_order_acquire); }

  private:
    Init init_;
    std::mutex mutex_;
    std::optional<T> value_;
    std::atomic<bool> built_{false};
    std::atomic<bool> poisoned_{false};
};

}  // namespace zelk
