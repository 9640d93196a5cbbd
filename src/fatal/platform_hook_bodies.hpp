// The bodies of the platform hooks that the run entry installs for the platform library.
#pragma once

#include "zelk/platform/platform_hooks.hpp"

namespace zelk::fatal {

// end: standalone::end_with_text; fault: the crash report; error: treat_error, and a breakpoint
// that comes back ends with "{what}: a fatal error came back from its report" and code 1;
// display: unchanged; divisor: 1; milliseconds: s * 1000 + ns / 1,000,000; sound and
// controllers: nothing.
PlatformHooks platform_hook_bodies();

}  // namespace zelk::fatal
