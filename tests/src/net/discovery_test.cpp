// The pieces of finding a session that need no network: the choice of a search's targets, the
// discovery datagrams, the table of hosts heard, the host's answer rules and the mDNS names.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/dp_session/announce.hpp"
#include "net/dp_session/discovery.hpp"
#include "net/dp_session/discovery_targets.hpp"
#include "net/dp_session/found_hosts.hpp"
#include "net/bonjour/bonjour.hpp"

namespace zelk::net::discovery {
namespace {

using namespace std::chrono_literals;

// Keeps the order, so comparing the texts checks the sequence of targets as well as which ones
// were chosen.
std::vector<std::string> texts_of(const std::vector<SocketAddress>& addresses) {
    std::vector<std::string> texts;
    for (const auto& address : addresses) texts.push_back(address_text(address));
    return texts;
}

// inet_pton writes network byte order, while the socket address is built from a host-order number,
// hence the ntohl. A bad text is reported with EXPECT, since ASSERT cannot be used in a function
// that returns a value.
SocketAddress v4(const char* text, std::uint16_t port) {
    in_addr address{};
    EXPECT_EQ(::inet_pton(AF_INET, text, &address), 1) << text;
    return SocketAddress::ipv4(ntohl(address.s_addr), port);
}

// The host text stays empty, which makes this a LAN search until a test types a host.
TargetSources lan_search(std::uint16_t port) {
    TargetSources sources;
    sources.port = port;
    return sources;
}

TEST(SearchTargets, ALanSearchGoesToEachPlaceOnceInOrder) {
    TargetSources sources;
    sources.host_text = " \t\xC2\xA0 ";  // spaces of several kinds make a LAN search
    sources.port = 47624;
    sources.tailscale_peers = {{192, 0, 2, 7}, {127, 0, 0, 1}, {192, 0, 2, 7}, {192, 0, 2, 9}};
    sources.remembered_host = "192.0.2.9";
    sources.heard = {v4("198.51.100.1", 5000), v4("192.0.2.7", 47624), v4("198.51.100.1", 5000)};
    EXPECT_EQ(texts_of(choose_targets(sources)),
              (std::vector<std::string>{"255.255.255.255:47624", "127.0.0.1:47624", "192.0.2.7:47624",
                                        "192.0.2.9:47624", "198.51.100.1:5000"}));
}

TEST(SearchTargets, AtMostSixtyFourHeardAddressesAreTaken) {
    TargetSources sources = lan_search(47624);
    // The ports differ, so the 70 addresses are distinct although the host is the same. Ports 6000
    // to 6063 make the 64 that are taken, after the two fixed targets.
    for (std::uint16_t i = 0; i < 70; ++i) sources.heard.push_back(v4("198.51.100.1", static_cast<std::uint16_t>(6000 + i)));
    const auto targets = choose_targets(sources);
    ASSERT_EQ(targets.size(), 2u + heard_targets_most);
    EXPECT_EQ(address_text(targets.back()), "198.51.100.1:6063");
}

TEST(SearchTargets, ATypedHostIsTheOnlyTarget) {
    struct Case {
        const char* typed;
        std::vector<std::string> targets;
    };
    // A port in the text wins over the search's port, which fills in when none is typed. A port
    // that is no number, or is 65536, one past the largest, gives no target at all and does not
    // fall back to a LAN search.
    const Case cases[] = {
        {"10.0.0.5:3000", {"10.0.0.5:3000"}},
        {"  10.0.0.5  ", {"10.0.0.5:47624"}},
        {"[::1]:3000", {"[::1]:3000"}},
        {"10.0.0.5:notaport", {}},
        {"10.0.0.5:65536", {}},
    };
    for (const auto& c : cases) {
        TargetSources sources = lan_search(47624);
        sources.host_text = c.typed;
        // A peer and a remembered host are present in each case to show that a typed host shuts
        // them out.
        sources.tailscale_peers = {{192, 0, 2, 7}};
        sources.remembered_host = "192.0.2.9";
        EXPECT_EQ(texts_of(choose_targets(sources)), c.targets) << c.typed;
    }
}

TEST(SearchTargets, ARememberedHostThatIsAPeerGetsOneRequest) {
    TargetSources sources = lan_search(3000);
    sources.tailscale_peers = {{192, 0, 2, 7}};
    // The remembered host carries no port and gets the search's 3000, which makes it equal to the
    // peer's target.
    sources.remembered_host = "192.0.2.7";
    EXPECT_EQ(texts_of(choose_targets(sources)),
              (std::vector<std::string>{"255.255.255.255:3000", "127.0.0.1:3000", "192.0.2.7:3000"}));
}

// Only the first byte differs between ids, which is enough to keep up to 256 of them apart.
Id16 id_of(std::uint8_t first) {
    Id16 id{};
    id[0] = first;
    return id;
}

SessionDesc session_of(std::uint8_t instance, std::uint8_t application, std::string name = "Forest") {
    SessionDesc session;
    session.name = std::move(name);
    session.instance_id = id_of(instance);
    session.application_id = id_of(application);
    session.max_players = 8;
    session.current_players = 1;
    return session;
}

TEST(DiscoveryDatagrams, OnlyExactRequestsForTheApplicationAreAnswered) {
    const Id16 application = id_of(7);
    // A request is 24 bytes: eight of magic, then the 16 of the application id. So byte 7 is the
    // last of the magic, byte 8 the first of the id, and 23 bytes are one too few.
    const auto request = request_datagram(application);
    std::vector<std::uint8_t> longer(request.begin(), request.end());
    longer.push_back(0);
    std::vector<std::uint8_t> other_application(request.begin(), request.end());
    other_application[8] = 8;
    std::vector<std::uint8_t> other_magic(request.begin(), request.end());
    other_magic[7] = '5';
    const std::span<const std::uint8_t> whole(request);

    EXPECT_TRUE(is_request_for(whole, application));
    EXPECT_FALSE(is_request_for(whole.first(23), application));
    EXPECT_FALSE(is_request_for(longer, application));
    EXPECT_FALSE(is_request_for(other_application, application));
    EXPECT_FALSE(is_request_for(other_magic, application));

    const SessionDesc session = session_of(1, 7, "Forest");
    const auto answer = answer_to(whole, session, 47624);
    ASSERT_TRUE(answer);
    // Twelve bytes up to the end of the port, 64 of fixed record, then the name without padding:
    // for "Forest" that is 82.
    EXPECT_EQ(answer->size(), 12u + 64u + session.name.size());
    EXPECT_FALSE(answer_to(whole.first(23), session, 47624));
    EXPECT_FALSE(answer_to(other_application, session, 47624));
}

TEST(DiscoveryDatagrams, RepliesWithoutAWholeRecordOrAPortAreDropped) {
    const SessionDesc session = session_of(1, 7);
    const Bytes reply = reply_datagram(3000, session);
    const auto read = read_reply(reply);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->port, 3000);
    EXPECT_EQ(read->session, session);

