// Player data through the host: who receives what, and the receive queue's own limits.
#include <gtest/gtest.h>

#include "net/dp_session/requests.hpp"
#include "net/dp_session/route.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/send.hpp"
#include "net/store.hpp"
#include "session_rig.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::net::dp_session {
namespace {

using namespace rig;

// Makes the player on behalf of the machine whose peer id is given: 1 is the host itself, 2 and 3
// are the paired machines. The returned value is the new player's id.
std::uint32_t made_for(DpSession& host, std::uint32_t peer) {
    return handle_request(host, ask::CreatePlayer{"p", {}}, peer).value();
}

// A host with two players of its own and three of two machines; the group holds one of each
// machine and one of the host's.
struct RoutingHost {
    // The members are built in the order they are declared, and that order matters: the machines
    // must be paired before any player is made, or they would not be sent the changes the
    // constructor reads back, and the group request comes after the players.
    DpSession host;
    PairedMachine two{host, 2}, three{host, 3};
    std::uint32_t h1 = made_for(host, 1), h2 = made_for(host, 1);
    std::uint32_t a = made_for(host, 2), a2 = made_for(host, 2), b = made_for(host, 3);
    std::uint32_t group = handle_request(host, ask::CreateGroup{"g", {}}, 1).value();
    LocalPlayer first{host, h1}, second{host, h2};

    RoutingHost() {
        // The group ends up with a, h1 and b. The players h2 and a2 stay outside it, so the host
        // and machine two each have one player that group data must pass by.
        for (const std::uint32_t member : {a, h1, b}) EXPECT_TRUE(handle_request(host, ask::AddToGroup{group, member}, 1).ok());
        // The changes so far, as each machine reads them.
        for (RawPeer* machine : {&two.far, &three.far}) {
            // Nine changes went to each machine: five players made, one group made and three
            // additions to it. Whoever adds a player or a member to this rig must change the count
            // too, or a leftover change would stand before the data the tests read.
            for (int i = 0; i < 9; ++i) EXPECT_TRUE(machine->next_frame().has_value());
        }
        (void)queued();  // and the notices of the other machines' players
    }

