// The lobby's network steps one at a time, as a host and a joiner make them, each with its own
// store: the connection set up from its address, the session hosted with the own player and the
// race group, the search that lists it and the join with a wrong and a right password. Hosts
// listen on every address, so the machines run in a namespace of their own.
#include "net/hosting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "lobby_port.hpp"
#include "net/connection_list.hpp"
#include "net/dp_session/close.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/kept_passwords.hpp"
#include "net/log_texts.hpp"
#include "net/receive_worker.hpp"
#include "net/steam/open_callbacks.hpp"
#include "net/store.hpp"
#include "tcp_host_rig.hpp"
#include "zelk/core/net/address.hpp"
#include "zelk/platform/sync/signal.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::net {
namespace {

using tcp_rig::eventually;

// One machine of the test: its store with the connection kinds listed, its port and its player.
struct HostingMachine {
    // Steam is switched off before the kinds are listed, which leaves TCP/IP alone at index 0.
    // connection_found comes first because it makes the layer and the table the later steps work
    // on. A port setting of 0 means the default, logged as 47624.
    explicit HostingMachine(std::string player, std::string host_text = "", std::uint32_t port_setting = 0) {
        setenv("ZELK_STEAM_OFF", "1", 1);
        EXPECT_TRUE(*connection_found(store));
        store::host_address(store).write()->put_text(0, host_text);
        store::set_port(store, port_setting);
        store::set_most_players(store, 6);
        store::own_player_name(store).write()->put_text(0, player);
        store::session_name(store).write()->put_text(0, std::string("Forest"));
    }
    // Runs before the members are destroyed, so the session is closed while its store still
    // exists. The layer can be absent, as in the test that resets it.
    ~HostingMachine() {
        if (const auto layer = *store.session.lock()) dp_session::close_slot(*layer);
    }
    // Needs a session layer, which is followed unchecked; the session itself may be null.
    std::shared_ptr<dp_session::DpSession> session() { return (*store.session.lock())->session(); }
    Result<bool> open() { return open_connection(port, store, 0); }
    Result<bool> join() {
        return open_session(port, store, steam::join_session, join_race_group, log_text::join_complete);
    }
    // The row's session chosen, as the join step chooses it.
    void choose(std::uint32_t index) {
        const SessionRow row = *session_row(store, index);
        std::memcpy(store::chosen_session_id(store).write()->data(), row.data() + session_row_id, 16);
        // The description is cleared before the id goes in, since clearing afterwards would wipe
        // it. The same 16 bytes of the row serve as chosen id and as instance id.
        store::clear_session_description(store);
        std::memcpy(store.description.lock()->instance_id.data(), row.data() + session_row_id, 16);
    }
    // No store is passed: the join password belongs to the whole program, not to one machine.
    void password(std::string_view text) {
        set_join_password({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, text.size());
    }
    // Declared before the port, which is built from it; members are made in this order and
    // destroyed in reverse.
    NetStore store;
    test::LobbyPort port{store};
};

// The port the host's session reports, needed because its own setting is 0 and a joiner has to be
// told where to go.
std::uint16_t hosted_port(HostingMachine& host) { return host.session()->port(); }

TEST(HostingSteps, TheHostAddressBecomesTheConnectionsChunks) {
    const test::GameLog log;
    logfile::set_log_level(2);
    const test::ProgramLog lines;
    HostingMachine plain("Ann");
    ASSERT_TRUE(*plain.open());
    EXPECT_TRUE(lines.contains("net: TCP/IP connection, host \"\", port 47624"));
    EXPECT_EQ(plain.store.address_chunks.lock()->size(), 2u) << "port 0 adds no port chunk";
    EXPECT_NE(log.text().find("NET: Init connection index 0\r\nNET: DPCA\r\nNET: Init 00000000\r\n"), std::string::npos)
        << log.text();
    // A second opening is a normal outcome, a result holding false, whereas the unended address
    // further down is an error with a text.
    EXPECT_FALSE(*plain.open()) << "a connection already set";
    EXPECT_NE(log.text().find("NET: Init 88770005"), std::string::npos);

    // With its NUL, a text of 63 characters comes to 64 bytes and is accepted; 64 characters leave
    // no room for the NUL and are refused.
    HostingMachine longest("Bob", std::string(63, 'h'), 3000);
    ASSERT_TRUE(*longest.open());
    const auto chunks = *longest.store.address_chunks.lock();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[1].data.size(), 64u) << "the host text with its NUL";
    // 3000 is 0x0BB8, stored in two bytes with the low one first.
    EXPECT_EQ(chunks[2].data, (Bytes{0xB8, 0x0B}));