    // Eleven bytes end inside the port, and one byte less than the whole cuts the record's end.
    EXPECT_FALSE(read_reply(std::span(reply).first(11)));
    EXPECT_FALSE(read_reply(std::span(reply).first(reply.size() - 1)));
    // The port fills four bytes, lowest first, so a value past 16 bits can arrive: 65536 is
    // written 00 00 01 00. Zero and 65536 lie just outside the usable range on either side.
    for (const std::uint32_t port : {0u, 65536u}) {
        Bytes bad = reply;
        bad[8] = static_cast<std::uint8_t>(port);
        bad[9] = static_cast<std::uint8_t>(port >> 8);
        bad[10] = static_cast<std::uint8_t>(port >> 16);
        bad[11] = 0;
        EXPECT_FALSE(read_reply(bad)) << port;
    }
    // Unlike a request, which must have its exact length, a reply may carry extra bytes after its
    // record.
    Bytes trailing = reply;
    trailing.push_back(0xEE);
    EXPECT_TRUE(read_reply(trailing));
}

// A made-up clock keeps these tests free of real time; starting at 1000 s leaves room to step back
// before it.
const auto start_time = std::chrono::steady_clock::time_point{} + 1000s;

TEST(FoundHostsTable, AnEntryIsListedUntilFourWholeSecondsAfterItsLastReply) {
    FoundHosts table;
    ASSERT_TRUE(table.take_reply(session_of(1, 7), v4("10.200.0.1", 3000), start_time));
    EXPECT_EQ(table.listed(id_of(7), start_time + 3900ms).size(), 1u);
    EXPECT_EQ(table.listed(id_of(7), start_time - 1s).size(), 1u);  // heard after now: stays
    // At exactly four seconds the entry is no longer listed, and the listing also drops it from
    // the table, as the size shows.
    EXPECT_EQ(table.listed(id_of(7), start_time + 4000ms).size(), 0u);
    EXPECT_EQ(table.size(), 0u);
}

TEST(FoundHostsTable, ListsTheApplicationsSessionsLeastRecentlyHeardFirst) {
    FoundHosts table;
    // Put in with the latest time first, so that the order of insertion cannot pass for the order
    // of hearing.
    ASSERT_TRUE(table.take_reply(session_of(1, 7, "late"), v4("10.200.0.1", 3000), start_time + 2s));
    ASSERT_TRUE(table.take_reply(session_of(2, 9, "other"), v4("10.200.0.2", 3000), start_time));
    ASSERT_TRUE(table.take_reply(session_of(3, 7, "early"), v4("10.200.0.3", 3000), start_time + 1s));
    const auto found = table.listed(id_of(7), start_time + 2s);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].session.name, "early");
    EXPECT_EQ(found[1].session.name, "late");
    EXPECT_EQ(address_text(found[0].host_address), "10.200.0.3:3000");
    // Another application's session is kept all the same.
    EXPECT_TRUE(table.host_of(id_of(2)));
}