    // What each machine is sent next, the marker showing that nothing came before it.
    std::vector<frame::DataToMachine> remote_until_marker(RawPeer& machine, std::uint32_t receiver) {
        // The marker is a one-byte message from h2, which sends nothing else in these tests. The
        // receiver has to be a player of the machine being read, since otherwise the marker would
        // go elsewhere. Frames arrive in the order sent, so whatever the test sent earlier is read
        // before it. The tested bytes must differ from 0x7E.
        route_data(host, h2, receiver, {0x7E});
        std::vector<frame::DataToMachine> got;
        for (;;) {
            auto next = machine.next_frame();
            // A closed link or a frame of another type also ends the reading, so the tests then
            // compare what had been gathered up to there.
            if (!next || !std::holds_alternative<frame::DataToMachine>(*next)) return got;
            auto data = std::get<frame::DataToMachine>(std::move(*next));
            if (data.message == Bytes{0x7E}) return got;
            got.push_back(std::move(data));
        }
    }
    std::vector<ReceivedMessage> queued() {
        // Empties the host's own queue under its state lock, oldest message first, so a second
        // call returns just what came in between.
        std::vector<ReceivedMessage> all;
        std::lock_guard hold(host.state_lock);
        while (auto message = take_received(host.state())) all.push_back(std::move(*message));
        return all;
    }
};

TEST(Routing, DataReachesTheTargetsPlayersOnTheirOwnMachines) {
    const Bytes hello{0x22, 'h', 'i'};
    {
        SCOPED_TRACE("everyone but the sender");
        RoutingHost r;
        // Target 0 means everyone. The sender a is left out, while a2 on the same machine still
        // gets its copy. Each remote frame names the single player it is for, not the 0 that was
        // asked for.
        route_data(r.host, r.a, 0, hello);
        EXPECT_EQ(r.queued(), (std::vector<ReceivedMessage>{{hello, r.a, r.h1}, {hello, r.a, r.h2}}));
        EXPECT_EQ(r.remote_until_marker(r.two.far, r.a2), (std::vector<frame::DataToMachine>{{r.a, r.a2, hello}}));
        EXPECT_EQ(r.remote_until_marker(r.three.far, r.b), (std::vector<frame::DataToMachine>{{r.a, r.b, hello}}));
    }
    {
        SCOPED_TRACE("the other members of a group");
        RoutingHost r;
        // Of the members a, h1 and b, the sender a is skipped, which leaves h1 in the host's queue
        // and b on machine three. Machine two gets nothing, as its other player a2 is no member.
        route_data(r.host, r.a, r.group, hello);
        EXPECT_EQ(r.queued(), (std::vector<ReceivedMessage>{{hello, r.a, r.h1}}));
        EXPECT_TRUE(r.remote_until_marker(r.two.far, r.a2).empty());
        EXPECT_EQ(r.remote_until_marker(r.three.far, r.b), (std::vector<frame::DataToMachine>{{r.a, r.b, hello}}));
    }
    {
        SCOPED_TRACE("the sender's own id");
        RoutingHost r;
        // Naming the sender itself is no broadcast, so the sender is not skipped: a gets its own
        // message back over its link, and h1 gets its own through the host's queue.
        route_data(r.host, r.a, r.a, hello);
        EXPECT_EQ(r.remote_until_marker(r.two.far, r.a2), (std::vector<frame::DataToMachine>{{r.a, r.a, hello}}));
        route_data(r.host, r.h1, r.h1, hello);
        EXPECT_EQ(r.queued(), (std::vector<ReceivedMessage>{{hello, r.h1, r.h1}}));
    }
    struct Nowhere {
        const char* what;
        std::uint32_t target;
        Bytes bytes;
    };
    // None of the three may reach anyone. The target 0x1FFFFF is neither a player nor a group
    // here, and the other two go to everyone, so that it is their length alone, one byte over the
    // limit or zero, that stops them.
    for (const Nowhere& c : {Nowhere{"an unknown target", 0x1FFFFF, hello}, Nowhere{"257 bytes", 0, Bytes(257, 0x22)},
                             Nowhere{"no bytes", 0, {}}}) {
        SCOPED_TRACE(c.what);
        RoutingHost r;
        route_data(r.host, r.a, c.target, c.bytes);
        EXPECT_TRUE(r.queued().empty());
        EXPECT_TRUE(r.remote_until_marker(r.two.far, r.a2).empty());
        EXPECT_TRUE(r.remote_until_marker(r.three.far, r.b).empty());
    }
    RoutingHost r;
    // The longest message that still passes is 256 bytes. It is queued twice on the host, once for
    // h1 and once for h2.
    route_data(r.host, r.a, 0, Bytes(256, 0x22));
    EXPECT_EQ(r.queued().size(), 2u);
}

TEST(ReceiveQueue, AFullQueueDropsWithOneLineASession) {
    test::ProgramLog log;
    SessionState state;
    // Fills the queue to its last place with one-byte messages, each of which must be accepted.
    // The limit counts messages: the line expected below gives 65536 as waiting.
    for (std::size_t i = 0; i < receive_queue_limit; ++i) ASSERT_TRUE(queue_received(state, {{1}, 5, 6}));
    // The first message refused is the 3-byte one, so its size is what the line reports. The
    // second refusal is silent.
    EXPECT_FALSE(queue_received(state, {{1, 2, 3}, 5, 6}));
    EXPECT_FALSE(queue_received(state, {{1}, 5, 6}));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"net: dropping messages from another machine (3 bytes, 65536 waiting)"});
    (void)take_received(state);
    // There is room for one message again, so this one is refused for its 257 bytes. It adds no
    // line either, because the session has already written its one line, whatever the reason for
    // the drop.
    EXPECT_FALSE(queue_received(state, {Bytes(257), 5, 6}));
    EXPECT_EQ(log.lines().size(), 1u);

    // The record of having written the line belongs to the session's state, so a fresh state
    // writes again, here with an empty queue: 0 waiting.
    SessionState next_session;
    EXPECT_FALSE(queue_received(next_session, {Bytes(300), 5, 6}));
    EXPECT_EQ(log.last(), "net: dropping messages from another machine (300 bytes, 0 waiting)");
}

