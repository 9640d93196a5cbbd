// The race scene's draw pool: T - 1 threads named "draw 1" ... (T the draw thread count), built
// once on first use when T is 2 or more; none when T is below 2 or building it fails, and every
// drawing then runs on the calling thread. A scope runs its jobs on the pool while the calling
// thread does its own share, and ends only when every job has ended: once its share is done, the
// calling thread runs those of its jobs no pool thread has started (a scope opened inside a job
// never waits for threads its own caller keeps busy). The first job that threw is thrown again
// on the calling thread after that.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zelk::race {

class DrawPool {
  public:
    explicit DrawPool(std::size_t threads);
    ~DrawPool();
    DrawPool(const DrawPool&) = delete;
    DrawPool& operator=(const DrawPool&) = delete;

    std::size_t threads() const { return workers_.size(); }
    // Runs every job on the pool and `here` on the calling thread, then waits for the jobs.
    void scope(std::vector<std::function<void()>> jobs, const std::function<void()>& here);

  private:
    void work(std::size_t number);

    std::mutex lock_;
    std::condition_variable wake_, done_;
    // Each job with the scope it belongs to.
    struct Queued {
        const void* scope;
        std::function<void()> job;
    };
    std::deque<Queued> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The process's draw pool, or none when T is below 2.
DrawPool* draw_pool();

}  // namespace zelk::race
