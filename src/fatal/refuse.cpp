/*
 * Decides what an error leads to: a fatal one is logged and reported, bad input ends the program,
 * and a recoverable one goes to a hook or the log. The process-level refusal takes the platform's
 * error hook when there is one, so it arrives at the same decision through the installed hook
 * bodies.
 */
#include "fatal/refuse.hpp"

#include <fmt/format.h>

#include <atomic>

#include "fatal/report.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/platform_hooks.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::fatal {
namespace {
// Atomic, so it can be set while another thread treats an error; null means that recoverable
// errors are only logged.
std::atomic<void (*)(std::string_view, const Error&)> recover_hook{nullptr};
}

void refuse(std::string_view what, std::string_view why) {
    standalone::end_with_text(fmt::format("{} refused: {}", what, why), 1);
}

void set_recover_hook(void (*hook)(std::string_view, const Error&)) { recover_hook.store(hook); }

void treat_error(std::string_view what, const Error& error) {
    switch (error.kind) {
        case ErrorKind::Fatal:
            // Logged before the report, so the line is there even if the report does not return.
            logfile::write_program_line(
                fmt::format("{}: raises fatal error {} {}", what, code_text(error.code), error.text));
            report(error);
            return;
        case ErrorKind::BadInput: refuse(what, error.text);
        case ErrorKind::Recoverable:
            // Loaded once, so the pointer tested is the one called even if the hook is changed in
            // between.
            if (auto hook = recover_hook.load()) {
                hook(what, error);
            } else {
                logfile::write_program_line(fmt::format("recover: {}: {}", what, error.text));
            }
            return;
    }
}

}  // namespace zelk::fatal

namespace zelk::process {

void refuse(std::string_view what, std::string_view why) {
    Error error = Error::bad_input(std::string(why));
    // Without an installed error hook there is nothing to pass the refusal to, and it ends in the
    // panic below.
    if (platform_hooks::installed() && platform_hooks::get().error_hook) {
        platform_hooks::get().error_hook(what, error);
        // The error hook ends the program on a BadInput; this is only reached if it did not.
        fatal::refuse(what, why);
    }
    panic(fmt::format("{}: refused: BadInput({})", what, debug_form(error)));
}

}  // namespace zelk::process
