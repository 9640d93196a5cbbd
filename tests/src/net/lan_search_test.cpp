// A host and a searching machine in one network namespace of the test's own: what the search
// lists and for how long, which replies it keeps, the worker that gives up and the search that
// starts over, and what the host answers.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "tcp_host_rig.hpp"
#include "zelk/test/net_namespace.hpp"

namespace zelk::net::tcp_rig {
namespace {

TEST(LanSearch, AHostIsListedFromTheSecondSearchUntilFourSecondsAfterItsLastReply) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.SearchListsAHostFromTheSecondSearch");
}

TEST(InNamespace, SearchListsAHostFromTheSecondSearch) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    SearchClock clock;
    TcpHost a(description_of(1));
    const std::uint16_t port = a.port();
    ASSERT_NE(port, 0);

    // The first search's request gets the answer that the second search lists (a quick answer
    // may even be in before the first search reads the table).
    (void)discovery::search("", port, application);
    ASSERT_TRUE(eventually([&] { return discovery::host_of(id_of(1)).has_value(); }));

    clock.set(1000ms);
    a.set_players(3, 8);
    const auto second = discovery::search("   ", port, application);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].session.name, "Forest stage");
    EXPECT_EQ(address_text(second[0].host_address), "127.0.0.1:" + std::to_string(port));
    // The answer to the second search, with its three players, is in before the host closes.
    ASSERT_TRUE(eventually([] {
        const auto found = read_table();
        return found.size() == 1 && found[0].session.current_players == 3;
    }));
    dp_session::close_slot(a.layer);

    clock.set(1000ms + 3900ms);
    EXPECT_EQ(read_table().size(), 1u);
    clock.set(1000ms + 4000ms);
    EXPECT_TRUE(read_table().empty());
}

// The host of the two-namespace search: it hosts on port 47624 once its end of the veth pair
// is set up, says so in a file and closes when the searcher leaves another file.
TEST(InNamespace, HostForABroadcastSearch) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    const char* ready = std::getenv("ZELK_TEST_READY_FILE");
    const char* stop = std::getenv("ZELK_TEST_STOP_FILE");
    if (!ready || !stop) GTEST_SKIP() << "runs only as the host of LanSearch.AHostOnTheOtherEndOfALinkIsFoundByBroadcast";
    announce_nothing();
    ASSERT_TRUE(eventually([] { return test::shell("ip -4 addr show dev vb | grep -q 10.200.0.1/24") == 0; }));
    TcpHost a(description_of(7, "Across"), 47624);
    ASSERT_EQ(a.port(), 47624);
    ASSERT_EQ(test::shell(std::string("touch ") + ready), 0);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(stop); }));
}

TEST(LanSearch, AHostOnTheOtherEndOfALinkIsFoundByBroadcast) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.SearchByBroadcastAcrossALink");
}

// Two namespaces joined by a veth pair, 10.200.0.2 (this one, the searcher) and 10.200.0.1
// (the host's).
TEST(InNamespace, SearchByBroadcastAcrossALink) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    const test::TempDir files;
    const auto ready = files.path() / "ready";
    const auto stop = files.path() / "stop";
    test::NamespaceProcess host("InNamespace.HostForABroadcastSearch",
                                {"ZELK_TEST_READY_FILE=" + ready.string(), "ZELK_TEST_STOP_FILE=" + stop.string()});
    ASSERT_TRUE(host.entered());
    const std::string pid = std::to_string(host.pid());
    ASSERT_EQ(test::shell("ip link add va type veth peer name vb netns " + pid), 0);
    ASSERT_EQ(test::shell("ip addr add 10.200.0.2/24 dev va && ip link set va up && ip route add default dev va"), 0);
    ASSERT_EQ(test::shell("nsenter -t " + pid + " -n sh -c 'ip addr add 10.200.0.1/24 dev vb && ip link set vb up'"), 0);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(ready); }));

    // A new link takes a moment to carry anything: the search repeats as the lobby's does.
    ASSERT_TRUE(eventually([] { return test::shell("ip -o link show va | grep -q 'state UP'") == 0; }));
    SearchClock clock;
    ASSERT_TRUE(eventually([] {
        (void)discovery::search("", 47624, application);
        std::this_thread::sleep_for(10ms);
        return discovery::host_of(id_of(7)).has_value();
    }));
    EXPECT_EQ(address_text(*discovery::host_of(id_of(7))), "10.200.0.1:47624");
    const auto listed = discovery::search("", 47624, application);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].session.name, "Across");

    ASSERT_EQ(test::shell("touch " + stop.string()), 0);
    const auto ended = host.wait();
    EXPECT_EQ(ended.exit_code, 0) << ended.output;
    EXPECT_NE(ended.output.find("[  PASSED  ] 1 test"), std::string::npos) << ended.output;
}

TEST(LanSearch, RepliesThatCannotBeUsedAreDroppedAndA65thSessionTakesTheOldestPlace) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.RepliesAreCheckedAndBounded");
}

