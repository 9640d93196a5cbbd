// Copies of the game meet peers that do not keep to the session protocol, spoken by the test over
// loopback: a hosting copy (on a virtual display of its own, its keys typed) is sent what a
// joiner may not send, in its lobby and in a race with a machine the test plays; a joining copy
// is sent what a host may not send. Each is refused or dropped as the session's rules say, the
// copy goes on, and every copy ends cleanly. They run in a network namespace holding only
// loopback.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <bit>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "net/dp_session/announce.hpp"
#include "net/dp_session/error.hpp"
#include "net/dp_session/sockets.hpp"
#include "net/dp_session/wire_frame_bodies.hpp"
#include "net/hosting.hpp"
#include "net/message.hpp"
#include "net/player_message.hpp"
#include "net/race_message.hpp"
#include "net/store.hpp"
#include "session_rig.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/loopback.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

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

// A machine that takes part in the host's race speaking the protocol by hand: its player, ready
// from the start, answers the host's start and check requests (its record saying it races once
// the start is agreed) and its pings, on a thread of its own, until its link is shut.
class RacingPeer {
  public:
    // Joins, makes its player (the host's car) and puts it in the race group; false when the
    // host did not have it.
    bool join() {
        if (!peer_.join()) return false;
        host_ = peer_.host_player();
        std::uint32_t group = 0;
        for (const auto& numbered : peer_.welcome.groups)
            if (numbered.record.name == net::race_group_name) group = numbered.id;
        for (const auto& numbered : peer_.welcome.players)
            if (numbered.id == host_) record_ = numbered.record.data;
        record_.resize(16);
        record_[0] = net::player_flags::ready;
        for (std::size_t k = 3; k < record_.size(); ++k) record_[k] = 0;
        const auto made = peer_.ask(ask::CreatePlayer{"Rob", record_});
        if (!made || made->code != 0 || group == 0) return false;
        player_ = made->value;
        const auto grouped = peer_.ask(ask::AddToGroup{group, player_});
        if (!grouped || grouped->code != 0) return false;
        answering_ = std::thread([this] { answer(); });
        return true;
    }
    ~RacingPeer() { leave(); }
    // Shuts the link: the host destroys the player.
    void leave() {
        if (peer_.link) (void)peer_.link->link->shut_down();
        if (answering_.joinable()) answering_.join();
    }
    // A race message of its car to the host's player.
    void send_race_message(net::TaggedPlayerMessage message) {
        std::lock_guard hold(sending_);
        peer_.send_data(player_, host_, net::encode_message(net::message::OwnRaceMessage{0x81, std::move(message)}));
    }
    std::uint32_t player() const { return player_; }

  private:
    // A frame of the answering thread, which may meet the link shut by the test's leaving: a
    // failed write ends nothing.
    void send(const net::dp_session::SessionFrame& frame) { (void)wire::send_frame(*peer_.link->link, frame); }
    void answer() {
        std::uint32_t requests = peer_.requests;
        for (;;) {
            const auto got = peer_.link->next_frame();
            if (!got) return;
            std::lock_guard hold(sending_);
            if (const auto* ping = std::get_if<frame::Ping>(&*got)) {
                send(frame::Pong{ping->value});
                continue;
            }
            const auto* data = std::get_if<frame::DataToMachine>(&*got);
            if (!data || data->sender != host_) continue;
            const net::NetMessage message = net::classify_message(data->message);
            const auto* asked = std::get_if<net::message::NumberedSignal>(&message);
            if (!asked) continue;
            if (asked->flag && (record_[0] & net::player_flags::racing) == 0) {
                // The start agreed, it races: its last time -1 until it posts one.
                record_[0] = net::player_flags::racing;
                for (std::size_t k = 8; k < 12; ++k) record_[k] = 0xFF;
                send(frame::Request{++requests, ask::SetPlayerData{player_, record_}});
            }
            send(frame::DataToHost{player_, host_, net::encode_message(net::message::SignalAnswer{asked->flag, asked->number})});
        }
    }

    WelcomedPeer peer_;
    std::mutex sending_;  // the two threads' frames go on the link whole
    Bytes record_;
    std::uint32_t host_ = 0, player_ = 0;
    std::thread answering_;
};

TEST(Netplay, PeersBreakingTheProtocolAreRefusedAndTheHostGoesOn) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.PeersBreakingTheProtocolAreRefusedAndTheHostGoesOn");
}

