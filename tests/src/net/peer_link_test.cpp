// A link's outgoing queue and its writer: frames go out in order, a control frame ends the link,
// and a machine that stops reading is cut once its queue is full.
#include <gtest/gtest.h>

#include <algorithm>

#include "session_rig.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::net::dp_session {
namespace {

using namespace rig;

Bytes framed(const Bytes& payload) {
    Bytes out;
    wire::put_u32(out, static_cast<std::uint32_t>(payload.size()));
    wire::put_raw(out, payload);
    return out;
}

TEST(PeerLinks, FramesGoOutInOrderAndAControlFrameEndsTheLink) {
    auto state = std::make_shared<HeldStreamState>();
    auto link = peer::start_writer(std::make_unique<HeldStream>(state));
    ASSERT_TRUE(link);
    peer::send_frame(*link, {13, 1, 0, 0, 0});
    peer::send_frame(*link, {15, 0, 0, 0, 0});
    send_control(*link, 9);
    EXPECT_EQ(link->finished.receive_until(std::chrono::steady_clock::now() + give_up_after).how,
              sync::Waited::Disconnected);
    std::lock_guard hold(state->lock);
    EXPECT_EQ(state->written, (std::vector<Bytes>{framed({13, 1, 0, 0, 0}), framed({15, 0, 0, 0, 0}), framed({9})}));
    EXPECT_EQ(state->shut_downs, 1);
}

TEST(PeerLinks, AMachineThatStopsReadingIsCutWithOneLine) {
    test::ProgramLog log;
    auto state = std::make_shared<HeldStreamState>();
    state->writes_allowed = 0;
    auto link = peer::start_writer(std::make_unique<HeldStream>(state));
    ASSERT_TRUE(link);
    peer::send_frame(*link, {13});
    state->wait_for_a_held_write();  // the writer holds the first frame; the queue is empty
    for (std::size_t i = 0; i < link_queue_capacity; ++i) peer::send_frame(*link, {13});
    {
        std::lock_guard hold(state->lock);
        EXPECT_EQ(state->shut_downs, 0);
    }
    peer::send_frame(*link, {13});
    peer::send_frame(*link, {13});
    EXPECT_TRUE(link->cut.load());
    const auto lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), too_slow_line), 1);
    EXPECT_EQ(link->finished.receive_until(std::chrono::steady_clock::now() + give_up_after).how,
              sync::Waited::Disconnected);
    // Its writer gone, the link drops what is sent to it and shuts nothing more.
    peer::send_frame(*link, {13});
    std::lock_guard hold(state->lock);
    EXPECT_TRUE(state->shut);
}

TEST(PeerLinks, AControlFrameThatCannotBeQueuedShutsTheLinkAtOnce) {
    auto state = std::make_shared<HeldStreamState>();
    state->writes_allowed = 0;
    auto link = peer::start_writer(std::make_unique<HeldStream>(state));
    peer::send_frame(*link, {13});
    state->wait_for_a_held_write();
    for (std::size_t i = 0; i < link_queue_capacity; ++i) peer::send_frame(*link, {13});
    send_control(*link, 10);
    std::lock_guard hold(state->lock);
    EXPECT_TRUE(state->shut);
    EXPECT_FALSE(link->cut.load());
}

TEST(PeerLinks, ALinkThatIsLetGoEndsItsWriter) {
    auto state = std::make_shared<HeldStreamState>();
    auto link = peer::start_writer(std::make_unique<HeldStream>(state));
    peer::send_frame(*link, {13});
    link.reset();
    std::unique_lock hold(state->lock);
    EXPECT_TRUE(state->changed.wait_for(hold, give_up_after, [&] { return state->shut_downs == 1; }));
    EXPECT_EQ(state->written, std::vector<Bytes>{framed({13})});
}

}  // namespace
}  // namespace zelk::net::dp_session
