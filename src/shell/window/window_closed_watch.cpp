/*
 * Ends the program from a detached thread once a wait that began at the window's closing has run
 * out. The settings are atomics because the starting thread and the watch thread both use them.
 */
#include "shell/window/window_closed_watch.hpp"

#include <pthread.h>

#include <atomic>
#include <thread>

#include "shell/window/game_proper.hpp"
#include "standalone/end.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::files {

namespace {
std::atomic<bool> watch_started{false};
std::atomic<long long> wait_ms{5000};
std::atomic<bool> installer_pages{false};

[[noreturn]] void end_by_text(std::string_view text, int code) {
    standalone::end_with_text(text, code);
}
std::atomic<void (*)(std::string_view, int)> watch_end{end_by_text};

void* watch_body(void*) {
    pthread_setname_np(pthread_self(), "window closed");
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms.load()));
    // The end function is loaded after the sleep, so one set during the wait still takes effect.
    watch_end.load()(watch_end_text, 0);
    return nullptr;
}
}  // namespace

void start_window_closed_watch() {
    // Returning before the exchange leaves the watch unused, so a later call can still start it
    // once the installer's pages run.
    if (startup::game_proper_started() && !installer_pages.load()) return;
    // The exchange tests and sets in one step, so two callers cannot both start a thread. A failed
    // pthread_create leaves it set, and no later call tries again.
    if (watch_started.exchange(true)) return;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, watch_body, nullptr) != 0) {
        logfile::write_program_line("platform: the window-closed watch did not start");
        return;
    }
    pthread_detach(thread);
}

void note_installer_pages_run() {
    installer_pages.store(true);
}

namespace detail {
void set_watch_wait(std::chrono::milliseconds wait) {
    wait_ms.store(wait.count());
}
void set_watch_end(void (*end)(std::string_view text, int code)) {
    watch_end.store(end ? end : end_by_text);
}
}  // namespace detail

}  // namespace zelk::files
