#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "net/dp_session/session.hpp"
#include "net/steam/steam_link.hpp"
#include "steam_session_rig.hpp"

namespace zelk::test {
namespace {

using namespace std::chrono_literals;

using SteamLinkTest = SteamSessionTest;

// Each piece has to be filled completely, even where it spans two messages. EXPECT is used because
// ASSERT cannot return from a function with a result.
std::string read_in_pieces(net::dp_session::LinkStream& link, const std::vector<std::size_t>& pieces) {
    std::string got;
    for (const std::size_t size : pieces) {
        std::string piece(size, '\0');
        EXPECT_TRUE(link.read_exact({reinterpret_cast<std::uint8_t*>(piece.data()), size}).ok());
        got += piece;
    }
    return got;
}

TEST_F(SteamLinkTest, TwoMessagesReadAsOneStreamInAnySplit) {
    const std::string first(10, 'a'), second = std::string(19, 'b') + "c";
    // Each split adds up to 30 bytes. {15, 15} makes the first read take all 10 a's and 5 b's,
    // leaving 15 bytes of the second message for the next read; the single c at the end shows up a
    // lost or repeated tail.
    const std::vector<std::vector<std::size_t>> splits{{30}, {1, 29}, {10, 20}, {15, 15}, {7, 3, 19, 1}};
    std::uint32_t connection = 60;
    for (const auto& split : splits) {
        // A fresh connection number per split keeps one round's messages out of the next.
        auto link = net::steam::new_link(&api, ++connection, nullptr, 0);
        lib.push_message(connection, first);
        lib.push_message(connection, second);
        EXPECT_EQ(read_in_pieces(*link, split), first + second);
    }
}

TEST_F(SteamLinkTest, AfterThePeerClosesTheBytesStillHeldComeBeforeTheEnd) {
    auto link = net::steam::new_link(&api, 70, nullptr, 0);
    // The peer's last message is waiting before its connection is seen closed, as with a real
    // peer; the other way round the callback thread could mark the link ended in between.
    lib.push_message(70, "last");
    lib.set_connection_states(70, {4});
    std::uint8_t out[16];
    auto got = link->read_some(out);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(std::string(out, out + *got), "last");
    got = link->read_some(out);
    ASSERT_TRUE(got.ok());
    // A successful read of zero bytes is the end of the stream, not an error.
    EXPECT_EQ(*got, 0u);
}

TEST_F(SteamLinkTest, WritesAreOneReliableMessageUntilShutDown) {
    auto link = net::steam::new_link(&api, 71, nullptr, 0);
    ASSERT_TRUE(link->write_all(text_bytes("frame")).ok());
    EXPECT_EQ(calls(), std::vector<std::string>{"SendMessageToConnection 71 \"frame\" flags 9"});
    lib.zelk_standin_set_send_result(3);
    auto refused = link->write_all(text_bytes("x"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "Steam result 3");

    // Clears the refusing send result as well, so the later failure comes from the shut down
    // alone.
    lib.zelk_standin_reset();
    ASSERT_TRUE(link->shut_down().ok());
    EXPECT_EQ(calls(), std::vector<std::string>{"CloseConnection 71 1000 \"closed\" linger"});
    auto after = link->write_all(text_bytes("late"));
    ASSERT_FALSE(after.ok());
    EXPECT_EQ(after.error().text, std::string("writing a link: ") + std::strerror(EPIPE));
    // Without the binding a write is a broken pipe too.
    auto unbound = net::steam::new_link(nullptr, 72, nullptr, 0);
    EXPECT_EQ(unbound->write_all(text_bytes("x")).error().text, after.error().text);
    // Still only the close: neither the late write nor the unbound one reached Steam.
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(SteamLinkTest, AReadWaitsAtMostItsLimitAndAShutDownWakesIt) {
    auto link = net::steam::new_link(&api, 73, nullptr, 0);
    auto second = link->second_handle();
    ASSERT_TRUE(second.ok());
    ASSERT_TRUE(second.value()->set_read_limit(20ms).ok());  // the handles share the limit
    std::uint8_t out[4];
    auto waited = link->read_some(out);
    ASSERT_FALSE(waited.ok());
    EXPECT_EQ(waited.error().text, net::dp_session::link_timed_out);

    ASSERT_TRUE(link->set_read_limit(std::nullopt).ok());
    // It does not matter whether the read starts before or after the shut down: both must give
    // zero bytes, and with no limit set a missed wake would hang the join.
    std::thread reader([&] {
        auto got = second.value()->read_some(out);
        EXPECT_TRUE(got.ok() && *got == 0u);
    });
    ASSERT_TRUE(link->shut_down().ok());
    reader.join();
}

TEST_F(SteamLinkTest, TheLastHandleClosesTheConnectionAndEndsTheLobbyGuard) {
    auto guard = std::make_shared<net::steam::LobbyGuard>(&api, 88);
    // Taken before the guard is moved into the link, and still readable after the guard is gone
    // because the flag is shared.
    const net::steam::StopFlag stop = guard->stop_flag();
    auto link = net::steam::new_link(&api, 74, std::move(guard), 88);
    auto second = link->second_handle();
    link.reset();
    EXPECT_TRUE(calls().empty()) << "a second handle still holds the link";
    second.value().reset();
    EXPECT_EQ(calls(), (std::vector<std::string>{"CloseConnection 74 1000 \"closed\" linger", "LeaveLobby 88",
                                                 "SetRichPresence \"status\" null", "ClearRichPresence"}));
    EXPECT_EQ(stop->load(), 1);
}

}  // namespace
}  // namespace zelk::test

namespace zelk::test {
namespace {

TEST_F(SteamLinkTest, AConnectionAfterTheSessionWentIsDroppedAndTheListenSocketClosed) {
    auto events = std::make_shared<steam::ConnectionEvents>();
    const net::steam::StopFlag stop = std::make_shared<std::atomic<std::uint8_t>>(0);
    std::weak_ptr<net::dp_session::DpSession> gone;
    {
        auto session = net::dp_session::DpSession::make({});
        gone = session;
    }
    // Queued before the call, so the loop can run on the test's own thread. The connecting event
    // brings the accept, the connected one the close, as there is no session to hand the link to.
    events->send({75, steam::flat::state_connecting});
    events->send({75, steam::flat::state_connected});
    net::steam::accept_links(&api, events, 9, stop, gone, 1ms);  // returns: the session is gone
    EXPECT_EQ(calls(), (std::vector<std::string>{"AcceptConnection 75", "CloseConnection 75 1000 \"closed\" linger",
                                                 "CloseListenSocket 9"}));

    // A stop flag already set ends the thread before it looks for events.
    lib.zelk_standin_reset();
    stop->store(1);
    events->send({76, steam::flat::state_connecting});
    net::steam::accept_links(&api, events, 9, stop, gone, 1ms);
    EXPECT_EQ(calls(), std::vector<std::string>{"CloseListenSocket 9"});
}

}  // namespace
}  // namespace zelk::test