// A store whose session layer holds the session, as an open session leaves it.
struct StoreWithSession {
    // The parameter own becomes the store's player id, under which send_to_player sends. With 0
    // the store has no player yet.
    std::unique_ptr<NetStore> store = std::make_unique<NetStore>();
    explicit StoreWithSession(std::shared_ptr<DpSession> session, std::uint32_t own) {
        auto layer = std::make_shared<SessionLayer>();
        layer->put_session(std::move(session));
        *store->session.lock() = layer;
        store->own_player_id = own;
    }
};

TEST(SendToPlayer, TheHostsPlayerSendsThroughTheRoutes) {
    auto host = DpSession::make({});
    PairedMachine two(*host, 2);
    const std::uint32_t mine = made_for(*host, 1);
    const std::uint32_t theirs = made_for(*host, 2);
    LocalPlayer local(*host, mine);
    // Two changes reached the machine, one for each player made. Reading them here makes the next
    // frame the first one that a send could cause.
    for (int i = 0; i < 2; ++i) (void)two.far.next_frame();
    (void)local.take(*host, 1);  // the notice of the other machine's player
    const Bytes text{0x22, 'x'};

    StoreWithSession nobody_yet(host, 0);
    // With the own player id still 0 nothing is sent, although the target exists. The check on the
    // next frame shows it, as that frame already carries mine as its sender.
    send_to_player(*nobody_yet.store, 1, theirs, text);
    StoreWithSession sending(host, mine);
    // The target 5 names no player here, yet the message arrives addressed to theirs, because with
    // flags 0 the target is not used.
    send_to_player(*sending.store, 0, 5, text);  // flags 0: everyone, whatever the target
    const auto got = two.far.next_frame();
    EXPECT_EQ(got, SessionFrame(frame::DataToMachine{mine, theirs, text}));
    // The host's own player is the sender, so a message to everyone must leave nothing in the
    // host's queue.
    std::lock_guard hold(host->state_lock);
    EXPECT_TRUE(host->state().receive_queue.empty());
}

TEST(SendToPlayer, AJoinersDataTravelsToTheHostWhichDropsWhatIsTooLong) {
    LoopbackHost host;
    const std::uint32_t hosts_own = request(host.session(), ask::CreatePlayer{"Host", {}}).value();
    LocalPlayer at_host(host.session(), hosts_own);
    auto joined = host.join();
    ASSERT_TRUE(joined.ok());
    const std::uint32_t mine = request(**joined, ask::CreatePlayer{"Joiner", {}}).value();
    // This notice has to be taken first, or it would be counted as the message waited for below.
    ASSERT_EQ(at_host.take(host.session(), 1).size(), 1u);  // the joiner's player made

    StoreWithSession sending(*joined, mine);
    // The long message goes first on purpose. When the short one is then the first to arrive, the
    // long one was dropped and the link has outlived it.
    send_to_player(*sending.store, 1, hosts_own, Bytes(257, 0x22));
    send_to_player(*sending.store, 1, hosts_own, Bytes{0x22, 'o', 'k'});
    const auto got = at_host.take(host.session(), 1);
    EXPECT_EQ(got, (std::vector<ReceivedMessage>{{{0x22, 'o', 'k'}, mine, hosts_own}}));
    sending.store.reset();
    leave(*joined);
}

}  // namespace
}  // namespace zelk::net::dp_session
