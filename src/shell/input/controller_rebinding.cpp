/*
 * Keeps one atomic callback, loaded once per run so that clearing it cannot come between test and
 * call.
 */
#include "shell/input/controller_rebinding.hpp"

#include <atomic>

namespace zelk::shell {
namespace {
std::atomic<RebindControllers> rebinding{nullptr};
}  // namespace

void set_controller_rebinding(RebindControllers rebind) {
    rebinding.store(rebind);
}

void rebind_controllers() {
    if (const RebindControllers rebind = rebinding.load()) rebind();
}

}  // namespace zelk::shell
