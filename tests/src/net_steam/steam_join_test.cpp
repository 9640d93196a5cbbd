#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/dp_session/close.hpp"
#include "net/dp_session/host.hpp"
#include "net/dp_session/link_stream.hpp"
#include "net/steam/open_session.hpp"
#include "net/steam/steam_sessions.hpp"
#include "steam_session_rig.hpp"

namespace zelk::test {
namespace {

using namespace std::chrono_literals;
using net::dp_session::SessionErrorKind;

class SteamJoinTest : public SteamSessionTest {
  protected:
    static constexpr std::uint64_t lobby = 9001;
    static constexpr std::uint64_t owner = 555;

    SteamJoinTest() {
        lib.zelk_standin_set_lobby_owner(owner);
        lib.set_answer(SteamLibrary::join_lobby, entered_answer(1));
    }

    // A host at the far end of connection 1 (the one ConnectP2P gives).
    std::shared_ptr<net::dp_session::DpSession> host_at_the_far_end(std::string_view password) {
        auto host = net::steam::start_host({}, 0, kept_key(password), 1s, 1s);
        Socket far = bridged(1);
        // The machine starts before the test joins, so there is a host to answer the joiner's
        // first frames; the link takes over the far descriptor through `release`.
        net::dp_session::peer::start_machine(host, std::make_unique<net::dp_session::SocketLink>(far.release()));
        return host;
    }
    auto join(std::string_view password, net::steam::SteamWaits waits = {}) {
        return net::steam::join_over_steam(&api, lobby_session(lobby), text_bytes(password), waits);
    }
    void expect_lobby_left() {
        for (const char* line : {"LeaveLobby 9001", "SetRichPresence \"status\" null", "ClearRichPresence"}) {
            EXPECT_TRUE(called(line)) << line;
        }
    }
};

TEST_F(SteamJoinTest, AJoinerEntersTheLobbyConnectsToItsOwnerAndJoinsOverTheLink) {
    auto host = host_at_the_far_end("pw");
    lib.set_connection_states(1, {1, 2, 3});
    auto joined = join("pw");
    ASSERT_TRUE(joined.ok()) << static_cast<int>(joined.error().kind);
    const auto all = calls();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector(all.begin(), all.begin() + 4),
              (std::vector<std::string>{"JoinLobby 9001", "ConnectP2P 555 0 0",
                                        "SetRichPresence \"connect\" \"+connect_lobby 9001\"",
                                        "SetRichPresence \"status\" \"In a network race\""}));
    // Connecting, finding a route, connected: three looks before the join.
    EXPECT_GE(lib.zelk_standin_info_asked(1), 3);
    {
        std::lock_guard hold(host->peer_lock);
        EXPECT_EQ(host->peers().size(), 1u);
    }
    // The session's end lets go of the link: the connection is closed and the lobby left.
    std::weak_ptr<net::dp_session::DpSession> gone = joined.value();
    net::dp_session::close(*joined.value());
    joined.value().reset();
    EXPECT_TRUE(eventually([&] { return gone.expired(); }));
    EXPECT_TRUE(eventually([&] { return called("LeaveLobby 9001"); }));
    // Needs no wait: the link closes its connection before the lobby is left.
    EXPECT_TRUE(called("CloseConnection 1 1000 \"closed\" linger"));
    net::dp_session::close(*host);
}

TEST_F(SteamJoinTest, AJoinTheHostRefusesDropsTheLinkAndLeavesTheLobby) {
    auto host = host_at_the_far_end("pw");
    auto joined = join("wrong");
    ASSERT_FALSE(joined.ok());
    EXPECT_EQ(joined.error().kind, SessionErrorKind::WrongPassword);
    // ClearRichPresence is the last call of leaving a lobby, so once it is there the other lines
    // can be checked without waiting.
    EXPECT_TRUE(eventually([&] { return called("ClearRichPresence"); }));
    EXPECT_TRUE(called("CloseConnection 1 1000 \"closed\" linger"));
    expect_lobby_left();
    net::dp_session::close(*host);
}

TEST_F(SteamJoinTest, EachFailureGivesItsErrorAndUndoesWhatWasDone) {
    // `connected` and `entered` tell how far the join got, and so whether a connection has to be
    // closed and a lobby left.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        SessionErrorKind error;
        bool connected, entered;
    };
    // Running out of time gives HostTooSlow, while a definite no gives NoConnectionToHost. So a
    // connection that stays in state 1 until the 60 ms limit is too slow, but 2 followed by 5 is
    // no connection.
    const Case cases[] = {
        {"no answer", [&] { lib.zelk_standin_reset(); }, SessionErrorKind::HostTooSlow, false, false},
        {"refused", [&] { lib.set_answer(SteamLibrary::join_lobby, entered_answer(2)); },
         SessionErrorKind::NoConnectionToHost, false, false},
        {"no call", [&] { lib.zelk_standin_set_call_handle(SteamLibrary::join_lobby, 0); },
         SessionErrorKind::NoConnectionToHost, false, false},
        {"no connection", [&] { lib.zelk_standin_set_connect_result(0); }, SessionErrorKind::NoConnectionToHost,
         false, true},
        {"still connecting", [&] { lib.set_connection_states(1, {1}); }, SessionErrorKind::HostTooSlow, true, true},
        {"failed", [&] { lib.set_connection_states(1, {2, 5}); }, SessionErrorKind::NoConnectionToHost, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the case without an answer waits 50 ms for it; an arranged answer gets long
        // enough for a loaded machine's callback thread.
        net::steam::SteamWaits waits;
        waits.answer = std::string_view(c.what) == "no answer" ? 50ms : 5000ms;
        waits.connect = 60ms;
        lib.zelk_standin_reset();
        // A good answer is set first and the case then overrides it, so a case names only the step
        // that fails.
        lib.set_answer(SteamLibrary::join_lobby, entered_answer(1));
        c.arrange();
        auto joined = join("", waits);
        ASSERT_FALSE(joined.ok());
        EXPECT_EQ(joined.error().kind, c.error);
        EXPECT_EQ(called("CloseConnection 1 1000 \"closed\" linger"), c.connected);
        EXPECT_EQ(called("LeaveLobby 9001"), c.entered);
        EXPECT_FALSE(called("SetRichPresence \"status\" \"In a network race\""));
    }
}

TEST_F(SteamJoinTest, OnlyASteamLobbysSessionIsJoinedAndOnlyWithTheBinding) {
    auto other = net::steam::join_over_steam(&api, lobby_session(lobby, "TCPIPLBY"), {}, {});
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error().kind, SessionErrorKind::NoConnectionToHost);
    auto absent = net::steam::join_over_steam(nullptr, lobby_session(lobby), {}, {});
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error().kind, SessionErrorKind::NoConnectionToHost);
    // Both refusals come before anything is asked of Steam, so no lobby is entered that would have
    // to be left.
    EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace zelk::test