TEST(FoundHostsTable, AnEntryKeepsTheAddressOfItsFirstReply) {
    FoundHosts table;
    ASSERT_TRUE(table.take_reply(session_of(1, 7, "first"), v4("10.200.0.1", 3000), start_time));
    // Neither another host nor another port may speak for a held session. The refused replies must
    // leave its name and address alone; only the matching one renames it to "again".
    EXPECT_FALSE(table.take_reply(session_of(1, 7, "forged"), v4("10.200.0.66", 3000), start_time + 1s));
    EXPECT_FALSE(table.take_reply(session_of(1, 7, "forged"), v4("10.200.0.1", 3001), start_time + 1s));
    EXPECT_TRUE(table.take_reply(session_of(1, 7, "again"), v4("10.200.0.1", 3000), start_time + 2s));
    const auto found = table.listed(id_of(7), start_time + 2s);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].session.name, "again");
    EXPECT_EQ(address_text(*table.host_of(id_of(1))), "10.200.0.1:3000");
}

TEST(FoundHostsTable, ASixtyFifthSessionTakesTheLeastRecentlyHeardPlace) {
    FoundHosts table;
    for (std::uint8_t i = 1; i <= 64; ++i) {
        // Session 5 was heard first of all.
        const auto heard = start_time + (i == 5 ? 0ms : std::chrono::milliseconds(i * 10));
        ASSERT_TRUE(table.take_reply(session_of(i, 7), v4("10.200.0.1", static_cast<std::uint16_t>(1000 + i)), heard));
    }
    // Session 9 first replied from port 1009, so the renewal must come from there too; any other
    // address would be refused.
    ASSERT_TRUE(table.take_reply(session_of(9, 7), v4("10.200.0.1", 1009), start_time + 1s));
    EXPECT_EQ(table.size(), 64u);  // a held session took no place
    // Session 5, heard at 0 ms, gives up its place. Session 1, next oldest at 10 ms, stays, so
    // just one entry is put out.
    ASSERT_TRUE(table.take_reply(session_of(65, 7), v4("10.200.0.1", 1065), start_time + 1s));
    EXPECT_EQ(table.size(), 64u);
    EXPECT_FALSE(table.host_of(id_of(5)));
    EXPECT_TRUE(table.host_of(id_of(1)));
    EXPECT_TRUE(table.host_of(id_of(65)));
}

