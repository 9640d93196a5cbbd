/*
 * Runs batches of drawing jobs on worker threads, with the calling thread helping. A scope queues
 * its jobs, runs its own part, takes back those of its jobs still waiting, and returns once all
 * have ended. One lock guards the queue that all scopes share, and a second, local to each scope,
 * guards its count and first failure.
 */
#include "hud/views/draw_pool.hpp"

#include <pthread.h>

#include <algorithm>
#include <string>

#include "hud/views/switches.hpp"

namespace zelk::race {

DrawPool::DrawPool(std::size_t threads) {
    for (std::size_t n = 0; n < threads; ++n) workers_.emplace_back([this, n] { work(n + 1); });
}

DrawPool::~DrawPool() {
    {
        std::lock_guard hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void DrawPool::work(std::size_t number) {
    const std::string name = "draw " + std::to_string(number);
    pthread_setname_np(pthread_self(), name.c_str());
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock hold(lock_);
            wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue here means the pool is stopping. Jobs still queued at that point are
            // run first.
            if (queue_.empty()) return;
            job = std::move(queue_.front().job);
            queue_.pop_front();
        }
        job();
    }
}

void DrawPool::scope(std::vector<std::function<void()>> jobs, const std::function<void()>& here) {
    std::size_t left = jobs.size();
    std::exception_ptr first;
    std::mutex scope_lock;
    std::condition_variable scope_done;
    {
        std::lock_guard hold(lock_);
        for (std::function<void()>& job : jobs) {
            // The job refers to this call's locals, so scope must not return or throw before the
            // count reaches 0. The local lock's address marks which scope a job belongs to.
            queue_.push_back({&scope_lock, [&, body = std::move(job)] {
                std::exception_ptr failed;
                try {
                    body();
                } catch (...) {
                    failed = std::current_exception();
                }
                std::lock_guard end(scope_lock);
                if (failed && !first) first = failed;
                // Notified with the lock held, so the waiting scope cannot return and destroy the
                // condition variable during the call.
                if (--left == 0) scope_done.notify_all();
            }});
        }
    }
    wake_.notify_all();
    std::exception_ptr own;
    try {
        if (here) here();
    } catch (...) {
        // Kept until the jobs have ended, then thrown ahead of any job's failure.
        own = std::current_exception();
    }
    for (;;) {
        std::function<void()> mine;
        {
            std::lock_guard hold(lock_);
            const auto at = std::find_if(queue_.begin(), queue_.end(), [&](const Queued& q) { return q.scope == &scope_lock; });
            if (at == queue_.end()) break;
            mine = std::move(at->job);
            queue_.erase(at);
        }
        mine();
    }
    {
        std::unique_lock hold(scope_lock);
        scope_done.wait(hold, [&] { return left == 0; });
    }
    if (own) std::rethrow_exception(own);
    if (first) std::rethrow_exception(first);
}

DrawPool* draw_pool() {
    static DrawPool* pool = [] () -> DrawPool* {
        const std::uint32_t count = draw_thread_count();
        if (count < 2) return nullptr;
        try {
            // One worker fewer than the count, as the calling thread draws too.
            return new DrawPool(count - 1);
        } catch (...) {
            return nullptr;
        }
    }();
    return pool;
}

}  // namespace zelk::race
