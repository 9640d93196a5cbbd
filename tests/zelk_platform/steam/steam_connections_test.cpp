#include "steam_fixture.hpp"

namespace zelk::test {
namespace {

class ConnectionTest : public SteamTest {
  protected:
    // Members are initialised in this order, and it matters: use() resets the journal and sets
    // ZELK_STEAM_LIBRARY before started() loads through it. The other way round, the reset would
    // wipe the start-up lines that calls() skips.
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    steam::SteamApi& api = started();
    steam::PeerConnection peer;

    ConnectionTest() {
        peer.handle = 21;
        peer.state = steam::PeerConnection::connected;
    }

    // The journal after the client's start-up lines.
    std::vector<std::string> calls() const {
        auto lines = lib.journal();
        // A start writes InitFlat, ManualDispatch_Init and InitRelayNetworkAccess, hence 3. With
        // fewer lines the first iterator would pass the end.
        return {lines.begin() + 3, lines.end()};
    }
};

std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST_F(ConnectionTest, AWriteIsOneReliableUnbatchedSend) {
    EXPECT_TRUE(steam::write(api, peer, bytes("hello")).ok());
    EXPECT_EQ(calls(), std::vector<std::string>{"SendMessageToConnection 21 \"hello\" flags 9"});
}

TEST_F(ConnectionTest, ARefusedSendGivesTheLibrarysResult) {
    lib.zelk_standin_set_send_result(3);
    Status sent = steam::write(api, peer, bytes("x"));
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error().text, "Steam result 3");
}

TEST_F(ConnectionTest, AWriteToAPeerNotConnectedSendsNothing) {
    // State 0 differs from connected, and write() tests that before it calls the library.
    peer.state = 0;
    Status sent = steam::write(api, peer, bytes("x"));
    ASSERT_FALSE(sent.ok());
    EXPECT_EQ(sent.error().text, "not connected");
    EXPECT_TRUE(calls().empty());
}

TEST_F(ConnectionTest, CloseLingersWithReasonAndText) {
    steam::close(api, peer);
    EXPECT_EQ(calls(), std::vector<std::string>{"CloseConnection 21 1000 \"closed\" linger"});
}

TEST_F(ConnectionTest, LeavingALobbyClearsThePresence) {
    steam::Lobby lobby{123, false};
    steam::leave_lobby(api, lobby);
    EXPECT_TRUE(lobby.left);
    EXPECT_EQ(calls(), (std::vector<std::string>{"LeaveLobby 123", "SetRichPresence \"status\" null",
                                                 "ClearRichPresence"}));
}

TEST_F(ConnectionTest, RichPresenceDropsNulBytes) {
    using namespace std::string_view_literals;
    // The sv suffix keeps what follows a NUL; as a plain C string this key would end at "st".
    steam::set_rich_presence(api, "st\0atus"sv, "in\0 a race"sv);
    steam::set_rich_presence(api, "\0"sv, ""sv);
    EXPECT_EQ(calls(), (std::vector<std::string>{"SetRichPresence \"status\" \"in a race\"",
                                                 "SetRichPresence \"\" \"\""}));
}

TEST_F(ConnectionTest, StoppingAListenerForgetsItFirst) {
    auto events = api.listeners.add(5);
    api.listeners.add(6);
    EXPECT_EQ(api.listeners.count(), 2u);
    steam::stop_listening(api, 5);
    EXPECT_EQ(api.listeners.count(), 1u);
    // The entry for 5 is gone, so the event finds no taker; listener 6 stays registered.
    EXPECT_FALSE(api.listeners.send(5, {1, 1}));
    EXPECT_EQ(calls(), std::vector<std::string>{"CloseListenSocket 5"});
}

TEST_F(ConnectionTest, AcceptTakesIncomingConnectionsFromTheListener) {
    using std::chrono::milliseconds;
    auto events = api.listeners.add(5);
    // All three events are queued before the first accept. State 1 leads to an AcceptConnection
    // call, while {31, 3} is handed on without one, which is why the journal names 31 only once.
    events->send({31, 1});
    events->send({31, 3});
    events->send({32, 1});

    auto first = steam::accept(api, *events, milliseconds(100));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(*first, (steam::ConnectionEvent{31, 1}));
    auto connected = steam::accept(api, *events, milliseconds(100));
    ASSERT_TRUE(connected.ok());
    EXPECT_EQ(*connected, (steam::ConnectionEvent{31, 3}));

    lib.zelk_standin_set_accept_result(2);
    auto refused = steam::accept(api, *events, milliseconds(100));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a connection could not be accepted");

    // The queue is empty by now, so this waits out its 10 ms; a time-out is a success holding no
    // event.
    auto none = steam::accept(api, *events, milliseconds(10));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, std::nullopt);
    EXPECT_EQ(calls(), (std::vector<std::string>{"AcceptConnection 31", "AcceptConnection 32"}));
}

}  // namespace
}  // namespace zelk::test
