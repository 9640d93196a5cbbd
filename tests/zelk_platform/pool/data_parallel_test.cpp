// The data-parallel pool: every index run by exactly one thread at every size of pool, a job's
// failure raised on the caller once no job of the loop runs any more, loops begun inside jobs,
// and the caller's own work beside the jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::pool {
namespace {

// Each test sets the pool's size it needs; the next one starts from the machine's.
struct DataParallel : ::testing::Test {
    ~DataParallel() override { set_worker_count(0); }
};

TEST_F(DataParallel, EveryIndexRunsExactlyOnceAtEachPoolSize) {
    struct Case {
        std::size_t threads, count;
    };
    for (const Case c : {Case{1, 2}, Case{2, 2}, Case{2, 1000}, Case{4, 3}, Case{4, 1000}, Case{8, 7}, Case{8, 5000}}) {
        set_worker_count(c.threads);
        EXPECT_EQ(worker_count(), c.threads);
        // Many loops one after another: a worker that took the last one's indices late must
        // never run an index of the next.
        for (int round = 0; round < 50; ++round) {
            std::vector<std::atomic<int>> runs(c.count);
            parallel_for(c.count, [&](std::size_t i) { runs[i].fetch_add(1); });
            for (std::size_t i = 0; i < c.count; ++i)
                ASSERT_EQ(runs[i].load(), 1) << c.threads << " threads, " << c.count << " jobs, index " << i;
        }
    }
}

TEST_F(DataParallel, AFailureIsRaisedOnceNoJobOfTheLoopRuns) {
    for (const std::size_t threads : {1u, 2u, 4u}) {
        set_worker_count(threads);
        std::atomic<int> running{0}, ran{0};
        std::atomic<bool> still_running_at_return{false};
        try {
            parallel_for(200, [&](std::size_t i) {
                running.fetch_add(1);
                if (i == 3) {
                    running.fetch_sub(1);
                    throw std::runtime_error("job 3");
                }
                ran.fetch_add(1);
                running.fetch_sub(1);
            });
            ADD_FAILURE() << "no failure raised with " << threads << " threads";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "job 3");
            still_running_at_return = running.load() != 0;
        }
        EXPECT_FALSE(still_running_at_return) << threads << " threads";
        // The jobs not begun when it failed never start: on the caller alone, those past it.
        const int settled = ran.load();
        if (threads == 1) {
            EXPECT_EQ(settled, 3);
        }
        // The pool still runs the next loop whole.
        std::atomic<int> next{0};
        parallel_for(64, [&](std::size_t) { next.fetch_add(1); });
        EXPECT_EQ(next.load(), 64);
        EXPECT_EQ(ran.load(), settled);
    }
}

TEST_F(DataParallel, LoopsBegunInsideJobsEndOnAPoolOfAnySize) {
    for (const std::size_t threads : {1u, 2u, 3u}) {
        set_worker_count(threads);
        std::vector<std::atomic<int>> cells(8 * 16);
        parallel_for(8, [&](std::size_t outer) {
            parallel_for(16, [&](std::size_t inner) { cells[outer * 16 + inner].fetch_add(1); });
        });
        for (std::size_t k = 0; k < cells.size(); ++k) ASSERT_EQ(cells[k].load(), 1) << threads << " threads, cell " << k;
    }
}

TEST_F(DataParallel, TheCallersOwnWorkRunsHereBesideTheJobs) {
    set_worker_count(4);
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id own_thread;
    std::vector<std::atomic<int>> runs(20);
    run_beside(20, [&](std::size_t i) { runs[i].fetch_add(1); }, [&] { own_thread = std::this_thread::get_id(); });
    EXPECT_EQ(own_thread, caller);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << i;

    // Its failure is raised after every job has ended, ahead of a job's own.
    std::atomic<int> ended{0};
    try {
        run_beside(
            10,
            [&](std::size_t i) {
                ended.fetch_add(1);
                if (i == 0) throw std::runtime_error("a job");
            },
            [] { throw std::logic_error("own"); });
        ADD_FAILURE() << "no failure raised";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "own");
    }
    EXPECT_GE(ended.load(), 1);

    // With no jobs, only its own work runs.
    bool own_ran = false;
    run_beside(0, [](std::size_t) { ADD_FAILURE() << "a job ran"; }, [&] { own_ran = true; });
    EXPECT_TRUE(own_ran);
}

}  // namespace
}  // namespace zelk::pool
