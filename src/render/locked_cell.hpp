// A process-wide value of the renderer behind a lock that a failed holder marks poisoned: the
// next holder stops the program (the value may be half-changed).
#pragma once

#include <fmt/format.h>

#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::render {

template <typename T>
class LockedCell {
  public:
    explicit LockedCell(std::string_view what) : what_(what) {}
    // Runs the step on the value under the lock and gives what it gives.
    template <typename Step>
    auto with(Step step) {
        PoisonGuard guard(lock_);
        if (lock_.poisoned()) zelk::panic(fmt::format("{}'s lock is poisoned", what_));
        return step(value_);
    }

  private:
    std::string_view what_;
    PoisonLock lock_;
    T value_{};
};

}  // namespace zelk::render
