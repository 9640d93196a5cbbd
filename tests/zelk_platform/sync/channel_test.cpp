// The bounded channel's sends that never wait and its receives until a deadline.
#include <gtest/gtest.h>

#include <chrono>

#include "zelk/platform/sync/channel.hpp"

namespace zelk::sync {
namespace {

using namespace std::chrono_literals;

TEST(ChannelWithoutWaiting, AFullQueueRefusesAndAChannelWithoutItsReceiverIsDisconnected) {
    auto [sender, receiver] = channel<int>(2);
    EXPECT_EQ(sender.try_send(1), TrySend::Sent);
    EXPECT_EQ(sender.try_send(2), TrySend::Sent);
    // The refused 3 is not kept: once 1 is taken there is room for 4, and the receiver then gets 2
    // and 4.
    EXPECT_EQ(sender.try_send(3), TrySend::Full);
    EXPECT_EQ(receiver.receive(), 1);
    EXPECT_EQ(sender.try_send(4), TrySend::Sent);
    EXPECT_EQ(receiver.receive(), 2);
    EXPECT_EQ(receiver.receive(), 4);

    auto [lonely, gone] = channel<int>(2);
    { auto dropped = std::move(gone); }
    // The queue has room, but the receiver was moved into the inner scope and ended there.
    EXPECT_EQ(lonely.try_send(1), TrySend::Disconnected);

    auto [meeting, waiting] = channel<int>(0);
    // Capacity 0 holds nothing, and the receiver is alive but not receiving, so this is Full and
    // not Disconnected.
    EXPECT_EQ(meeting.try_send(1), TrySend::Full);
}

TEST(ChannelWithoutWaiting, AReceiveUntilADeadlineTellsAValueATimeOutAndTheSendersEnd) {
    auto [sender, receiver] = channel<int>(1);
    // With the deadline already past no call waits, yet a queued value or the sender's end is
    // still reported ahead of the time-out.
    const auto past = std::chrono::steady_clock::now() - 1s;
    EXPECT_EQ(receiver.receive_until(past).how, Waited::TimedOut);
    ASSERT_EQ(sender.try_send(7), TrySend::Sent);
    const auto taken = receiver.receive_until(past);
    EXPECT_EQ(taken.how, Waited::Value);
    EXPECT_EQ(taken.value, 7);
    { auto ended = std::move(sender); }
    EXPECT_EQ(receiver.receive_until(past).how, Waited::Disconnected);
}

}  // namespace
}  // namespace zelk::sync