    HostingMachine unended("Cy");
    store::host_address(unended.store).write()->put_text(0, std::string(64, 'h'));
    const Result<bool> refused = unended.open();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a host address without its end");
}

// A launch's overlay makes the connection with what it lays on, each value apart; the options'
// host address and port under it stay as the player set them.
TEST(HostingSteps, ALaunchOverlayMakesTheConnectionAndLeavesTheOptionsAlone) {
    struct Case {
        std::optional<std::string> host;
        std::optional<std::uint32_t> port;
        std::string_view line;
    };
    const Case cases[] = {
        {"127.0.0.1", 4000, "net: TCP/IP connection, host \"127.0.0.1\", port 4000"},
        {std::nullopt, 4000, "net: TCP/IP connection, host \"192.0.2.7\", port 4000"},
        {"127.0.0.1", std::nullopt, "net: TCP/IP connection, host \"127.0.0.1\", port 3000"},
    };
    for (const Case& c : cases) {
        const test::ProgramLog lines;
        HostingMachine machine("Ann", "192.0.2.7", 3000);
        LaunchOverlay overlay;
        // The field is made only when the case has a host; left unset, it lets the options' host
        // through.
        if (c.host) std::copy(c.host->begin(), c.host->end(), overlay.host_address.emplace().begin());
        overlay.port = c.port;
        *machine.store.launch_overlay.write() = overlay;
        ASSERT_TRUE(*machine.open());
        EXPECT_TRUE(lines.contains(c.line)) << c.line;
        EXPECT_EQ(*store::host_address(machine.store).read_text(), "192.0.2.7");
        EXPECT_EQ(store::port(machine.store), 3000u);
    }
}

TEST(HostingSteps, WithoutASessionLayerNothingIsHostedOrSearched) {
    HostingMachine none("Ann");
    store::host_address(none.store).write()->put_text(0, std::string());
    // The constructor made a layer, so it is taken away here to reach the state under test. The
    // three steps then answer false rather than fail with an error.
    none.store.session.lock()->reset();
    EXPECT_FALSE(*none.open());
    EXPECT_FALSE(*host_session(none.port, none.store));
    EXPECT_FALSE(*find_sessions(none.port, none.store));
}

TEST(HostingSteps, ASteamSearchRunsOnTheReceiveWorkerWhileTheGameThreadWaitsTakingEvents) {
    const test::GameLog log;
    logfile::set_log_level(2);
    HostingMachine steam_kind("Ann");
    NetStore& store = steam_kind.store;
    (*store.session.lock())->set_connection(connection::Steam{});
    store.other_provider.store(1);
    const auto signal = std::make_shared<sync::Signal>(true);
    store.receive_signal.write(signal);
    // The worker reads this through its address, so it must be joined before the variable goes out
    // of scope.
    std::atomic<std::uint32_t> quit{0};
    std::thread worker([&] { EXPECT_TRUE(take_messages(store, {[] { return 0u; }, &quit}).ok()); });
    // Forgets earlier sleeps, so that those counted below belong to this search.
    steam_kind.port.sleeps.clear();
    ASSERT_TRUE(*find_sessions(steam_kind.port, store));
    // The order matters: quit is stored before the signal is set, so the woken worker sees it and
    // ends instead of waiting again.
    quit.store(1);
    signal->set();
    worker.join();
    // Without Steam the pass lists nothing but still ends with its end call.
    EXPECT_EQ(store.sessions_found, 0u);
    const std::string written = log.text();
    // Looking for the end line from this position on keeps an earlier one from counting.
    const auto asked = written.find("NET: Find sessions\r\n");
    ASSERT_NE(asked, std::string::npos) << written;
    EXPECT_NE(written.find("NET: Found 00000001\r\n", asked), std::string::npos) << written;
    // The waiting is done in steps of 5, and the events are followed at least once for each step.
    for (const std::uint32_t slept : steam_kind.port.sleeps) EXPECT_EQ(slept, 5u);
    EXPECT_GE(steam_kind.port.follows, static_cast<int>(steam_kind.port.sleeps.size()));
}

// Starts the test below through its full name, so the text has to change along with that test's
// name.
TEST(HostingSteps, AHostAndAJoinerMeetOverLoopback) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.AHostAndAJoinerMeetOverLoopback");
}

