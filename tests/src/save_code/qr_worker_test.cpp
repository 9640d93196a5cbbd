// The QR reading worker on its own thread: one reply per job in the jobs' order, and its end
// when the page lets go of its channels, also while it is reading. The tests wait on the
// channels and on events of their own, never on time.
#include "save_code/qr_worker.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "zelk/test/qr_pictures.hpp"

namespace zelk::save_code {
namespace {

// A gate the test opens once: the reader waits at it, the test waits until the reader is there.
struct ReadingGate {
    std::mutex lock;
    std::condition_variable changed;
    bool reading = false, open = false;

    void arrive_and_wait() {
        std::unique_lock hold(lock);
        reading = true;
        changed.notify_all();
        changed.wait(hold, [&] { return open; });
    }
    void wait_for_reader() {
        std::unique_lock hold(lock);
        changed.wait(hold, [&] { return reading; });
    }
    void let_go() {
        std::lock_guard hold(lock);
        open = true;
        changed.notify_all();
    }
};

TEST(QrWorker, RealImagesGetOneReplyEachInTheJobsOrder) {
    QrWorkerEnds ends = start_qr_worker();
    const std::vector<std::string> texts = {"ZELK:ONE:", "https://example.com", "ZELP:0102ABCDEF01:TWO:"};
    std::vector<QrReply> replies;
    for (const std::string& text : texts) {
        // The channel holds one job: each send waits for the one before to be taken.
        ASSERT_TRUE(ends.jobs.send(test::qr_job_of(test::qr_picture_of(text))));
    }
    ASSERT_TRUE(ends.jobs.send(QrJob{0, 0, {}}));
    for (std::size_t k = 0; k < texts.size() + 1; ++k) replies.push_back(ends.replies.receive().value());
    EXPECT_EQ(replies, (std::vector<QrReply>{"ZELK:ONE:", std::nullopt, "ZELP:0102ABCDEF01:TWO:", std::nullopt}));
}

TEST(QrWorker, EndsWhenTheJobsSenderIsGone) {
    auto [jobs, job_receiver] = sync::channel<QrJob>(1);
    auto [reply_sender, replies] = sync::channel<QrReply>(SIZE_MAX);
    std::thread worker([r = std::move(job_receiver), s = std::move(reply_sender)]() mutable {
        run_qr_worker(std::move(r), std::move(s), [](std::uint64_t, std::uint64_t, std::span<const std::uint8_t> b) {
            return std::optional<std::string>(b[0] == 1 ? "ZELK:A:" : "ZELK:B:");
        });
    });
    ASSERT_TRUE(jobs.send(QrJob{1, 1, {1}}));
    ASSERT_TRUE(jobs.send(QrJob{1, 1, {2}}));
    { auto gone = std::move(jobs); }
    worker.join();  // the waiting job was read first
    EXPECT_EQ(replies.receive(), QrReply("ZELK:A:"));
    EXPECT_EQ(replies.receive(), QrReply("ZELK:B:"));
    EXPECT_EQ(replies.receive(), std::nullopt);
}

TEST(QrWorker, ThePageClosingMidReadingEndsTheWorkerAfterThatReading) {
    ReadingGate gate;
    std::optional<sync::Sender<QrJob>> jobs;
    std::optional<sync::Receiver<QrReply>> replies;
    auto [job_sender, job_receiver] = sync::channel<QrJob>(1);
    auto [reply_sender, reply_receiver] = sync::channel<QrReply>(SIZE_MAX);
    jobs.emplace(std::move(job_sender));
    replies.emplace(std::move(reply_receiver));
    int readings = 0;
    std::thread worker([&, r = std::move(job_receiver), s = std::move(reply_sender)]() mutable {
        run_qr_worker(std::move(r), std::move(s), [&](std::uint64_t, std::uint64_t, std::span<const std::uint8_t>) {
            ++readings;
            gate.arrive_and_wait();
            return std::optional<std::string>("ZELK:X:");
        });
    });
    ASSERT_TRUE(jobs->send(QrJob{1, 1, {9}}));
    gate.wait_for_reader();
    // The page goes: both of its ends dropped while the job is being read.
    replies.reset();
    jobs.reset();
    gate.let_go();
    worker.join();
    EXPECT_EQ(readings, 1);
}

}  // namespace
}  // namespace zelk::save_code