TEST(DiscoveryWorker, WaitsLongerAfterEachFailedReceive) {
    // The pause doubles from 50 ms and is held at 1000: the sixth would be 1600. The list has
    // eleven entries, so failed_receives_most must not go above 12 without more being added.
    const std::vector<int> expected{50, 100, 200, 400, 800, 1000, 1000, 1000, 1000, 1000, 1000};
    for (int failures = 1; failures < failed_receives_most; ++failures) {
        EXPECT_EQ(failed_receive_pause(failures).count(), expected[failures - 1]) << failures;
    }
}

TEST(HostAnswers, OnlyLocalNetworksAreAnswered) {
    struct Case {
        const char* sender;
        bool answered;
    };
    const Case cases[] = {
        {"127.0.0.1", true},   {"10.1.2.3", true},     {"172.16.0.1", true},    {"172.31.255.255", true},
        {"172.32.0.1", false}, {"192.168.7.7", true},  {"192.169.0.1", false},  {"169.254.3.3", true},
        {"100.64.0.9", true},  {"100.128.0.1", false}, {"198.51.100.7", false}, {"8.8.8.8", false},
        {"::1", true},         {"fd00::5", true},      {"fe80::1", true},       {"2001:db8::1", false},
        {"::ffff:10.0.0.1", true}, {"::ffff:8.8.8.8", false},
    };
    for (const auto& c : cases) {
        // A colon marks an IPv6 text, which needs brackets so that the added ":9" is read as the
        // port and not as part of the address.
        const auto addresses = resolve_host(std::string(std::string_view(c.sender).find(':') == std::string_view::npos
                                                            ? c.sender
                                                            : "[" + std::string(c.sender) + "]") + ":9",
                                            9);
        ASSERT_EQ(addresses.size(), 1u) << c.sender;
        EXPECT_EQ(answerable_sender(addresses[0]), c.answered) << c.sender;
    }
}

TEST(HostAnswers, EachSenderIsAnsweredAtMostFourTimesASecond) {
    AnswerBudget budget;
    const auto one = v4("10.0.0.1", 5000);
    const auto same_host_other_port = v4("10.0.0.1", 5001);
    const auto two = v4("10.0.0.2", 5000);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(budget.take(one, start_time + std::chrono::milliseconds(i * 100)));
    EXPECT_TRUE(budget.take(same_host_other_port, start_time + 300ms));
    EXPECT_FALSE(budget.take(one, start_time + 400ms));
    EXPECT_TRUE(budget.take(two, start_time + 400ms));
    EXPECT_TRUE(budget.take(one, start_time + 1000ms));  // the first answer is a second old
    EXPECT_FALSE(budget.take(one, start_time + 1050ms));
}

TEST(MdnsNames, TheSessionNumberIsEightLowerCaseDigits) {
    // The number is written in hexadecimal and padded with zeros, so the smallest and largest
    // values give names of equal length.
    EXPECT_EQ(bonjour::instance_name(1), "Oskevar 00000001");
    EXPECT_EQ(bonjour::host_name(1), "zelk-00000001.local.");
    EXPECT_EQ(bonjour::instance_name(0xFFFFFFFFu), "Oskevar ffffffff");
    EXPECT_EQ(bonjour::host_name(0xFFFFFFFFu), "zelk-ffffffff.local.");
}

}  // namespace
}  // namespace zelk::net::discovery
