#include <gtest/gtest.h>

#include "lobby_port.hpp"
#include "menu/net_screens/lobby_buttons.hpp"
#include "menu/net_screens/lobby_loop.hpp"
#include "net/connection_list.hpp"
#include "net/dp_session/session_layer.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::net_screens {
namespace {

class LobbyLoopHost : public ::testing::Test {
  protected:
    LobbyLoopHost() {
        net::store::set_port(store, test::unused_loopback_port());
        net::store::session_name(store).write()->put_text(0, std::string("box"));
        // The chosen connection is still offered: no list is shown.
        net::store::chosen_connection_id(store).write()->put_bytes(0, net::tcp_ip_provider);
        calls.player_name = [] { return std::string("Ann"); };
        calls.measure = [](std::span<const std::uint8_t> row) -> Result<std::uint32_t> {
            return static_cast<std::uint32_t>(row.size());
        };
        calls.drop_invitation = [this] { ++invitations_dropped; };
    }
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    LobbyCalls calls;
    int invitations_dropped = 0;
};

TEST_F(LobbyLoopHost, AHostOpensTheLobbyAndLeavesInOrderWithTheQuitFlag) {
    test::GameLog game_log;
    logfile::set_log_level(2);
    test::ProgramLog log;
    // A key pressed in the pause after the lobby opened is dropped: it never reaches the buttons.
    port.keys = {lobby_key::escape};
    LobbyEntry entry;
    entry.kind = entry_from_command_line;
    const Result<bool> ran = lobby_screens(screen, lobby_role_host, entry, calls);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    const std::string written = game_log.text();
    EXPECT_NE(written.find("NET: Starting link"), std::string::npos) << written;
    EXPECT_NE(written.find("NET: Host complete"), std::string::npos) << written;
    EXPECT_NE(written.find("NET: Stopping link"), std::string::npos) << written;
    EXPECT_TRUE(log.contains("net: TCP/IP connection")) << log.last();
    // Left in order: the network closed, the record a host's with no course chosen, the
    // invitation dropped, and the chat laid down with its eight empty lines.
    EXPECT_FALSE(*store.session.lock());
    EXPECT_EQ(store.race_networked.load(), 0);
    EXPECT_EQ((*store.own_record.lock())[4], lobby_course_none);
    EXPECT_NE((*store.own_record.lock())[0] & net::player_flags::hosts, 0);
    EXPECT_EQ(invitations_dropped, 1);
    EXPECT_EQ(port.common_keys, std::vector<std::uint8_t>{});
    EXPECT_EQ(list.read()->highlight_on, 0u);
}

// A join from the command line that finds no session: its notice is held until a key, unless the
// run ends after its lobby (--then quit), which waits for none; either way the lobby never opened.
TEST_F(LobbyLoopHost, AJoinThatFindsNoSessionHoldsItsNoticeOnlyWhenTheRunGoesOn) {
    calls.sessions.find_sessions = [] { return Result<bool>(false); };
    for (const bool then_quit : {false, true}) {
        // The first key ends the connection's wait notice.
        port.keys = {lobby_key::escape, 0, 0, 0, lobby_key::escape};
        port.quit_flag = false;
        port.drawn.clear();
        // Leaving forgot the connection: it is chosen again, so no list is shown.
        net::store::chosen_connection_id(store).write()->put_bytes(0, net::tcp_ip_provider);
        LobbyEntry entry;
        entry.kind = entry_from_command_line;
        entry.then_quit = then_quit;
        const Result<bool> ran = lobby_screens(screen, lobby_role_join, entry, calls);
        ASSERT_TRUE(ran.ok()) << ran.error().text;
        EXPECT_FALSE(*ran);
        // Held: drawn each turn until the Escape; not held: drawn once, and only the key of its
        // stay is dropped.
        const auto notices = port.texts_at(37);
        EXPECT_EQ(notices.size(), then_quit ? 1u : 4u) << then_quit;
        for (const test::DrawnCall& notice : notices) EXPECT_EQ(notice.id, no_session_message);
        EXPECT_EQ(port.keys.size(), then_quit ? 3u : 0u) << then_quit;
        EXPECT_FALSE(*store.session.lock());
    }
}

}  // namespace
}  // namespace zelk::menu::net_screens
