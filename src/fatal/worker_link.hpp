// How the fatal path reaches the worker threads: the quit flag, the shutdown worker and the
// workers' routines. The worker threads' code installs it once the workers' start record exists;
// until then no start record is known.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::fatal {

struct WorkerLink {
    // Sets the quit flag; gives whether it was clear before.
    bool (*raise_quit)() = nullptr;
    void (*lower_quit)() = nullptr;
    // Starts the shutdown worker (kind 3) with the start record; gives whether it started.
    bool (*start_shutdown_worker)() = nullptr;
    // The kind (0 input, 1 audio, 2 net receive, 3 shutdown) of the worker with the thread number,
    // or -1 when no worker has it.
    int (*worker_kind_of)(std::uint32_t thread_number) = nullptr;
    // Runs the routine of a worker kind on this thread, so it answers the shutdown worker.
    void (*run_routine)(int kind) = nullptr;
    // Ends this thread; does not return.
    void (*end_thread)() = nullptr;
};

// Installs the link: from now on the workers' start record is known.
void set_worker_link(const WorkerLink& link);
// Forgets the link (a test's reset).
void clear_worker_link();
const WorkerLink* worker_link();

// The worker's name of a kind: "input", "audio", "net receive", "shutdown".
std::string_view worker_name(int kind);

// A thread that is no worker but was started before the start record: the kind a worker thread
// claims for itself while it starts (so a fatal error before the start names it). -1 for none.
void set_thread_worker_kind(int kind);
int thread_worker_kind();

}  // namespace zelk::fatal
