// Opening TCP/IP sessions: hosting (the busy port, a second open, the password flag, the close
// that wakes the accepting thread) and joining a session the search found, with the host that
// is remembered afterwards. Hosts listen on every address, so they run in a namespace.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <netinet/in.h>

#include <gtest/gtest.h>

#include "net/kept_passwords.hpp"
#include "net/remembered_host.hpp"
#include "net/steam/open_callbacks.hpp"
#include "net/store.hpp"
#include "tcp_host_rig.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::net::tcp_rig {
namespace {

using dp_session::SessionErrorKind;

SessionErrorKind kind_of(const dp_session::SessionResult& result) { return result.error().kind; }

using dp_session::rig::released;

TEST(SessionOpening, AKeptKeySetsTheFlagAndIsUsedAsItIsAndNoneClearsIt) {
    // The description starts with the password flag set although no key is given. The flag has to
    // follow the key, not what the description says, while the unrelated 0x40 is left alone.
    auto described = description_of(1);
    described.flags = dp_session::session_password_required | 0x40;
    const auto open = steam::start_host(described, 4000, {}, 1000ms, 1000ms);
    EXPECT_EQ(open->state().description.flags, 0x40u);
    EXPECT_FALSE(open->password());
    EXPECT_EQ(open->port(), 4000);
    EXPECT_TRUE(open->hosts());

    described.flags = 0x40;
    const password::KeyRecord kept = password::fresh_record(bytes_of("x"));
    const auto locked = steam::start_host(described, 4000, kept, 1000ms, 1000ms);
    // The flag is added for the key: 0x40 becomes 0x440, so session_password_required is 0x400.
    EXPECT_EQ(locked->state().description.flags, 0x440u);
    ASSERT_TRUE(locked->password());
    // A stretched key fits only the salt it was made with, so the two must be taken over together.
    EXPECT_EQ(*locked->password(), kept) << "the host makes no new salt";
    for (const auto& session : {open, locked}) dp_session::close(*session);
}

TEST(SessionOpening, AnOpenWithoutAConnectionOpensNothing) {
    SessionLayer layer;
    // The false asks to host and not to join. The open fails before a session is made, so the
    // layer stays empty.
    EXPECT_EQ(kind_of(steam::open_on_connection(layer, false, description_of(1), {}, std::nullopt)), SessionErrorKind::NoSessionYet);
    EXPECT_FALSE(layer.session());
}

TEST(SessionOpening, TheOpenCallbacksNeedTheStoresSessionLayer) {
    NetStore store;
    // The callbacks return the bare 64-bit word, which is wrapped again to read the error. A store
    // without a layer and a layer without a connection give the same error.
    const dp_session::SessionResult no_layer{steam::host_session(store)};
    EXPECT_EQ(kind_of(no_layer), SessionErrorKind::NoSessionYet);
    *store.session.lock() = std::make_shared<SessionLayer>();
    const dp_session::SessionResult no_connection{steam::join_session(store)};
    EXPECT_EQ(kind_of(no_connection), SessionErrorKind::NoSessionYet);
}

TEST(SessionOpening, TheHostCallbackNamesTheSessionByTheLayersName) {
    // The text has to match the suite and the name of the test below exactly, so both must be
    // renamed together. The same holds for the other pairs in this file.
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheHostCallbackNamesTheSessionByTheLayersName");
}

TEST(InNamespace, TheHostCallbackNamesTheSessionByTheLayersName) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    NetStore store;
    store.description.write(description_of(4, "unnamed"));
    // The array is filled with zeros first, so the ten letters copied in are followed by a NUL.
    // The session's name must end there and not run on to 64 characters.
    std::array<std::uint8_t, 64> name{};
    std::memcpy(name.data(), "Hill climb", 10);
    store.session_layer_name.write(name);
    const auto layer = std::make_shared<SessionLayer>();
    layer->set_connection(connection::TcpIp{{}, 0});
    *store.session.lock() = layer;
    ASSERT_TRUE(dp_session::SessionResult{steam::host_session(store)}.ok());
    const auto hosted = layer->session();
    ASSERT_TRUE(hosted);
    {
        std::lock_guard hold(hosted->state_lock);
        // The name comes from the layer's name and replaces "unnamed", while the instance id still
        // comes from the description.
        EXPECT_EQ(hosted->state().description.name, "Hill climb");
        EXPECT_EQ(hosted->state().description.instance_id, id_of(4));
    }
    EXPECT_FALSE(hosted->password());
    // A layer that holds a session refuses another open, so the first session must be closed
    // before the next is hosted.
    dp_session::close_slot(*layer);

