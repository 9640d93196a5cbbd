#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "net/dp_session/close.hpp"
#include "net/dp_session/join.hpp"
#include "net/dp_session/link_stream.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/steam/open_session.hpp"
#include "net/steam/steam_sessions.hpp"
#include "steam_session_rig.hpp"
#include "zelk/test/fresh_program.hpp"

namespace zelk::test {
namespace {

using namespace std::chrono_literals;
using net::dp_session::SessionErrorKind;
using Calls = std::vector<std::string>;

class SteamHostTest : public SteamSessionTest {
  protected:
    static constexpr std::uint64_t lobby = 77;

    net::dp_session::SessionDesc rally(std::uint32_t most = 8) {
        net::dp_session::SessionDesc description;
        description.name = "Rally";
        description.max_players = most;
        description.user_words = {0, 7, 0, 12};
        return description;
    }
    auto host(std::string_view password = "", net::steam::SteamWaits waits = {}) {
        return net::steam::host_over_steam(&api, rally(), kept_key(password), waits);
    }
    void answer_made() { lib.set_answer(SteamLibrary::create_lobby, created_answer(1, lobby)); }

    // Closes a hosted session and waits for its accept thread to close the listen socket.
    void close_hosted(net::dp_session::DpSession& session) {
        net::dp_session::close(session);
        EXPECT_TRUE(eventually([&] { return called("CloseListenSocket 1"); }));
    }
};

TEST_F(SteamHostTest, TheLobbyCarriesTheSessionsValuesAndThePresenceSaysItIsHosted) {
    struct Case {
        std::string_view password;
        std::string flags, locked;
    };
    // Only the flags and the locked mark differ between the two cases: no password gives 0 and 0,
    // a password 1024 and 1.
    for (const Case& c : {Case{"", "0", "0"}, Case{"p", "1024", "1"}}) {
        SCOPED_TRACE(c.locked);
        lib.zelk_standin_reset();
        answer_made();
        auto hosted = host(c.password);
        ASSERT_TRUE(hosted.ok());
        // The whole journal is compared, so order counts: the lobby has its values before the
        // listen socket exists, and the presence names the lobby only once both are there.
        EXPECT_EQ(calls(), (Calls{"CreateLobby 2 8", "SetLobbyData 77 \"name\" \"Rally\"",
                                  "SetLobbyData 77 \"flags\" \"" + c.flags + "\"", "SetLobbyData 77 \"most\" \"8\"",
                                  "SetLobbyData 77 \"user\" \"0,7,0,12\"", "SetLobbyData 77 \"zelk\" \"ZELKNET6\"",
                                  "SetLobbyData 77 \"locked\" \"" + c.locked + "\"", "CreateListenSocketP2P 0 0",
                                  "SetRichPresence \"connect\" \"+connect_lobby 77\"",
                                  "SetRichPresence \"status\" \"Hosting a network race\""}));
        EXPECT_TRUE(logged("net: steam: lobby 77 made"));
        // Emptied here so that the lines looked for below can come only from the closing.
        lib.zelk_standin_reset();
        close_hosted(*hosted.value());
        // Ending the guard leaves the lobby and clears the presence.
        for (const char* line : {"LeaveLobby 77", "SetRichPresence \"status\" null", "ClearRichPresence"}) {
            EXPECT_TRUE(called(line)) << line;
        }
    }
}

TEST_F(SteamHostTest, TheMemberLimitFollowsTheMostPlayers) {
    // Zero gives 16, 8 and 249 pass through unchanged, and 300 is cut to 250.
    for (const auto& [most, limit] : {std::pair{0u, 16}, {8u, 8}, {249u, 249}, {300u, 250}}) {
        lib.zelk_standin_reset();
        // A zero call handle makes the hosting give up right after CreateLobby, so no lobby or
        // thread is left to close between the rounds.
        lib.zelk_standin_set_call_handle(SteamLibrary::create_lobby, 0);  // nothing more is asked
        EXPECT_EQ(net::steam::lobby_member_limit(most), limit);
        (void)net::steam::host_over_steam(&api, rally(most), {}, {});
        EXPECT_EQ(calls().front(), "CreateLobby 2 " + std::to_string(limit));
    }
}

TEST_F(SteamHostTest, EveryFailureIsLoggedWithItsReasonAndTheSessionIsNotHosted) {
    // `why` is the tail of the expected log line, and `lobby_left` says whether a lobby had been
    // made by the time of the failure and so has to be left.
    struct Case {
        std::string why;
        std::function<void()> arrange;
        bool lobby_left = false;
    };
    // The answer cut to 8 bytes holds the 4-byte result and only half of the 8-byte lobby id, so a
    // good result code alone is not enough. In the last case the lobby exists already, hence the
    // expected LeaveLobby.
    const Case cases[] = {
        {"Steam did not answer", [] {}},
        {"Steam result 2", [&] { lib.set_answer(SteamLibrary::create_lobby, created_answer(2, lobby)); }},
        {"no usable answer", [&] { lib.set_answer(SteamLibrary::create_lobby, created_answer(1, lobby, 8)); }},
        {"no usable answer", [&] { lib.set_answer(SteamLibrary::create_lobby, created_answer(1, lobby), true); }},
        {"no usable answer", [&] { lib.zelk_standin_set_call_handle(SteamLibrary::create_lobby, 0); }},
        {"the listening socket was not made",
         [&] {
             answer_made();
             lib.zelk_standin_set_listen_socket(0);
         },
         true},
    };
    // Only the case without an answer waits briefly; an arranged answer has all the time a loaded
    // machine needs to come through the callback thread.
    net::steam::SteamWaits unanswered;
    unanswered.answer = 50ms;
    net::steam::SteamWaits answered;
    answered.answer = 20s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        lib.zelk_standin_reset();
        c.arrange();
        // The wait is picked by the text of `why`: rewording that case in one place only would
        // give it the 20 s limit.
        auto hosted = host("", c.why == "Steam did not answer" ? unanswered : answered);
        ASSERT_FALSE(hosted.ok());
        EXPECT_EQ(hosted.error().kind, SessionErrorKind::NotHosted);
        EXPECT_TRUE(logged("net: the Steam session could not be hosted: " + c.why));
        // Compared with the flag rather than just expected, so leaving a lobby that was never made
        // fails too.
        EXPECT_EQ(called("LeaveLobby 77"), c.lobby_left);
    }
    // Without the binding nothing is asked of Steam.
    lib.zelk_standin_reset();
    auto hosted = net::steam::host_over_steam(nullptr, rally(), {}, {});
    ASSERT_FALSE(hosted.ok());
    EXPECT_EQ(hosted.error().kind, SessionErrorKind::NotHosted);
    EXPECT_TRUE(logged("net: the Steam session could not be hosted: Steam is not running"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(SteamHostTest, ARemoteUserJoinsOverTheListenSocketAndARefusedAcceptIsClosed) {
    answer_made();
    auto hosted = host("secret");
    ASSERT_TRUE(hosted.ok());
    auto& session = hosted.value();

    // A connection whose accept Steam refuses is closed; the thread goes on.
    lib.zelk_standin_set_accept_result(2);
    lib.push_connection_change(40, 1, 1);
    ASSERT_TRUE(eventually([&] { return called("CloseConnection 40 1000 \"closed\" linger"); }));
    EXPECT_TRUE(logged("net: steam: a connection could not be accepted"));

    lib.zelk_standin_set_accept_result(1);
    // The bridge is set up before the user connects, so the host's first read on connection 41
    // already has a socket behind it.
    Socket far = bridged(41);
    lib.connect_remote(41, 1);
    auto joined = net::dp_session::join(std::make_unique<net::dp_session::SocketLink>(far.release()), 0,
                                        text_bytes("secret"));
    ASSERT_TRUE(joined.ok()) << static_cast<int>(joined.error().kind);
    EXPECT_TRUE(called("AcceptConnection 41"));
    {
        std::lock_guard hold(session->peer_lock);
        // One peer: the joiner. The refused connection 40 added none, and the host does not count
        // itself.
        EXPECT_EQ(session->peers().size(), 1u);
    }

    net::dp_session::close(*joined.value());
    close_hosted(*session);
}

// The session opening over a Steam connection takes the Steam paths of the loaded binding: the
// process's binding, loaded at its first use, so in a fresh program of its own where neither
// another test nor an earlier run of this one has loaded it.
TEST_F(SteamHostTest, OpeningOnASteamConnectionHostsInALobbyAndJoinsOnlyALobbysSession) {
    zelk::test::in_fresh_program([&] {
        // Cleared before the first `steam::api()` call, since that call loads the binding and the
        // setting could be inherited from the environment.
        unsetenv("ZELK_STEAM_OFF");
        ASSERT_NE(steam::api(), nullptr);
        lib.zelk_standin_reset();
        answer_made();
        net::SessionLayer layer;
        layer.set_connection(net::connection::Steam{});
        ASSERT_TRUE(net::steam::open_on_connection(layer, false, rally(), {}, std::nullopt).ok());
        ASSERT_TRUE(layer.session());
        EXPECT_TRUE(called("CreateLobby 2 8"));
        EXPECT_TRUE(logged("net: steam: lobby 77 made"));
        close_hosted(*layer.session());

        net::SessionLayer joining;
        joining.set_connection(net::connection::Steam{});
        // The second argument chooses joining, and the other magic marks a session that is no
        // Steam lobby's, so nothing is opened in the layer.
        const auto other = net::steam::open_on_connection(joining, true, lobby_session(lobby, "TCPIPLBY"), {}, std::nullopt);
        EXPECT_EQ(other.error().kind, SessionErrorKind::NoConnectionToHost);
        EXPECT_FALSE(joining.session());
    });
}

}  // namespace
}  // namespace zelk::test