TEST(InNamespace, AHostAndAJoinerMeetOverLoopback) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    tcp_rig::announce_nothing();
    const test::GameLog log;
    logfile::set_log_level(2);
    const std::string secret = "secret";
    // Has to be set before hosting, which takes it up. It is cleared straight afterwards, yet the
    // wrong guess below is still refused, so the session goes by the password it was hosted with.
    set_host_password({reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()}, secret.size());
    HostingMachine host("Ann");
    ASSERT_TRUE(*host.open());
    ASSERT_TRUE(*host_session(host.port, host.store));
    set_host_password({}, 0);
    const auto hosted = host.session();
    ASSERT_TRUE(hosted);
    {
        // The state is guarded by this lock. The inner block gives it up before the joiner
        // arrives, whose search and join need the host's session to work.
        std::lock_guard hold(hosted->state_lock);
        const auto& state = hosted->state();
        EXPECT_EQ(state.description.flags, 0x444u);
        EXPECT_EQ(state.description.user_words, (std::array<std::uint32_t, 4>{23, 1, 0, 0}));
        EXPECT_EQ(state.description.max_players, 6u);
        ASSERT_EQ(state.groups.count(host.store.race_group_id), 1u);
        EXPECT_EQ(state.groups.at(host.store.race_group_id).name, race_group_name);
        EXPECT_EQ(state.groups.at(host.store.race_group_id).members, std::vector<std::uint32_t>{host.store.own_player_id});
    }
    EXPECT_NE(log.text().find("NET: Host Forest\r\n"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("NET: Create player Ann\r\nNET: Host complete\r\n"), std::string::npos);

    // The port inside the host text is the one used, so the joiner asks this host alone and sends
    // no broadcast.
    HostingMachine joiner("Bob", "127.0.0.1:" + std::to_string(hosted_port(host)));
    ASSERT_TRUE(*joiner.open());
    // The search is repeated until it lists something, since a reply can come after a single pass
    // has ended. The count is read only once a search has succeeded.
    ASSERT_TRUE(eventually([&] { return *find_sessions(joiner.port, joiner.store) && joiner.store.sessions_found > 0; }));
    const SessionRow row = *session_row(joiner.store, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.data())), "Forest");
    EXPECT_EQ(std::memcmp(row.data() + session_row_id, hosted->state().description.instance_id.data(), 16), 0);
    EXPECT_EQ(row[session_row_password], 1);
    EXPECT_NE(log.text().find("NET: Find sessions\r\n"), std::string::npos);

    joiner.choose(0);
    joiner.password("guess");
    // A wrong password makes the join answer false without an error, and the same store can try
    // again with no new search or choice.
    EXPECT_FALSE(*joiner.join());
    EXPECT_TRUE(password_refused());
    joiner.password(secret);
    ASSERT_TRUE(*joiner.join());
    EXPECT_FALSE(password_refused()) << "any other outcome clears it";
    EXPECT_NE(joiner.store.own_player_id, 0u);
    // The joiner ends up in the group the host made: the id is the host's, not that of a second
    // group.
    EXPECT_EQ(joiner.store.race_group_id, host.store.race_group_id);
    EXPECT_NE(log.text().find("NET: Create player Bob\r\nNET: Join complete\r\n"), std::string::npos) << log.text();
}

TEST(HostingSteps, AGroupNamedInCapitalsIsStillJoined) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.AGroupNamedInCapitalsIsStillJoined");
}

TEST(InNamespace, AGroupNamedInCapitalsIsStillJoined) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    tcp_rig::announce_nothing();
    HostingMachine host("Ann");
    ASSERT_TRUE(*host.open());
    std::uint32_t capitals = 0;
    // Stands in for the host's usual group step and is handed to open_session in the same place as
    // join_race_group. It keeps the id of the group it made for the last check.
    const auto capital_group = [&](NetStore& store) -> Result<bool> {
        const auto made = dp_session::request(*(*store.session.lock())->session(),
                                              dp_session::ask::CreateGroup{"ZELKRALLYRACEGROUPA", {}});
        capitals = made.value();
        return made.ok();
    };
    {
        // host_session is not called here, so the application id and the user words are put in by
        // hand, with the words a normal host shows above. The block releases the description
        // before open_session runs.
        auto description = host.store.description.lock();
        description->application_id = application_id;
        description->user_words = {23, 1, 0, 0};
    }
    ASSERT_TRUE(*open_session(host.port, host.store, steam::host_session, capital_group, log_text::host_complete));
    HostingMachine joiner("Bob", "127.0.0.1:" + std::to_string(hosted_port(host)));
    ASSERT_TRUE(*joiner.open());
    ASSERT_TRUE(eventually([&] { return *find_sessions(joiner.port, joiner.store) && joiner.store.sessions_found > 0; }));
    joiner.choose(0);
    ASSERT_TRUE(*joiner.join());
    // Equal ids show that the group was found by its name whatever the case of its letters, and
    // that no new one was made.
    EXPECT_EQ(joiner.store.race_group_id, capitals);
}

}  // namespace
}  // namespace zelk::net
