// A hosting copy of the game meets peers that do not keep to the session protocol, spoken by the
// test over loopback: each is refused or its frame dropped as the session's rules say, and the
// host goes on, so that a real joiner still joins it and both end cleanly. They run in a network
// namespace holding only loopback.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game_copies.hpp"
#include "net/dp_session/announce.hpp"
#include "net/dp_session/error.hpp"
#include "net/dp_session/sockets.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "net/hosting.hpp"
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

// A host played by the test at a port of 127.0.0.1: it answers the LAN search for its session,
// takes one joining machine and says what the test has it say.
class FakeHost {
  public:
    explicit FakeHost(std::uint16_t port) : port_(port), listener_(port) {
        description_.name = "Fake";
        description_.instance_id = {0x46, 0x41, 0x4B, 0x45};
        description_.application_id = net::application_id;
        description_.flags = net::hosted_session_flags;
        description_.max_players = 8;
        description_.current_players = 1;
        description_.user_words = {23, 1, 0, 0};
        auto bound = net::bind_udp("127.0.0.1", port);
        EXPECT_TRUE(bound.ok());
        if (!bound.ok()) return;
        answers_ = std::move(bound.value());
        const timeval limit{0, 100'000};
        (void)::setsockopt(answers_.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        answering_ = std::thread([this] { answer_searches(); });
    }
    ~FakeHost() {
        stopping_.store(true);
        if (answering_.joinable()) answering_.join();
    }

    // The welcome of a session holding the host's player in the race group.
    frame::Welcome welcome() const {
        frame::Welcome welcome;
        welcome.peer_id = net::dp_session::first_joiner_peer_id;
        welcome.description = description_;
        welcome.players.push_back({host_player, {"Fake", Bytes(16, 0), net::dp_session::host_peer_id}});
        welcome.groups.push_back({race_group, {std::string(net::race_group_name), {}, net::dp_session::host_peer_id,
                                               {host_player}}});
        return welcome;
    }
    // The joining machine's link once it has said its hello; none when no hello came.
    std::optional<RawPeer> joiner() {
        RawPeer link{listener_.accept()};
        const auto hello = link.next_frame();
        if (!hello || !std::holds_alternative<frame::Hello>(*hello)) return std::nullopt;
        return link;
    }
    // Grants the joiner's requests, as a host would, until its player is in the race group; that
    // player's id, 0 when the link ended first.
    std::uint32_t serve_until_grouped(RawPeer& link) {
        std::uint32_t next = race_group + 1, player = 0;
        for (;;) {
            const auto got = link.next_frame();
            if (!got) return 0;
            const auto* request = std::get_if<frame::Request>(&*got);
            if (!request) continue;
            std::uint32_t value = 0;
            if (const auto* create = std::get_if<ask::CreatePlayer>(&request->body)) {
                value = player = next++;
                link.send(frame::Change{net::dp_session::event::PlayerCreated{
                    player, {create->name, create->data, net::dp_session::first_joiner_peer_id}}});
            } else if (const auto* add = std::get_if<ask::AddToGroup>(&request->body)) {
                link.send(frame::Change{net::dp_session::event::AddedToGroup{add->group, add->player}});
            }
            link.send(frame::Reply{request->number, 0, value});
            if (std::holds_alternative<ask::AddToGroup>(request->body)) return player;
        }
    }

    static constexpr std::uint32_t host_player = 0x100001, race_group = 0x100002;

  private:
    void answer_searches() {
        std::uint8_t buffer[net::discovery::request_buffer_size];
        while (!stopping_.load()) {
            sockaddr_storage from{};
            socklen_t size = sizeof from;
            const ssize_t got = ::recvfrom(answers_.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got <= 0) continue;
            const auto answer = net::discovery::answer_to({buffer, static_cast<std::size_t>(got)}, description_, port_);
            if (answer) (void)::sendto(answers_.get(), answer->data(), answer->size(), 0, reinterpret_cast<sockaddr*>(&from), size);
        }
    }

    std::uint16_t port_;
    LoopbackListener listener_;
    net::dp_session::SessionDesc description_;
    net::UniqueFd answers_;
    std::atomic<bool> stopping_{false};
    std::thread answering_;
};

// A copy of the game joins hosts played by the test: one whose welcome holds more players than a
// session has is not joined, and one that sends data as no player of the session has it dropped,
// the link going on; each copy says so in its log and ends cleanly.
TEST(Netplay, AJoinerRefusesWhatAHostBreakingTheProtocolSends) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.AJoinerRefusesWhatAHostBreakingTheProtocolSends");
}

TEST(InNamespace, AJoinerRefusesWhatAHostBreakingTheProtocolSends) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const std::filesystem::path joiner_log = dir.path() / "instances/2/var/logfile.txt";
    const std::filesystem::path joiner_program_log = dir.path() / "zelk-2.log";
    const std::vector<std::string> joining{"--instance", "2", "--join", "127.0.0.1:" + std::to_string(port + 1),
                                           "--name", "Bob", "--then", "quit"};

    // A welcome of 65 players.
    {
        FakeHost host(port + 1);
        GameCopy joiner(dir.path(), joining);
        auto link = host.joiner();
        ASSERT_TRUE(link);
        frame::Welcome crowded = host.welcome();
        for (std::uint32_t k = 1; crowded.players.size() <= net::dp_session::most_players; ++k)
            crowded.players.push_back({FakeHost::race_group + k, {"Crowd", {}, net::dp_session::host_peer_id}});
        link->send(crowded);
        // The joiner says why and shows its lobby's notice that no session was joined.
        EXPECT_TRUE(file_gets(joiner_program_log, "net: the session could not be opened (error 0x887700aa: no connection to the host)"))
            << meeting_text(joiner_program_log);
        EXPECT_TRUE(file_gets(joiner_program_log, "net: the session could not be joined"))
            << meeting_text(joiner_program_log);
        EXPECT_EQ(joiner.close(), 0);
        const std::string joined = meeting_text(joiner_log);
        EXPECT_EQ(joined.find("NET: Join complete"), std::string::npos) << joined;
        EXPECT_EQ(meeting_text(joiner_program_log).find("fatal::report"), std::string::npos);
    }
    std::filesystem::remove(joiner_log);
    std::filesystem::remove(joiner_program_log);

    // Data as the session layer itself (sender 0); what the host sends after it still arrives.
    {
        FakeHost host(port + 2);
        std::vector<std::string> again = joining;
        again[3] = "127.0.0.1:" + std::to_string(port + 2);
        GameCopy joiner(dir.path(), again);
        auto link = host.joiner();
        ASSERT_TRUE(link);
        link->send(host.welcome());
        const std::uint32_t joined_player = host.serve_until_grouped(*link);
        ASSERT_NE(joined_player, 0u);
        ASSERT_TRUE(file_gets(joiner_log, "NET: Join complete")) << meeting_text(joiner_log);
        link->send(frame::DataToMachine{0, joined_player, {0x31, 0, 0, 0}});
        EXPECT_TRUE(file_gets(joiner_program_log, "net: the host sent data as player 0, who is not in the session: dropped"))
            << meeting_text(joiner_program_log);
        link->send(frame::PutOut{});
        EXPECT_TRUE(file_gets(joiner_program_log, "net: the host put this machine out of the session"))
            << meeting_text(joiner_program_log);
        EXPECT_EQ(joiner.close(), 0);
        EXPECT_EQ(meeting_text(joiner_program_log).find("fatal::report"), std::string::npos)
            << meeting_text(joiner_program_log);
    }
}

}  // namespace
}  // namespace zelk::test
