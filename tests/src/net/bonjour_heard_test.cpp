// What the mDNS browse listener keeps of the instances it hears, fed by a scripted event stream:
// the lines it writes, the bounds on what a peer may announce, and the checks of a service.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/bonjour/bonjour.hpp"
#include "net/bonjour/heard.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::net::bonjour {
namespace {

using Event = mdns::BrowseEvent;

// Every name a script handed out: the heard map is the process's, so each test removes its own
// instances again when it ends.
std::vector<std::string> names_fed;

// Hands its events out in order and then returns nullopt, which ends the listener's reading, so a
// call of listen returns once the script is used up.
class ScriptedEvents final : public mdns::BrowseEvents {
  public:
    explicit ScriptedEvents(std::deque<Event> events) : events_(std::move(events)) {}
    std::optional<Event> next() override {
        if (events_.empty()) return std::nullopt;
        Event event = std::move(events_.front());
        events_.pop_front();
        // The name is noted as the event is handed out, even if the listener refuses it; a
        // repeated name is noted again, and removing it twice does no harm here.
        names_fed.push_back(event.full_name);
        return event;
    }

  private:
    std::deque<Event> events_;
};

Event resolved(std::string name, std::vector<mdns::Ipv4> addresses, std::uint16_t port) {
    return {Event::Kind::Resolved, std::move(name), std::move(addresses), port};
}

// Gives one text for each address of each instance heard, so an instance with two addresses
// appears as two entries.
std::vector<std::string> heard_texts() {
    std::vector<std::string> texts;
    for (const auto& address : heard_addresses()) texts.push_back(address_text(address));
    return texts;
}

class BonjourHeardMap : public ::testing::Test {
  protected:
    void SetUp() override {
        // No daemon is reached from here: the browse the first reading starts hears nothing.
        testing::set_announcer_maker([] { return Result<std::unique_ptr<mdns::Announcer>>(mdns::null_announcer()); });
        forget_heard();
    }
    void TearDown() override { forget_heard(); }

    // Empties the process-wide map through the listener itself, with a Removed event for each name
    // noted. Removal goes by name alone, so the events carry no addresses and port 0.
    static void forget_heard() {
        std::deque<Event> removals;
        for (const std::string& name : names_fed) removals.push_back({Event::Kind::Removed, name, {}, 0});
        names_fed.clear();
        ScriptedEvents events(std::move(removals));
        listen(events);
        // The removals passed through a ScriptedEvents too, which noted their names again; without
        // this clear they would be carried into the next test.
        names_fed.clear();
    }
};

TEST_F(BonjourHeardMap, AnInstanceIsLoggedWhenFirstHeardAndWhenItsAddressesChange) {
    const test::ProgramLines lines;
    const std::string name = "Oskevar 00000001._zelk._udp.local.";
    // Five events give three lines: the exact repeat and the Other event write nothing, while a
    // second address or a change of the port alone each count as a change.
    ScriptedEvents events({
        resolved(name, {{127, 0, 0, 1}}, 47624),
        resolved(name, {{127, 0, 0, 1}}, 47624),
        {Event::Kind::Other, "", {}, 0},
        resolved(name, {{127, 0, 0, 1}, {10, 200, 0, 1}}, 47624),
        resolved(name, {{127, 0, 0, 1}, {10, 200, 0, 1}}, 47625),
    });
    listen(events);
    EXPECT_EQ(lines.lines(), (std::vector<std::string>{
                                 "net: Bonjour: Oskevar 00000001._zelk._udp.local. heard at [127.0.0.1:47624]",
                                 "net: Bonjour: Oskevar 00000001._zelk._udp.local. heard at [127.0.0.1:47624, "
                                 "10.200.0.1:47624]",
                                 "net: Bonjour: Oskevar 00000001._zelk._udp.local. heard at [127.0.0.1:47625, "
                                 "10.200.0.1:47625]",
                             }));
    EXPECT_EQ(heard_texts(), (std::vector<std::string>{"127.0.0.1:47625", "10.200.0.1:47625"}));

    ScriptedEvents removal({{Event::Kind::Removed, name, {}, 0}});
    listen(removal);
    EXPECT_TRUE(heard_texts().empty());
}

TEST_F(BonjourHeardMap, APeersAnnouncementsAreBounded) {
    const test::ProgramLines lines;
    std::deque<Event> script;
    // A name of 256 bytes is refused, one of 255 taken.
    script.push_back(resolved(std::string(256, 'x'), {{10, 0, 0, 1}}, 1));
    script.push_back(resolved(std::string(255, 'y'), {{10, 0, 0, 2}}, 1));
    // Twelve addresses: the first eight are kept.
    std::vector<mdns::Ipv4> many;
    for (std::uint8_t i = 1; i <= 12; ++i) many.push_back({10, 1, 0, i});
    script.push_back(resolved("many", many, 2));
    // These 70 instances are more than the map has room for. They share one address and port, yet
    // each one kept still counts as an entry of its own.
    for (int i = 0; i < 70; ++i) script.push_back(resolved("instance " + std::to_string(i), {{10, 2, 0, 1}}, 3));
    ScriptedEvents events(std::move(script));
    listen(events);

    const auto heard = heard_texts();
    // One address comes from the 255-byte name and eight from "many". These two take two of the
    // instance places, so the numbered instances fill the other heard_instances_most - 2 with one
    // address each.
    EXPECT_EQ(heard.size(), 1u + 8u + (heard_instances_most - 2));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "10.0.0.1:1"), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "10.1.0.8:2"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "10.1.0.9:2"), 0);
    // Each instance kept writes one line; the refused name and the instances beyond the bound
    // write none.
    EXPECT_EQ(lines.lines().size(), heard_instances_most);
}

TEST_F(BonjourHeardMap, ControlBytesOfANameAreEscapedInTheLog) {
    const test::ProgramLines lines;
    // A newline, an escape and a delete byte each become a backslash, an x and two hex digits, so
    // a peer's name cannot break its log line in two or send control codes to a terminal.
    ScriptedEvents events({resolved("bad\nline\x1b[2J\x7f.local.", {{10, 0, 0, 3}}, 9)});
    listen(events);
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.last(), "net: Bonjour: bad\\x0aline\\x1b[2J\\x7f.local. heard at [10.0.0.3:9]");
}

TEST(MdnsService, TheAnnouncersRulesAreChecked) {
    mdns::ServiceDescription service{"Oskevar 00000001", "_zelk._udp.local.", "zelk-00000001.local.", 47624};
    EXPECT_TRUE(mdns::check_service(service));
    // The full name is the instance name, a dot and the type, the same form as the names heard in
    // the browse tests.
    EXPECT_EQ(mdns::full_name(service), "Oskevar 00000001._zelk._udp.local.");
    auto bad_type = service;
    // Each refused copy differs from the accepted service in one field: here the type has lost its
    // closing ".local.", and below the host name has.
    bad_type.type = "_zelk._udp";
    EXPECT_FALSE(mdns::check_service(bad_type));
    auto bad_host = service;
    bad_host.host_name = "zelk-00000001";
    EXPECT_FALSE(mdns::check_service(bad_host));
}

}  // namespace
}  // namespace zelk::net::bonjour