TEST(InNamespace, RepliesAreCheckedAndBounded) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    SearchClock clock;
    // A host played by hand: the search's request tells it where to answer.
    const UniqueFd hand = test_socket();
    EXPECT_TRUE(discovery::search("127.0.0.1:" + std::to_string(port_of(hand)), 47624, application).empty());
    const auto request = receive(hand);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->bytes.size(), 24u);
    const SocketAddress searcher = request->from;

    const auto reply_of = [](std::uint8_t instance, std::uint32_t port, Id16 app = application) {
        auto session = description_of(instance);
        session.application_id = app;
        Bytes bytes = discovery::reply_datagram(0, session);
        bytes[8] = static_cast<std::uint8_t>(port);
        bytes[9] = static_cast<std::uint8_t>(port >> 8);
        bytes[10] = static_cast<std::uint8_t>(port >> 16);
        return bytes;
    };
    const Bytes whole = reply_of(30, 3000);
    send_to(hand, std::span(whole).first(11), searcher);
    send_to(hand, reply_of(31, 0), searcher);
    send_to(hand, reply_of(32, 65536), searcher);
    send_to(hand, reply_of(20, 3000, id_of(0x99)), searcher);
    send_to(hand, reply_of(21, 3000), searcher);
    // The worker takes the datagrams in order: once the last is in, so are the others.
    ASSERT_TRUE(eventually([] { return discovery::host_of(id_of(21)).has_value(); }));
    EXPECT_FALSE(discovery::host_of(id_of(30)));
    EXPECT_FALSE(discovery::host_of(id_of(31)));
    EXPECT_FALSE(discovery::host_of(id_of(32)));
    EXPECT_EQ(address_text(*discovery::host_of(id_of(20))), "127.0.0.1:3000");  // kept, but not listed
    auto listed = read_table();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].session.instance_id, id_of(21));

    // Sessions 100 to 161 fill the table to 64, each heard a moment after the one before.
    for (std::uint8_t instance = 100; instance < 162; ++instance) {
        clock.set(std::chrono::milliseconds(instance));
        send_to(hand, reply_of(instance, 3000), searcher);
        ASSERT_TRUE(eventually([&] { return discovery::host_of(id_of(instance)).has_value(); }));
    }
    clock.set(500ms);
    send_to(hand, reply_of(200, 3000), searcher);
    ASSERT_TRUE(eventually([] { return discovery::host_of(id_of(200)).has_value(); }));
    // Sessions 20 and 21 were heard first, at the same moment: one of them gave its place.
    EXPECT_EQ(discovery::host_of(id_of(20)).has_value() + discovery::host_of(id_of(21)).has_value(), 1);
    EXPECT_TRUE(discovery::host_of(id_of(100)));
    EXPECT_EQ(read_table().size(), 64u - discovery::host_of(id_of(20)).has_value());
}

// The worker's first source fails every receive; later ones are the socket's own.
class FailingSource final : public discovery::DatagramSource {
  public:
    explicit FailingSource(std::vector<int>& waits, std::mutex& lock) : waits_(waits), lock_(lock) {}
    discovery::Received receive(std::span<std::uint8_t>) override { return {0, std::nullopt, EIO}; }
    void wait(std::chrono::milliseconds pause) override {
        std::lock_guard hold(lock_);
        waits_.push_back(static_cast<int>(pause.count()));
    }

  private:
    std::vector<int>& waits_;
    std::mutex& lock_;
};

TEST(LanSearch, AWorkerThatGivesUpIsMadeAgainByTheNextSearch) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheNextSearchStartsOver");
}

TEST(InNamespace, TheNextSearchStartsOver) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    std::mutex lock;
    std::vector<int> waits;
    int made = 0;
    discovery::testing::set_source_maker([&](int socket) -> std::unique_ptr<discovery::DatagramSource> {
        if (made++ == 0) return std::make_unique<FailingSource>(waits, lock);
        return discovery::socket_source(socket);
    });
    TcpHost a(description_of(1));

    (void)discovery::search("", a.port(), application);
    ASSERT_TRUE(eventually([] { return !discovery::testing::holds_search_socket(); }));
    {
        std::lock_guard hold(lock);
        EXPECT_EQ(waits, (std::vector<int>{50, 100, 200, 400, 800, 1000, 1000, 1000, 1000, 1000, 1000}));
    }
    EXPECT_FALSE(discovery::host_of(id_of(1)));

    (void)discovery::search("", a.port(), application);
    EXPECT_EQ(made, 2);
    ASSERT_TRUE(eventually([] { return discovery::host_of(id_of(1)).has_value(); }));
    EXPECT_EQ(discovery::search("", a.port(), application).size(), 1u);
    discovery::testing::set_source_maker(nullptr);
}

TEST(HostAnswer, ARequestIsAnsweredWithTheCurrentRecord) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheHostAnswersWithItsCurrentRecord");
}

TEST(InNamespace, TheHostAnswersWithItsCurrentRecord) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    announce_nothing();
    TcpHost a(description_of(1, "Forest"));
    const UniqueFd asking = test_socket();
    const auto host = SocketAddress::ipv4(0x7F000001u, a.port());
    const auto request = discovery::request_datagram(application);

    send_to(asking, request, host);
    const auto answer = receive(asking);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->bytes.size(), 12u + 64u + 6u);
    const auto reply = discovery::read_reply(answer->bytes);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->port, a.port());
    EXPECT_EQ(reply->session.current_players, 1u);

    a.set_players(8, 8);  // the session just filled up
    send_to(asking, request, host);
    const auto full = receive(asking);
    ASSERT_TRUE(full);
    const auto full_reply = discovery::read_reply(full->bytes);
    ASSERT_TRUE(full_reply);
    EXPECT_EQ(full_reply->session.current_players, 8u);
    EXPECT_EQ(full_reply->session.max_players, 8u);
}

}  // namespace
}  // namespace zelk::net::tcp_rig
