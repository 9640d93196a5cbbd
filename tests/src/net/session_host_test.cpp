// A hosted session over loopback: who is admitted and how the others are refused, the peer ids,
// the cap of 64 machines, a departure and the close.
#include <gtest/gtest.h>

#include <string_view>

#include "net/dp_session/keep_alive.hpp"
#include "net/dp_session/requests.hpp"
#include "net/dp_session/system_messages.hpp"
#include "session_rig.hpp"

namespace zelk::net::dp_session {
namespace {

using namespace rig;

// Takes the characters without a closing NUL, as passwords and player data are compared by exact
// length.
Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The name and the first byte of the instance id are there to be recognised again in a joiner's
// copy.
SessionSetup host_setup(SessionTiming timing = {}) {
    SessionSetup setup;
    setup.description.name = "Col de Turini";
    setup.description.instance_id[0] = 0x5A;
    setup.timing = timing;
    return setup;
}

TEST(SessionHost, JoinersAreGivenPeerIdsInTurnAndTheSessionAsItStands) {
    LoopbackHost host(host_setup());
    // Made before anyone joins, so a joiner can know this player only from the session as it was
    // handed over on joining, and not from a later change.
    const SessionResult own = request(host.session(), ask::CreatePlayer{"Host", bytes_of("record")});
    ASSERT_TRUE(own.ok());

    auto first = host.join();
    ASSERT_TRUE(first.ok()) << error_text(first.error());
    auto second = host.join();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ((*first)->local_peer_id(), 2u);
    EXPECT_EQ((*second)->local_peer_id(), 3u);
    {
        std::lock_guard hold((*second)->state_lock);
        const SessionState& copy = (*second)->state();
        EXPECT_EQ(copy.description.name, "Col de Turini");
        EXPECT_EQ(copy.description.instance_id[0], 0x5A);
        ASSERT_EQ(copy.players.size(), 1u);
        EXPECT_EQ(copy.players.at(own.value()), (SessionPlayer{"Host", bytes_of("record"), host_peer_id}));
    }

    // A machine that left does not give its id back.
    leave(*first);
    // Waits until the host has finished with the departed machine. Joining sooner could give 4
    // merely because 2 was still taken, which would prove nothing about ids being reused.
    ASSERT_TRUE(eventually([&] { return host.session().active_connections.load() == 1; }));
    auto third = host.join();
    ASSERT_TRUE(third.ok());
    EXPECT_EQ((*third)->local_peer_id(), 4u);
    leave(*second);
    leave(*third);
}

TEST(SessionHost, APasswordSessionWelcomesOnlyTheRightPasswordAndRefusesTheRestAfterTheDelay) {
    // Shortens just the delay named by the member pointer, so that the two refusals below do not
    // hold up the test for the usual time.
    SessionSetup setup = host_setup(with_short_wait(&SessionTiming::wrong_password_delay));
    password::Salt salt{};
    salt[3] = 9;
    // The session holds the stretched key and its salt, never the text. The flag is set by hand
    // here, because this setup goes straight to the session.
    setup.password = PasswordRecord{password::stretch_key(salt, bytes_of("lumière")), salt};
    setup.description.flags = session_password_required;
    LoopbackHost host(std::move(setup));

    struct Case {
        std::string_view password;
        bool welcomed;
    };
    // An empty password is treated as a wrong one, with the same words and the same delay. The
    // third case differs from the right password in a single accented letter.
    for (const Case& c : {Case{"lumière", true}, Case{"", false}, Case{"lumiere", false}}) {
        SCOPED_TRACE(c.password);
        const auto asked = std::chrono::steady_clock::now();
        auto joined = host.join(bytes_of(c.password));
        if (c.welcomed) {
            ASSERT_TRUE(joined.ok()) << error_text(joined.error());
            leave(*joined);
        } else {
            ASSERT_FALSE(joined.ok());
            EXPECT_EQ(error_text(joined.error()), "the password is wrong");
            // The time runs from before the join, so it also covers connecting. Only the lower
            // bound is checked, as a slow computer may take longer.
            EXPECT_GE(std::chrono::steady_clock::now() - asked, host.session().timing().wrong_password_delay);
        }
    }
}

TEST(SessionHost, ASessionClosedToNewMachinesRefusesThemWithItsOwnWords) {
    SessionSetup setup = host_setup();
    // The refusal has the same words as that of a full session, though nobody has joined here: the
    // flag alone is enough.
    setup.description.flags = session_no_new_machines;
    LoopbackHost host(std::move(setup));
    auto joined = host.join();
    ASSERT_FALSE(joined.ok());
    EXPECT_EQ(error_text(joined.error()), "the session takes no new players");
}

TEST(SessionHost, AHelloOfAnotherVersionIsRefusedAndOneNotOfThisProgramGetsNoWord) {
    LoopbackHost host(host_setup());
    {
        RawPeer machine(test::connect_loopback(host.port()));
        Bytes hello = wire::encode_frame(frame::Hello{});
        // The last byte of the hello is the digit of the version. Changing it alone leaves a hello
        // that is still recognised as this program's, so it is answered with a refusal, whose code
        // 0x887700E0 stands for another version, before the link ends.
        hello.back() = '5';
        machine.send_payload(hello);
        const auto refusal = machine.next_frame();
        ASSERT_TRUE(refusal && std::holds_alternative<frame::Refusal>(*refusal));
        EXPECT_EQ(std::get<frame::Refusal>(*refusal).value, 0x887700E0u);
        EXPECT_TRUE(machine.next().empty());
    }
    // The first has a wrong letter, the second is cut short and the third is a web request. Each
    // link ends without a frame, so a stranger learns nothing of what listens here. In the first
    // literal the escape stops at X, which is no hexadecimal digit; an A to F in its place would
    // be read as part of the number.
    for (const Bytes& stranger : {bytes_of("\x01XELKNET6"), Bytes{1, 'Z', 'E', 'L', 'K'}, bytes_of("GET / HTTP")}) {
        RawPeer machine(test::connect_loopback(host.port()));
        machine.send_payload(stranger);
        EXPECT_TRUE(machine.next().empty());
    }
}

TEST(SessionHost, AMachineThatSaysNothingIsDroppedWithoutAWord) {
    // The time allowed for the hello is shortened. When it has passed, the link must end without a
    // refusal and the connection must no longer be counted.
    LoopbackHost host(host_setup(with_short_wait(&SessionTiming::answer_limit)));
    RawPeer silent(test::connect_loopback(host.port()));
    EXPECT_TRUE(silent.next().empty());
    EXPECT_TRUE(eventually([&] { return host.session().active_connections.load() == 0; }));
}

TEST(SessionHost, SixtyFourMachinesAreServedAndTheSixtyFifthIsRefusedUntilOneLeaves) {
    LoopbackHost host(host_setup());
    std::vector<std::shared_ptr<DpSession>> joined;
    // The host does not count towards the 64. The joined sessions are kept in the vector so that
    // they stay connected while the next ones come.
    for (int i = 0; i < 64; ++i) {
        auto machine = host.join();
        ASSERT_TRUE(machine.ok()) << i << ": " << error_text(machine.error());
        joined.push_back(std::move(machine).value());
    }
    auto refused = host.join();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(error_text(refused.error()), "the session takes no new players");

    leave(joined.back());
    joined.pop_back();
    // A place becomes free when the host has noticed the departure, which happens on another
    // thread. Without this wait the next join could still meet a full session and be refused.
    ASSERT_TRUE(eventually([&] { return host.session().active_connections.load() == 63; }));
    auto admitted = host.join();
    ASSERT_TRUE(admitted.ok());
    joined.push_back(std::move(admitted).value());
    for (auto& machine : joined) leave(machine);
}

TEST(SessionHost, TheKeepAliveMeasuresEachJoinedMachineAndTellsThemAll) {
    SessionTiming timing;
    timing.ping_interval = 5ms;
    LoopbackHost host(host_setup(timing));
    ASSERT_TRUE(start_keep_alive(host.shared()));
    auto first = host.join();
    auto second = host.join();
    ASSERT_TRUE(first.ok() && second.ok());
    // Each joiner answers the pings through its own link; the host's table, sent to every
    // machine, comes to hold both of them.
    for (DpSession* joined : {first->get(), second->get()}) {
        // The lock is taken anew at each try and released in between, so the session's own threads
        // can bring in the next table.
        EXPECT_TRUE(eventually([&] {
            std::lock_guard hold(joined->state_lock);
            const auto& latency = joined->state().latency;
            return latency.contains(2) && latency.contains(3);
        }));
    }
    {
        std::lock_guard hold(host.session().state_lock);
        // The table holds the peers 2 and 3 and has no entry for the host itself. The pings still
        // waiting for an answer are limited for each peer, so a machine that never answers cannot
        // make the list grow without end.
        EXPECT_EQ(host.session().state().latency.size(), 2u);
        for (const auto& [peer, pings] : host.session().state().outstanding_pings)
            EXPECT_LE(pings.size(), outstanding_ping_limit) << peer;
    }
    leave(*first);
    // The machine that left is forgotten by the host's table, and so by the others.
    EXPECT_TRUE(eventually([&] {
        // Both conditions are read under one lock: the entry of the departed machine must be gone
        // while that of the remaining one is still there, so a table that was merely emptied does
        // not pass.
        std::lock_guard hold((*second)->state_lock);
        return !(*second)->state().latency.contains(2) && (*second)->state().latency.contains(3);
    }));
    leave(*second);
}

TEST(SessionHost, AMachineThatLeavesTakesItsPlayersWithItInAscendingOrder) {
    LoopbackHost host(host_setup());
    auto leaving = host.join();
    auto staying = host.join();
    ASSERT_TRUE(leaving.ok() && staying.ok());
    const SessionResult stays = request(**staying, ask::CreatePlayer{"Stays", {}});
    ASSERT_TRUE(stays.ok());
    // Notices are read through a player of the staying machine, which must therefore exist before
    // the other machine makes anything.
    LocalPlayer watcher(**staying, stays.value());

    std::vector<std::uint32_t> made;
    for (const char* name : {"One", "Two", "Three"}) {
        const SessionResult player = request(**leaving, ask::CreatePlayer{name, {}});
        ASSERT_TRUE(player.ok());
        made.push_back(player.value());
    }
    const SessionResult group = request(**leaving, ask::CreateGroup{"Crew", {}});
    ASSERT_TRUE(group.ok());
    // Clears the four notices of the creations, so the three read after the departure can only be
    // about the players destroyed.
    ASSERT_EQ(watcher.take(**staying, 4).size(), 4u);  // three players and the group made

    leave(*leaving);
    const auto notices = watcher.take(**staying, 3);
    ASSERT_EQ(notices.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(notices[i].bytes, notice::destroyed(made[i])) << i;
    {
        std::lock_guard hold((*staying)->state_lock);
        // Just the player Stays is left. The group outlives the machine that made it, although its
        // members' machine is gone.
        EXPECT_EQ((*staying)->state().players.size(), 1u);
        EXPECT_TRUE((*staying)->state().groups.contains(group.value()));
    }
    leave(*staying);
}

TEST(SessionHost, CloseSendsEveryMachineTheGoodbyeAndShutsAStuckOneAtItsDeadline) {
    auto host = DpSession::make(host_setup());
    test::LoopbackListener listener;
    std::vector<RawPeer> machines;
    for (int i = 0; i < 2; ++i) {
        machines.emplace_back(test::connect_loopback(listener.port()));
        peer::start_machine(host, socket_stream(listener.accept()));
        machines.back().send(frame::Hello{});
        const auto welcome = machines.back().next_frame();
        ASSERT_TRUE(welcome && std::holds_alternative<frame::Welcome>(*welcome));
    }
    // The third machine's welcome goes out; then it stops reading.
    auto stuck = std::make_shared<HeldStreamState>();
    // One write is let through, which the welcome uses up. The goodbye is then held back, as it
    // would be by a machine that no longer reads.
    stuck->writes_allowed = 1;
    stuck->give(wire::encode_frame(frame::Hello{}));
    peer::start_machine(host, std::make_unique<HeldStream>(stuck));
    ASSERT_TRUE(eventually([&] {
        std::lock_guard hold(stuck->lock);
        return stuck->written.size() == 1;
    }));
    // A welcome on the wire does not yet show that the machine is listed among the peers. Waiting
    // for all three makes sure that the close has every one of them to deal with.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard hold(host->peer_lock);
        return host->peers().size() == 3;
    }));
    int ended = 0;
    host->set_end_action([&] { ++ended; });