    // The options' host password locks the next session hosted with its kept key and salt; its
    // text ends at the first NUL.
    const std::array<std::uint8_t, 4> typed{'x', 0, 'y', 'z'};
    set_host_password(typed, typed.size());
    ASSERT_TRUE(dp_session::SessionResult{steam::host_session(store)}.ok());
    const auto locked = layer->session();
    ASSERT_TRUE(locked && locked->password());
    EXPECT_EQ(locked->password(), host_password_key());
    EXPECT_EQ(locked->password()->key, password::stretch_key(locked->password()->salt, bytes_of("x")));
    // The host password is kept outside the store and would outlive this test, so it is cleared.
    set_host_password({}, 0);
    dp_session::close_slot(*layer);
}

TEST(SessionOpening, TheKeptPasswordsEndAtTheirFirstNulWithinTheLength) {
    struct Case {
        std::string text;
        std::size_t length;
        std::string kept;
    };
    // The text ends at the length or at the first NUL, whichever comes first: "secret" with length
    // 3 gives "sec". The third case needs its length of 5 spelled out, because a string made from
    // the bare literal would already stop at the NUL.
    const Case cases[] = {{"secret", 6, "secret"}, {"secret", 3, "sec"}, {std::string("ab\0cd", 5), 5, "ab"}, {"x", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = bytes_of(c.text);
        set_join_password(bytes, c.length);
        EXPECT_EQ(join_password(), std::vector<std::uint8_t>(c.kept.begin(), c.kept.end()));
        set_host_password(bytes, c.length);
        const auto key = host_password_key();
        // An empty password means that there is no key at all, not the key of an empty text. That
        // is how a session comes to be open to everyone.
        ASSERT_EQ(key.has_value(), !c.kept.empty());
        if (key) {
            EXPECT_EQ(key->key, password::stretch_key(key->salt, bytes_of(c.kept)));
        }
    }
    // Each setting stretches with a salt of its own.
    set_host_password(bytes_of("secret"), 6);
    // The same text is set twice and the salts must differ. Two records can therefore not be
    // compared to learn whether their passwords are the same.
    const auto first = host_password_key();
    set_host_password(bytes_of("secret"), 6);
    EXPECT_NE(first->salt, host_password_key()->salt);
    set_join_password({}, 0);
    set_host_password({}, 0);
}

TEST(SessionOpening, HostingTwiceAndOnABusyPort) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.HostingTwiceAndOnABusyPort");
}

TEST(InNamespace, HostingTwiceAndOnABusyPort) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    const test::ProgramLines lines;
    // Kept outside the block, so that it can tell whether the session is gone once the block's end
    // has destroyed the host.
    std::weak_ptr<dp_session::DpSession> first;
    {
        TcpHost host(description_of(1));
        first = host.session();
        // A layer that already holds a session turns down both hosting and joining. The running
        // session must come through unharmed: still the same one and not stopped.
        EXPECT_EQ(kind_of(host.open(false, description_of(2))), SessionErrorKind::ConnectionSet);
        EXPECT_EQ(kind_of(host.open(true, description_of(2))), SessionErrorKind::ConnectionSet);
        EXPECT_EQ(host.session(), first.lock());
        EXPECT_FALSE(host.session()->stop_signal()->is_stopped());

        // Another program listens on the port.
        const std::uint16_t busy = host.port();
        TcpLayer second(busy);
        EXPECT_EQ(kind_of(second.open(false, description_of(3))), SessionErrorKind::NotHosted);
        EXPECT_FALSE(second.session());
        // Reading the busy port also clears it, so the second call gives 0 and the player would be
        // told once.
        EXPECT_EQ(take_port_in_use(), busy);
        EXPECT_EQ(take_port_in_use(), 0);
        const auto logged = lines.lines();
        // The middle of the line is the system's own text for the error, as Linux words it. The
        // search looks for this line among whatever else was logged.
        EXPECT_NE(std::find(logged.begin(), logged.end(),
                            "net: the session could not be hosted on port " + std::to_string(busy) +
                                ": Address already in use (is another game or program using the port?)"),
                  logged.end());
    }
    // The close woke the accepting thread, and every thread of the host let the session go.
    EXPECT_TRUE(released(first));
}

