// The worker threads and the shutdown worker's one deadline, with bodies of the test's own.
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "zelk/platform/sync/workers.hpp"

namespace zelk {
namespace {

using namespace std::chrono_literals;
using sync::WorkerKind;

std::mutex log_lock;
std::string game_log;
std::atomic<bool> quit{false};
// How long each kind's body keeps going after the quit, in ms; -1 never ends.
std::array<std::atomic<int>, 3> linger{};
std::array<std::atomic<std::uint32_t>, 4> numbers{};
constexpr std::uint32_t not_started = 0xFFFFFFFFu;

void log_line(std::string_view text, bool end_line, std::uint8_t) {
    std::lock_guard hold(log_lock);
    game_log += text;
    game_log += end_line ? "\n" : " ";
}

Status body(WorkerKind kind, const sync::WorkerStartRecord*) {
    while (!quit.load()) std::this_thread::sleep_for(1ms);
    const int ms = linger[static_cast<int>(kind)].load();
    if (ms < 0) {
        while (true) std::this_thread::sleep_for(1s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (ms == 1) sync::end_this_thread();
    return ok();
}

void started(std::uint32_t number, int kind) {
    numbers[kind].store(number);
}

class Workers : public ::testing::Test {
  protected:
    void SetUp() override {
        sync::set_worker_hooks({body, log_line, nullptr, nullptr, started, nullptr});
        quit = false;
        game_log.clear();
        for (auto& ms : linger) ms = 0;
        for (auto& number : numbers) number = not_started;
    }
    std::string shut_down(std::chrono::milliseconds* took = nullptr) {
        const auto start = std::chrono::steady_clock::now();
        quit = true;
        EXPECT_TRUE(sync::start_worker(WorkerKind::Shutdown, nullptr).ok());
        EXPECT_TRUE(sync::wait_for_shutdown_worker(6000));
        if (took)
            *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          start);
        std::lock_guard hold(log_lock);
        return game_log;
    }
};

TEST_F(Workers, StartWithTheirNumbersAndEndBeforeTheShutdownsEnd) {
    linger[0] = 1;  // input ends itself through end_this_thread
    for (auto kind : {WorkerKind::Input, WorkerKind::Audio, WorkerKind::NetReceive}) {
        ASSERT_TRUE(sync::start_worker(kind, nullptr).ok());
    }
    // Each worker reports its number as it starts; wait for the three reports, not for a time.
    for (int kind = 0; kind < 3; ++kind) {
        while (numbers[kind].load() == not_started) std::this_thread::yield();
    }
    EXPECT_EQ(numbers[0].load(), sync::worker_thread_number(WorkerKind::Input));
    EXPECT_EQ(sync::worker_kind_of(sync::worker_thread_number(WorkerKind::NetReceive)), 2);
    EXPECT_EQ(sync::worker_name(WorkerKind::NetReceive), "net receive");
    EXPECT_EQ(shut_down(), "SHUTDOWN:START\nSHUTDOWN:workers ended\nSHUTDOWN:DONE\n");
    // A second shut-down finds nothing to wait for.
    EXPECT_EQ(shut_down(),
              "SHUTDOWN:START\nSHUTDOWN:workers ended\nSHUTDOWN:DONE\n"
              "SHUTDOWN:START\nSHUTDOWN:workers ended\nSHUTDOWN:DONE\n");
}

TEST_F(Workers, OneDeadlineOfThreeSecondsForAll) {
    // Audio ends just before the deadline, input never: the wait times out whatever the load.
    linger[1] = 2900;
    linger[0] = -1;
    ASSERT_TRUE(sync::start_worker(WorkerKind::Input, nullptr).ok());
    ASSERT_TRUE(sync::start_worker(WorkerKind::Audio, nullptr).ok());
    std::chrono::milliseconds took{};
    EXPECT_EQ(shut_down(&took), "SHUTDOWN:START\nSHUTDOWN:workers timed out\nSHUTDOWN:DONE\n");
    // One deadline: the wait ends at three seconds, where a deadline of its own for each worker
    // would wait at least 5.9 s (the audio's 2.9 s and then three more for the input); a loaded
    // machine may run late, so the bound between them is loose.
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 5800ms);
}

TEST(SyncSignal, ASetFlagIsNoTimeOutEvenPastTheDeadline) {
    using sync::SignalWait;
    sync::Signal signal;
    EXPECT_EQ(signal.wait_until(0, 0), SignalWait::TimedOut);
    signal.set();
    EXPECT_EQ(signal.wait_until(0, 0), SignalWait::Signalled);
    EXPECT_EQ(signal.wait_until(0, 0), SignalWait::Signalled);  // not auto-reset: it stays set
    sync::Signal once(true);
    once.set();
    EXPECT_EQ(once.wait_until(0, 0), SignalWait::Signalled);
    EXPECT_EQ(once.wait_until(0, 0), SignalWait::TimedOut);
}

TEST(SyncSignal, ASetFromAnotherThreadWakesAWaiterLongBeforeItsDeadline) {
    auto signal = std::make_shared<sync::Signal>(true);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::thread setter([signal] { signal->set(); });
    // A deadline no run reaches: only the set can end the wait.
    EXPECT_EQ(signal->wait_until(now.tv_sec + 3600, 0), sync::SignalWait::Signalled);
    setter.join();
}

TEST(EndThisThread, OffAWorkerEndsTheProcess) {
    EXPECT_EXIT(sync::end_this_thread(), ::testing::ExitedWithCode(1),
                "a thread not started here was to end itself");
}

}  // namespace
}  // namespace zelk
