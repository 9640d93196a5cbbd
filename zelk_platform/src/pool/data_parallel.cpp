#include "zelk/platform/pool/data_parallel.hpp"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zelk::pool {
namespace {

// One loop's jobs: an index is taken by whoever raises `next` past it, the caller or a worker.
// `taking` counts the threads inside the loop, raised before an index is taken, so that the
// caller, once no index is left, waits for exactly the jobs still running. A failure takes the
// indices not yet begun away, so that they never start.
struct Loop {
    std::size_t count = 0;
    const std::function<void(std::size_t)>* job = nullptr;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> taking{0};
    std::mutex lock;
    std::condition_variable finished;
    std::exception_ptr failure;  // the first, under `lock`

    bool exhausted() const { return next.load() >= count; }
};

void run_indices(Loop& loop) {
    for (;;) {
        loop.taking.fetch_add(1);
        const std::size_t i = loop.next.fetch_add(1);
        if (i < loop.count) {
            try {
                (*loop.job)(i);
            } catch (...) {
                std::lock_guard hold(loop.lock);
                if (!loop.failure) loop.failure = std::current_exception();
                loop.next.store(loop.count);
            }
        }
        // Past this the loop's job (the caller's) is not touched again.
        if (loop.taking.fetch_sub(1) == 1) {
            std::lock_guard hold(loop.lock);
            loop.finished.notify_all();
        }
        if (i >= loop.count) return;
    }
}

// What the workers share with the pool's handle: the open loops and the wake-up. A waiting
// worker blocks on `wake` until a loop is opened or the pool stops; it never spins.
struct Crew {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Loop>> open;
    bool stopping = false;
};

void work(const std::shared_ptr<Crew>& crew) {
    for (;;) {
        std::shared_ptr<Loop> loop;
        {
            std::unique_lock hold(crew->lock);
            for (;;) {
                while (!crew->open.empty() && crew->open.front()->exhausted()) crew->open.pop_front();
                if (crew->stopping) return;
                if (!crew->open.empty()) break;
                crew->wake.wait(hold);
            }
            loop = crew->open.front();
        }
        run_indices(*loop);
    }
}

class Pool {
public:
    explicit Pool(std::size_t threads) : crew_(std::make_shared<Crew>()) {
        for (std::size_t k = 1; k < threads; ++k) {
            try {
                workers_.emplace_back([crew = crew_] { work(crew); });
            } catch (const std::system_error&) {
                break;  // no more threads: the pool runs on those it has
            }
        }
    }
    ~Pool() {
        {
            std::lock_guard hold(crew_->lock);
            crew_->stopping = true;
        }
        crew_->wake.notify_all();
        // A worker that let go of the last handle itself (a loop begun before the count changed)
        // ends on its own; each holds the crew it reads.
        for (std::thread& worker : workers_) {
            if (worker.get_id() == std::this_thread::get_id())
                worker.detach();
            else
                worker.join();
        }
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::size_t threads() const { return workers_.size() + 1; }

    // Opens the loop to the workers, wakes as many as it has jobs for beside the caller, and runs
    // `own` then the loop's indices here; returns once every job taken has ended.
    void run(Loop& loop, const std::shared_ptr<Loop>& shared, const std::function<void()>& own) {
        {
            std::lock_guard hold(crew_->lock);
            crew_->open.push_back(shared);
        }
        const std::size_t woken = std::min(workers_.size(), own ? loop.count : loop.count - 1);
        if (woken == workers_.size())
            crew_->wake.notify_all();
        else
            for (std::size_t k = 0; k < woken; ++k) crew_->wake.notify_one();
        std::exception_ptr own_failure;
        if (own) {
            try {
                own();
            } catch (...) {
                own_failure = std::current_exception();
            }
        }
        run_indices(loop);
        {
            std::lock_guard hold(crew_->lock);
            std::erase(crew_->open, shared);
        }
        std::exception_ptr failure;
        {
            std::unique_lock hold(loop.lock);
            loop.finished.wait(hold, [&] { return loop.taking.load() == 0; });
            failure = std::move(loop.failure);
        }
        if (own_failure) std::rethrow_exception(own_failure);
        if (failure) std::rethrow_exception(failure);
    }

private:
    std::shared_ptr<Crew> crew_;
    std::vector<std::thread> workers_;
};

// The cores this process may run on (its affinity), at least one.
std::size_t machine_threads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    return std::max(1u, std::thread::hardware_concurrency());
}

struct Holder {
    std::mutex lock;
    std::shared_ptr<Pool> pool;
};

// Never destroyed: a program that ends while a loop runs does not wait at its exit for the
// workers to finish.
Holder& holder() {
    static Holder* h = new Holder;
    return *h;
}

std::shared_ptr<Pool> current() {
    Holder& h = holder();
    std::lock_guard guard(h.lock);
    if (!h.pool) h.pool = std::make_shared<Pool>(machine_threads());
    return h.pool;
}

void run_loop(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>& own) {
    const std::shared_ptr<Pool> held = current();
    auto loop = std::make_shared<Loop>();
    loop->count = count;
    loop->job = &job;
    held->run(*loop, loop, own);
}

}  // namespace

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    if (count == 1) {
        job(0);
        return;
    }
    run_loop(count, job, {});
}

void run_beside(std::size_t count, const std::function<void(std::size_t)>& job, const std::function<void()>& own) {
    if (count == 0) {
        if (own) own();
        return;
    }
    run_loop(count, job, own);
}

std::size_t worker_count() {
    return current()->threads();
}

void set_worker_count(std::size_t threads) {
    auto made = std::make_shared<Pool>(threads == 0 ? machine_threads() : threads);
    std::shared_ptr<Pool> old;
    {
        Holder& h = holder();
        std::lock_guard guard(h.lock);
        old = std::exchange(h.pool, std::move(made));
    }
    // `old` ends here, outside the lock: its workers are joined once no loop holds it.
}

}  // namespace zelk::pool
