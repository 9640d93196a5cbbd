/*
 * Gathers the functions the platform library calls back into: ending the program, faults, errors
 * and a few display, time and device answers. Errors go through treat_error, which decides by
 * their kind what happens.
 */
#include "fatal/platform_hook_bodies.hpp"

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "input/device_backend.hpp"
#include "standalone/crash.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/input/sdl_pads.hpp"

namespace zelk::fatal {
namespace {

void end_hook(std::string_view text, int code) { standalone::end_with_text(text, code); }

void error_hook(std::string_view what, const Error& error) {
    treat_error(what, error);
    // treat_error returns after reporting a fatal error; the program must not run on from there,
    // so it is ended here.
    if (error.kind == ErrorKind::Fatal) {
        standalone::end_with_text(fmt::format("{}: a fatal error came back from its report", what), 1);
    }
}

DisplayRecord display_refresh_hook(DisplayRecord display) { return display; }
std::uint32_t frame_divisor_hook() { return 1; }
unsigned __int128 milliseconds_hook(std::uint64_t seconds, std::uint32_t nanoseconds) {
    // Widened before multiplying, since large second counts times 1,000 do not fit 64 bits. 2 s
    // and 345,678,901 ns give 2,345; the rest of a millisecond is cut off.
    return static_cast<unsigned __int128>(seconds) * 1000u + nanoseconds / 1000000u;
}
void nothing() {}

// SDL's controller parts have started: the pads are the device slot's from now on.
void controllers_started() {
    // The new backend is handed over to the device slot, which owns it from here.
    input::install_backend(std::make_unique<input::SdlPads>());
}

}  // namespace

PlatformHooks platform_hook_bodies() {
    PlatformHooks hooks;
    hooks.end_hook = end_hook;
    hooks.fault_hook = standalone::on_fault_signal;
    hooks.error_hook = error_hook;
    hooks.display_refresh_hook = display_refresh_hook;
    hooks.frame_divisor_hook = frame_divisor_hook;
    hooks.milliseconds_hook = milliseconds_hook;
    hooks.sound_event_hook = nothing;
    hooks.controllers_started_hook = controllers_started;
    return hooks;
}

}  // namespace zelk::fatal
