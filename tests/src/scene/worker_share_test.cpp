// A view's share of the pool: the thread count its lists may be cut for, and when there is none.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "scene/workers/worker_share.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::scene::workers {
namespace {

// Checks how many threads a view's lists may be cut for, given the pool, the settings and the
// cores, and when there is no share. Two smaller tests cover the text that switches the car part
// off and the count of threads with directed rounding.
TEST(WorkerShare, AsATable) {
    struct Case {
        const char* name;
        ShareInput input;
        std::optional<std::uint32_t> threads;  // none: no share
        bool pool;
    };
    // The inputs are the pool's threads, the threads in use, draw_threads, the beside switch, the
    // cores, the car part and serial drawing. One thread is taken off: draw_threads 2 gives 1, and
    // 8 is first held to the 2 cores and also gives 1.
    const std::vector<Case> cases = {
        {"four cores, a three-thread pool", {3, 1, 0, false, 4}, 3, true},
        {"draw_threads 2, a three-thread pool", {3, 1, 2, false, 4}, 1, true},
        {"draw_threads 0, beside switch off", {3, 1, 0, true, 4}, std::nullopt, false},
        {"draw_threads 1", {3, 1, 1, false, 4}, std::nullopt, false},
        {"a pool smaller than the threads in use", {1, 2, 0, false, 4}, std::nullopt, false},
        {"draw_threads above the cores", {3, 1, 8, false, 2}, 1, true},
        {"car part off", {3, 1, 0, false, 4, false}, std::nullopt, false},
        {"no pool, drawn serially", {std::nullopt, 1, 0, false, 4, true, true}, 3, false},
        {"no pool", {std::nullopt, 1, 0, false, 4, true, false}, std::nullopt, false},
        {"no pool, serial, car part off", {std::nullopt, 1, 0, false, 4, false, true}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const std::optional<WorkerShare> got = worker_share(c.input);
        ASSERT_EQ(got.has_value(), c.threads.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->threads, *c.threads) << c.name;
        EXPECT_EQ(got->pool, c.pool) << c.name;
    }
}

TEST(WorkerShare, CarPartIsOffOnlyForAZero) {
    struct Case {
        const char* value;
        bool on;
    };
    // Only the exact text "0" switches it off. A null pointer stands for an unset variable.
    for (const Case& c : {Case{nullptr, true}, Case{"0", false}, Case{"00", true}, Case{"", true}, Case{"off", true},
                          Case{"1", true}})
        EXPECT_EQ(car_part_on(c.value), c.on) << (c.value ? c.value : "(unset)");
}

// A worker taking the view's control word: the count of directed threads follows the word.
TEST(WorkerShare, AWorkersWordMovesTheDirectedCountByOne) {
    std::vector<std::uint32_t> counts;
    // The control word belongs to a thread, so a thread of its own leaves the test's rounding
    // alone. The vector needs no lock, as it is read only after the join.
    std::thread worker([&] {
        counts.push_back(x87::directed_threads.load());
        x87::load_control_word(0x027F | 0x0400);  // down
        counts.push_back(x87::directed_threads.load());
        x87::load_control_word(0x027F | 0x0C00);  // toward zero: still directed
        counts.push_back(x87::directed_threads.load());
        // Back to nearest before the thread ends, so the shared count returns to where it began.
        x87::load_control_word(0x027F);
        counts.push_back(x87::directed_threads.load());
    });
    worker.join();
    ASSERT_EQ(counts.size(), 4u);
    // Compared with the first reading and not with 0, because the count is shared by the whole
    // process.
    EXPECT_EQ(counts[1], counts[0] + 1);
    EXPECT_EQ(counts[2], counts[1]);
    EXPECT_EQ(counts[3], counts[0]);
}

}  // namespace
}  // namespace zelk::scene::workers
