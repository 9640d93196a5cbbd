/*
 * Keeps one process-wide set of host callbacks and passes log lines, sound samples and refusals to
 * whichever of them are present.
 */
#include "zelk/base/memory/host_hooks.hpp"

#include <fmt/format.h>

#include "zelk/base/error.hpp"

namespace zelk::host_hooks {

void HookCell::install(HostHooks hooks) {
    // Only the first call installs; later hooks are ignored. done_ is stored last with release, so
    // a reader that sees it with acquire also sees hooks_ complete.
    std::call_once(once_, [&] {
        hooks_ = hooks;
        done_.store(true, std::memory_order_release);
    });
}

void HookCell::report(std::string_view line) const {
    if (installed() && hooks_.report) hooks_.report(line);
}

void HookCell::sound(const std::int16_t* samples, std::size_t count) const {
    if (installed() && hooks_.sound) hooks_.sound(samples, count);
}

// The hook is told first, and panic is called even when the hook returns or none is installed.
void HookCell::report_refused(std::string_view what, std::string_view why) const {
    if (installed() && hooks_.refused) hooks_.refused(what, why);
    panic(fmt::format("{}: refused: BadInput({})", what, quoted(why)), std::source_location::current());
}

HookCell& process_cell() {
    static HookCell cell;
    return cell;
}

}  // namespace zelk::host_hooks

namespace zelk {
std::string hex(unsigned long long value) { return fmt::format("{:#x}", value); }
}  // namespace zelk