TEST(InNamespace, PeersBreakingTheProtocolAreRefusedAndTheHostGoesOn) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    VirtualDisplay host_display("800x600x24");
    ASSERT_TRUE(host_display.running()) << host_display.why();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const std::filesystem::path host_log = dir.path() / "var/logfile.txt";
    const std::filesystem::path host_program_log = dir.path() / "zelk.log";
    PlayedGame host(host_display, dir.path(), {"--host", "--name", "Ann", "--port", std::to_string(port), "--then", "quit"});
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

    // A machine racing the host sends a position no car could hold: the host does not apply it,
    // says so, and races on, and so does a real joiner that joined after everything above.
    const std::filesystem::path joiner_log = dir.path() / "instances/2/var/logfile.txt";
    const std::filesystem::path joiner_program_log = dir.path() / "zelk-2.log";
    VirtualDisplay joiner_display("800x600x24");
    ASSERT_TRUE(joiner_display.running()) << joiner_display.why();
    std::optional<PlayedGame> joiner;
    {
        RacingPeer racer;
        ASSERT_TRUE(racer.join());
        joiner.emplace(joiner_display, dir.path(),
                       std::vector<std::string>{"--instance", "2", "--join", "127.0.0.1:" + std::to_string(port),
                                                "--name", "Bob", "--then", "quit"});
        ASSERT_TRUE(file_gets(joiner_log, "NET: Join complete")) << meeting_text(joiner_log) << joiner->log();
        // Every lobby's table shows the three players before anyone gets ready.
        for (PlayedGame* copy : {&host, &*joiner})
            EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 3; }).present());
        // From the chat button three to the right is the ready button (a step past it stays there:
        // the joiner's row has no course button), each key once the one before was taken; the host
        // gets ready last.
        for (PlayedGame* copy : {&*joiner, &host})
            ASSERT_TRUE(copy->wait_for(lobby_takes_keys) && lobby_keys(*copy, {"Right", "Right", "Right", "Return"}));
        ASSERT_TRUE(file_gets(host_log, "NET: Lets rally")) << meeting_text(host_log);
        for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
            ASSERT_TRUE(file_gets(log, "replay check: recording, clock 1000", 60s)) << meeting_text(log);
        std::vector<std::uint32_t> words(net::message_fields(net::message_kind_p).size(), 0);
        for (std::size_t axis = 0; axis < 3; ++axis) words[axis] = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
        racer.send_race_message(net::TaggedPlayerMessage{net::message_kind_p, words, {}});
        EXPECT_TRUE(file_gets(host_program_log, "net: player 1's message has values no car could hold: not applied"))
            << meeting_text(host_program_log);
        for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
            EXPECT_TRUE(file_gets(log, "replay check: recording, clock 2000", 60s)) << meeting_text(log);
        ASSERT_TRUE(leave_race(*joiner, joiner_log)) << meeting_text(joiner_program_log);
        ASSERT_TRUE(leave_race(host, host_log)) << meeting_text(host_program_log);
    }
    EXPECT_TRUE(file_gets(host_program_log, "net: new players let in again", 60s)) << meeting_text(host_program_log);

    // Both leave their lobbies cleanly, the joiner first.
    for (auto [copy, log] : {std::pair{&*joiner, joiner_program_log}, std::pair{&host, host_program_log}}) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys, 2) && lobby_keys(*copy, {"Escape"}));
        EXPECT_TRUE(file_gets(log, "menu::launch: the lobby is left; leaving (--then quit)", 60s)) << meeting_text(log);
    }
    EXPECT_EQ(joiner->stop(), 0);
    EXPECT_EQ(host.stop(), 0);
    for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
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
// the link going on; each copy says so in its log and ends without a fault (the first, which
// never opened its lobby, by itself with code 1).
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
        // The joiner says why and shows its lobby's notice that no session was joined; the run
        // ends after its lobby, so it waits for no key and leaves as a launch that did not do
        // what it was asked.
        EXPECT_TRUE(file_gets(joiner_program_log, "net: the session could not be opened (error 0x887700aa: no connection to the host)"))
            << meeting_text(joiner_program_log);
        EXPECT_TRUE(file_gets(joiner_program_log, "net: the session could not be joined"))
            << meeting_text(joiner_program_log);
        EXPECT_EQ(joiner.end_code(), 1) << meeting_text(joiner_program_log);
        EXPECT_NE(meeting_text(joiner_program_log).find("menu::launch: the lobby did not open; leaving (--then quit)"),
                  std::string::npos)
            << meeting_text(joiner_program_log);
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
