/*
 * Runs indexed jobs on one shared TBB arena, made at first use and replaceable while work is
 * running. Each call takes its own shared pointer to the arena, so a change of worker count
 * affects later calls while those under way finish on the old one.
 */
#include "zelk/platform/pool/data_parallel.hpp"

#include <memory>
#include <mutex>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace zelk::pool {
namespace {

struct Pool {
    std::mutex lock;
    std::shared_ptr<tbb::task_arena> arena;
};

Pool& pool() {
    static Pool p;
    return p;
}

std::shared_ptr<tbb::task_arena> arena() {
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    if (!p.arena) p.arena = std::make_shared<tbb::task_arena>();
    return p.arena;
}

}  // namespace

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    // A single job runs directly on the caller, without making or entering the arena.
    if (count == 1) {
        job(0);
        return;
    }
    const std::shared_ptr<tbb::task_arena> held = arena();
    // Exceptions thrown by a job are carried to this thread by the library and raised here.
    held->execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1),
                          [&](const tbb::blocked_range<std::size_t>& range) {
                              for (std::size_t i = range.begin(); i != range.end(); ++i) job(i);
                          });
    });
}

void run_beside(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>& own) {
    const std::shared_ptr<tbb::task_arena> held = arena();
    held->execute([&] {
        tbb::task_group jobs;
        // The index is captured by value because the loop moves on before the task runs; job is
        // captured by reference, so the tasks must end before this call does.
        for (std::size_t i = 0; i < count; ++i) jobs.run([&job, i] { job(i); });
        try {
            own();
        } catch (...) {
            // The group must be waited for before it is destroyed, even when own() throws. A job's
            // exception is dropped here so that the one from own() reaches the caller.
            try {
                jobs.wait();
            } catch (...) {
            }
            throw;
        }
        jobs.wait();
    });
}

std::size_t worker_count() {
    return static_cast<std::size_t>(arena()->max_concurrency());
}

void set_worker_count(std::size_t threads) {
    // A count of 0 leaves the size to TBB.
    auto made = threads == 0 ? std::make_shared<tbb::task_arena>()
                             : std::make_shared<tbb::task_arena>(static_cast<int>(threads));
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    p.arena = std::move(made);
}

}  // namespace zelk::pool