TEST(SessionOpening, JoiningASessionTheSearchFound) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.JoiningASessionTheSearchFound");
}

TEST(InNamespace, JoiningASessionTheSearchFound) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    const test::ProgramLines lines;
    TcpHost host(description_of(1), 0, "secret");
    const std::uint16_t port = host.port();

    TcpLayer missing(port);
    // No search has run yet, and no host has the id 9 either. The open fails on the list alone, so
    // the host sees no connection.
    EXPECT_EQ(kind_of(missing.open(true, description_of(9))), SessionErrorKind::NotFound);
    // (The host's answering thread writes its own line at any moment.)
    const auto logged = lines.lines();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "net: the session to join is not in the list found"), 1);
    EXPECT_EQ(host.session()->active_connections.load(), 0u);

    // The host answers searches from its own thread, so the search is repeated until an answer
    // comes. The answer also enters the host in the list that the opens below look in.
    ASSERT_TRUE(eventually([&] { return !discovery::search("", port, application).empty(); }));
    // The blanks around the address are dropped. The address then serves as a marker: it must
    // still be there after a join over 127.0.0.1.
    remember_host(bytes_of("  192.0.2.50 "));
    EXPECT_EQ(remembered_host(), "192.0.2.50");

    TcpLayer wrong(port);
    // The right id with a wrong password gets as far as the host and is refused there. A fresh
    // layer then joins with the right one.
    EXPECT_EQ(kind_of(wrong.open(true, description_of(1), "guess")), SessionErrorKind::WrongPassword);
    TcpLayer joiner(port);
    ASSERT_TRUE(joiner.open(true, description_of(1), "secret").ok());
    EXPECT_NE(joiner.session()->local_peer_id(), dp_session::host_peer_id);
    // A host at 127.0.0.1 is not remembered.
    EXPECT_EQ(remembered_host(), "192.0.2.50");
}

TEST(SessionOpening, JoiningAHostAtAnotherAddressRemembersIt) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.JoiningAHostAtAnotherAddressRemembersIt");
}

TEST(InNamespace, JoiningAHostAtAnotherAddressRemembersIt) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    // Gives the loopback interface a second address, inside the namespace only, so that the host
    // can be reached under one that is not 127.0.0.1.
    ASSERT_EQ(test::shell("ip addr add 10.200.0.1/24 dev lo"), 0);
    announce_nothing();
    TcpHost host(description_of(1));
    const std::uint16_t port = host.port();
    // The search goes to the new address, and the list then holds the host under it. The joiner
    // connects to that address, which is why it is the one remembered.
    ASSERT_TRUE(eventually([&] { return !discovery::search("10.200.0.1", port, application).empty(); }));
    EXPECT_EQ(address_text(*discovery::host_of(id_of(1))), "10.200.0.1:" + std::to_string(port));
    TcpLayer joiner(port);
    ASSERT_TRUE(joiner.open(true, description_of(1)).ok());
    // The address is remembered without its port, although the list has both.
    EXPECT_EQ(remembered_host(), "10.200.0.1");
}

}  // namespace
}  // namespace zelk::net::tcp_rig
