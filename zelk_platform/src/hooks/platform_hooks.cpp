/*
 * Keeps the first set of hooks given; later installs return false and change nothing.
 */
#include "zelk/platform/platform_hooks.hpp"

#include <atomic>
#include <mutex>

namespace zelk::platform_hooks {
namespace {
std::once_flag once;
std::atomic<bool> done{false};
PlatformHooks kept;
}  // namespace

bool install(const PlatformHooks& hooks) {
    bool taken = false;
    std::call_once(once, [&] {
        kept = hooks;
        // Stored after kept, so a thread that sees installed() true also sees the complete hooks.
        done.store(true, std::memory_order_release);
        taken = true;
    });
    return taken;
}

bool installed() { return done.load(std::memory_order_acquire); }

const PlatformHooks& get() { return kept; }

}  // namespace zelk::platform_hooks
