/*
 * Keeps one process-wide copy of the hooks to the worker threads, and for each thread the worker
 * kind it claimed.
 */
#include "fatal/worker_link.hpp"

#include <atomic>

namespace zelk::fatal {
namespace {
WorkerLink kept;
std::atomic<bool> known{false};
thread_local int own_kind = -1;
}  // namespace

void set_worker_link(const WorkerLink& link) {
    kept = link;
    // Pairs with the acquire load in worker_link: a thread that sees the flag set also sees the
    // hooks copied before it.
    known.store(true, std::memory_order_release);
}

void clear_worker_link() { known.store(false); }

const WorkerLink* worker_link() { return known.load(std::memory_order_acquire) ? &kept : nullptr; }

std::string_view worker_name(int kind) {
    switch (kind) {
        case 0: return "input";
        case 1: return "audio";
        case 2: return "net receive";
        case 3: return "shutdown";
    }
    return "unknown";
}

void set_thread_worker_kind(int kind) { own_kind = kind; }
int thread_worker_kind() { return own_kind; }

}  // namespace zelk::fatal
