// A hosting copy of the game meets peers that do not keep to the session protocol, spoken by the
// test over loopback: each is refused or its frame dropped as the session's rules say, and the
// host goes on, so that a real joiner still joins it and both end cleanly. They run in a network
// namespace holding only loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_copies.hpp"
#include "net/dp_session/error.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "net/message.hpp"
#include "session_rig.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/loopback.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

using net::dp_session::SessionErrorKind;
using net::dp_session::SessionFrame;
using net::dp_session::rig::RawPeer;
namespace frame = net::dp_session::frame;
namespace wire = net::dp_session::wire;
namespace ask = net::dp_session::ask;

constexpr std::uint16_t port = 47710;

std::uint32_t code_of(SessionErrorKind kind) { return net::dp_session::result_code({kind, 0}); }

// The refusal a peer was sent, or none when the link ended (or went on) without one.
std::optional<std::uint32_t> refusal_of(RawPeer& peer) {
    const auto answer = peer.next_frame();
    const auto* refusal = answer ? std::get_if<frame::Refusal>(&*answer) : nullptr;
    return refusal ? std::optional(refusal->value) : std::nullopt;
}

// A peer that said this version's hello and was welcomed into the session.
struct WelcomedPeer {
    std::optional<RawPeer> link;
    frame::Welcome welcome;
    std::uint32_t requests = 0;

    // A new link and its hello; false when the host did not welcome it.
    bool join() {
        link.emplace(connect_loopback(port));
        link->send(frame::Hello{});
        const auto answer = link->next_but_pings();
        const auto* welcomed = answer ? std::get_if<frame::Welcome>(&*answer) : nullptr;
        if (welcomed) welcome = *welcomed;
        return welcomed != nullptr;
    }
    // The host's player: the one the first machine (the host's, peer 1) owns.
    std::uint32_t host_player() const {
        for (const auto& numbered : welcome.players)
            if (numbered.record.owner == net::dp_session::host_peer_id) return numbered.id;
        return 0;
    }
    // The reply to a request; its code and value, or none when the link ended first.
    std::optional<frame::Reply> ask(net::dp_session::SessionRequest body) {
        const std::uint32_t number = ++requests;
        link->send(frame::Request{number, std::move(body)});
        for (;;) {
            const auto answer = link->next_but_pings();
            if (!answer) return std::nullopt;
            if (const auto* reply = std::get_if<frame::Reply>(&*answer); reply && reply->number == number) return *reply;
        }
    }
    void send_data(std::uint32_t sender, std::uint32_t target, Bytes message) {
        link->send(frame::DataToHost{sender, target, std::move(message)});
    }
};

TEST(Netplay, PeersBreakingTheProtocolAreRefusedAndTheHostGoesOn) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.PeersBreakingTheProtocolAreRefusedAndTheHostGoesOn");
}

TEST(InNamespace, PeersBreakingTheProtocolAreRefusedAndTheHostGoesOn) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const std::filesystem::path host_log = dir.path() / "var/logfile.txt";
    const std::filesystem::path host_program_log = dir.path() / "zelk.log";
    GameCopy host(dir.path(), {"--host", "--name", "Ann", "--port", std::to_string(port), "--then", "quit"});
    ASSERT_TRUE(file_gets(host_log, "NET: Host complete")) << meeting_text(host_log);

    // A frame announcing more than a frame may hold ends the link before its bytes are read.
    {
        RawPeer oversized{connect_loopback(port)};
        Bytes head;
        wire::put_u32(head, 131'073);
        ASSERT_TRUE(oversized.link->write_all(head).ok());
        EXPECT_TRUE(oversized.next().empty());
    }
    // Another version's hello is refused with the version's code.
    {
        RawPeer older{connect_loopback(port)};
        frame::Hello hello;
        hello.magic.back() = '5';
        older.send(hello);
        EXPECT_EQ(refusal_of(older), code_of(SessionErrorKind::OtherVersion));
    }
    // A machine past the session's 64 is refused at once, while the others wait on their hellos.
    {
        std::vector<RawPeer> waiting;
        for (std::size_t i = 0; i < net::dp_session::most_machines; ++i) waiting.emplace_back(connect_loopback(port));
        // Every one of them counts once the host's accepting thread took it: the next is refused.
        ASSERT_TRUE(net::dp_session::rig::eventually([&] {
            RawPeer extra{connect_loopback(port)};
            return refusal_of(extra) == code_of(SessionErrorKind::NoNewPlayers);
        }));
    }

    // A welcomed machine whose requests and data overstep what it owns.
    WelcomedPeer rogue;
    ASSERT_TRUE(net::dp_session::rig::eventually([&] { return rogue.join(); }));
    const std::uint32_t host_player = rogue.host_player();
    ASSERT_NE(host_player, 0u);
    const auto too_long = rogue.ask(ask::CreatePlayer{std::string(300, 'n'), {}});
    ASSERT_TRUE(too_long);
    EXPECT_NE(too_long->code, 0u);
    const auto own = rogue.ask(ask::CreatePlayer{std::string("Ev\x01\x1b[2J\x7f" "e") + std::string(40, 'r'), {}});
    ASSERT_TRUE(own);
    ASSERT_EQ(own->code, 0u);
    const std::uint32_t rogue_player = own->value;
    // Another machine's player may not be put in a group by this one.
    const std::uint32_t group = rogue.welcome.groups.empty() ? 1 : rogue.welcome.groups.front().id;
    const auto grouped = rogue.ask(ask::AddToGroup{group, host_player});
    ASSERT_TRUE(grouped);
    EXPECT_NE(grouped->code, 0u);
    // Data as another machine's player, an empty message, and the host's own messages sent by a
    // player that is not the host.
    rogue.send_data(host_player, host_player, net::encode_message(net::message::HostLine{host_player, 0, {'x'}}));
    rogue.send_data(rogue_player, host_player, {});
    // (The host's lobby takes the new player into its table at its next refresh: until then a
    // message of the player is dropped unread, so the two go again until one is judged.)
    bool judged = false;
    for (int round = 0; round < 30 && !judged; ++round) {
        rogue.send_data(rogue_player, host_player, net::encode_message(net::message::HostLine{rogue_player, 0, {'h', 'i'}}));
        rogue.send_data(rogue_player, host_player, net::encode_message(net::message::NumberedSignal{true, 7}));
        judged = file_gets(host_program_log, "cannot be used and is dropped: a message only the host sends", 1s);
    }
    EXPECT_TRUE(judged) << meeting_text(host_program_log);
    // The host still answers the machine that broke its rules.
    const auto again = rogue.ask(ask::DestroyPlayer{rogue_player});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, 0u);

    // A real joiner still joins, and both leave cleanly.
    const std::filesystem::path joiner_log = dir.path() / "instances/2/var/logfile.txt";
    GameCopy joiner(dir.path(), {"--instance", "2", "--join", "127.0.0.1:" + std::to_string(port), "--name", "Bob",
                                 "--then", "quit"});
    ASSERT_TRUE(file_gets(joiner_log, "NET: Join complete")) << meeting_text(joiner_log);
    EXPECT_EQ(joiner.close(), 0);
    EXPECT_EQ(host.close(), 0);
    for (const std::filesystem::path log : {host_program_log, dir.path() / "zelk-2.log"})
        EXPECT_EQ(meeting_text(log).find("fatal::report"), std::string::npos) << meeting_text(log);
}

}  // namespace
}  // namespace zelk::test
