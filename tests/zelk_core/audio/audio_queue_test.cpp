// The audio command queue driven as the audio thread drives it, turn by turn, from the test.
#include "zelk/core/audio/audio_shared.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "zelk/test/audio_queue.hpp"

namespace zelk::audio {
namespace {

std::vector<std::int16_t> samples_of(const std::vector<AudioCommand>& commands) {
    std::vector<std::int16_t> samples;
    for (const AudioCommand& command : commands) samples.push_back(command.load<std::int16_t>(play_fields::sample));
    return samples;
}

// The commands one turn carries out.
std::vector<AudioCommand> one_turn(AudioShared& shared) {
    std::vector<AudioCommand> carried;
    Status taken = take_commands(shared.queue, [&](const AudioCommand& command) {
        carried.push_back(command);
        return ok();
    });
    EXPECT_TRUE(taken.ok());
    return carried;
}

TEST(AudioQueue, The1025thCommandIsDroppedAndTheFirst1024ComeInOrder) {
    AudioShared shared;
    for (int k = 0; k < 1025; ++k) send_audio_command(shared, play_sample(static_cast<std::int16_t>(k)));
    const std::vector<std::int16_t> samples = samples_of(one_turn(shared));
    ASSERT_EQ(samples.size(), 1024u);
    for (int k = 0; k < 1024; ++k) ASSERT_EQ(samples[k], k);
    // The ring keeps its storage and takes commands again once emptied.
    send_audio_command(shared, play_sample(7));
    EXPECT_EQ(samples_of(one_turn(shared)), std::vector<std::int16_t>{7});
}

TEST(AudioQueue, CommandsBehindASyncMarkWaitForTheNextTurn) {
    AudioShared shared;
    for (std::int16_t k : {1, 2}) send_audio_command(shared, play_sample(k));
    send_audio_command(shared, sync_mark());
    for (std::int16_t k : {3, 4}) send_audio_command(shared, play_sample(k));
    send_audio_command(shared, sync_mark());
    send_audio_command(shared, play_sample(5));
    const auto first = one_turn(shared);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[2].u32(0), static_cast<std::uint32_t>(CommandKind::Sync));
    EXPECT_EQ(samples_of(one_turn(shared)), (std::vector<std::int16_t>{3, 4, 0}));
    EXPECT_EQ(samples_of(one_turn(shared)), std::vector<std::int16_t>{5});
}

TEST(AudioQueue, AHandlersErrorEndsTheTurnWithItsCommandTaken) {
    AudioShared shared;
    for (std::int16_t k : {1, 2}) send_audio_command(shared, play_sample(k));
    Status taken = take_commands(shared.queue, [](const AudioCommand&) -> Status { return Error::bad_input("no"); });
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.error().text, "no");
    EXPECT_EQ(samples_of(test::taken_commands(shared)), std::vector<std::int16_t>{2});
}

TEST(AudioQueue, WithAudioOffASendEmptiesTheRingAndAWaitIsTrueAtOnce) {
    AudioShared shared;
    for (std::int16_t k : {1, 2, 3}) send_audio_command(shared, play_sample(k));
    shared.queue.busy = true;  // even a thread inside its turn does not hold the wait
    shared.device.audio_off = 1;
    EXPECT_TRUE(wait_audio_drained(shared, 0xFFFFFFFFu));
    EXPECT_TRUE(test::taken_commands(shared).empty());
    send_audio_command(shared, play_sample(4));
    EXPECT_TRUE(test::taken_commands(shared).empty());
}

TEST(AudioQueue, DrainedMeansAfterTheWholeTurn) {
    AudioShared shared;
    {
        std::lock_guard hold(shared.queue.lock);
        shared.queue.busy = true;  // the thread is inside a turn, its commands all taken
    }
    EXPECT_FALSE(wait_audio_drained(shared, 1'000'000));
    EXPECT_EQ(shared.queue.waiters.load(), 0u);
    // The thread starts its next wait: the waiter sees the queue drained.
    std::thread audio_thread([&] { wait_between_turns(shared.queue, std::chrono::hours(1)); });
    while (!wait_audio_drained(shared, 10'000'000)) {
    }
    // A command with a waiter wakes the sleeping thread, which goes into its turn. The waiter is
    // held registered here for as long as the thread needs to wake, so the wake-up does not hang
    // on a waiter that came and went while the thread was still taking the lock.
    {
        std::lock_guard hold(shared.queue.lock);
        shared.queue.waiters.fetch_add(1);
    }
    send_audio_command(shared, play_sample(1));
    shared.queue.work.notify_all();
    audio_thread.join();
    {
        std::lock_guard hold(shared.queue.lock);
        shared.queue.waiters.fetch_sub(1);
        EXPECT_TRUE(shared.queue.busy);
    }
    // Inside its turn, with the command not yet taken, the queue is not drained.
    EXPECT_FALSE(wait_audio_drained(shared, 1'000'000));
    EXPECT_EQ(shared.queue.waiters.load(), 0u);
}

TEST(AudioQueue, AnIdleThreadWithAnEmptyRingIsDrained) {
    AudioShared shared;
    EXPECT_TRUE(wait_audio_drained(shared, 0));
    // Queued commands that nobody takes hold the wait to its limit.
    send_audio_command(shared, play_sample(1));
    EXPECT_FALSE(wait_audio_drained(shared, 1'000'000));
}

}  // namespace
}  // namespace zelk::audio
