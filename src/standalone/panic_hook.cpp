/*
 * Formats a panic into one log entry on the thread that panicked. panic_hook gathers the thread's
 * name and number, the panic's place and message and the current call stack, and panic_line only
 * joins them. install_panic_hook must run before a panic can reach this code.
 */
#include "standalone/panic_hook.hpp"

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "standalone/thread_number.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::standalone {
namespace {

std::string process_name() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Keeps at most 64 frames. backtrace_symbols returns a single allocation holding the array and its
// strings, so one free releases them all.
std::string capture_backtrace() {
    void* frames[64];
    int count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols) return "disabled backtrace";
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '\n';
        text += fmt::format("{:4}: {}", i, symbols[i]);
    }
    std::free(symbols);
    return text;
}

}  // namespace

std::string panic_line(std::string_view name, std::uint32_t id, const std::source_location& where,
                       std::optional<std::string_view> message, std::string_view backtrace) {
    std::string place = fmt::format("panicked at {}", location_text(where));
    if (message) place += fmt::format(":\n{}", *message);
    return fmt::format("standalone: panic on thread {} (ThreadId({})): {}\n{}", name, id, place, backtrace);
}

// With the process named "zelk", a worker named "loader" gives "loader", a worker still carrying
// "zelk" gives "unnamed", and the main thread gives "main".
std::string thread_name() {
    char name[64] = {};
    bool main_thread = ::gettid() == ::getpid();
    // A thread that was never named carries the process's name.
    if (pthread_getname_np(pthread_self(), name, sizeof name) == 0 && name[0] != '\0' &&
        (main_thread || process_name() != name)) {
        return main_thread && process_name() == name ? "main" : name;
    }
    return main_thread ? "main" : "unnamed";
}

void panic_hook(const Panic& panic) {
    logfile::write_program_line(
        panic_line(thread_name(), fatal::thread_number(), panic.where(), panic.message(), capture_backtrace()));
}

void install_panic_hook() { set_panic_hook(panic_hook); }

}  // namespace zelk::standalone
