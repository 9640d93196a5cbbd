// The one process-wide data-parallel pool: every parallel loop of the game (draw bands, scaled
// regions, scene runs) runs its jobs here. A job that panics does not end its worker: the first
// failure is raised again on the caller's thread when the loop's scope ends, after every other
// job has finished or been cancelled.
#pragma once

#include <cstddef>
#include <functional>

namespace zelk::pool {

// Runs job(i) for every i in [0, count), each index by exactly one worker, in any order; returns
// when all are done. The calling thread helps while it waits.
void parallel_for(std::size_t count, const std::function<void(std::size_t)>& job);

// Runs job(i) for every i in [0, count) on the pool while the calling thread runs `own`; returns
// when `own` and every job are done (the caller helps with the jobs once `own` is done). A
// failure of `own` is raised after the jobs have finished; else the first job's failure.
void run_beside(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>& own);

// The pool's number of threads (the caller counts as one of them).
std::size_t worker_count();

// Makes the pool run on `threads` threads from now on (at least 1; 0 takes the machine's cores).
// Loops already running keep their threads.
void set_worker_count(std::size_t threads);

}  // namespace zelk::pool