    const auto closing = std::chrono::steady_clock::now();
    close(*host);
    // The held write uses up the whole deadline, so the close cannot return earlier. Afterwards
    // the stuck stream must have been shut at least once, and the end action must have run exactly
    // once.
    EXPECT_GE(std::chrono::steady_clock::now() - closing, host->timing().close_deadline);
    EXPECT_EQ(ended, 1);
    {
        std::lock_guard hold(stuck->lock);
        EXPECT_GE(stuck->shut_downs, 1);
    }
    // The stuck machine must not cost the others their goodbye. Pings may come before it; after it
    // the link has to end.
    for (RawPeer& machine : machines) {
        const auto goodbye = machine.next_but_pings();
        EXPECT_TRUE(goodbye && std::holds_alternative<frame::Goodbye>(*goodbye));
        EXPECT_TRUE(machine.next().empty());
    }
    // The test gives up its own hold, so the session goes away only if no thread, peer or action
    // still holds on to it.
    std::weak_ptr<DpSession> gone = host;
    host.reset();
    EXPECT_TRUE(released(gone));
}

TEST(SessionHost, AMachineMidwayThroughItsHelloWhenTheSessionClosesIsNotWelcomed) {
    auto host = DpSession::make(host_setup());
    test::LoopbackListener listener;
    RawPeer machine(test::connect_loopback(listener.port()));
    peer::start_machine(host, socket_stream(listener.accept()));
    // The close comes after the link is accepted but before the hello is sent. The late hello must
    // bring neither a welcome nor an entry among the peers.
    close(*host);
    machine.send(frame::Hello{});
    EXPECT_TRUE(machine.next().empty());
    std::lock_guard hold(host->peer_lock);
    EXPECT_TRUE(host->peers().empty());
}

TEST(SessionHost, CloseWakesTheHostsListenerOnce) {
    test::LoopbackListener listener;
    DpSession session(host_setup());
    session.set_wake_address(WakeAddress{listener.port()});
    // The close runs on its own thread while this one waits in accept, as a host's listening
    // thread would. The connection accepted is the one that the close makes to the wake address.
    std::thread closing([&] { close(session); });
    EXPECT_TRUE(listener.accept().valid());
    closing.join();
    EXPECT_TRUE(session.stop_signal()->is_stopped());
    // The address is taken out when it is used, so a later close would find none and would not
    // connect again.
    EXPECT_FALSE(session.take_wake_address().has_value());
}

}  // namespace
}  // namespace zelk::net::dp_session
