// The lobby and replay switches' values: ports, join addresses, replay choices, player names.
#include <gtest/gtest.h>

#include <string>

#include "menu/launch/launch_values.hpp"

namespace zelk::menu::launch {
namespace {

// The message of a refused result, or "" when it was taken.
template <typename T>
std::string message_of(const Result<T>& r) {
    // A value wrongly taken gives "" here, so it fails against the expected refusal without the
    // error of a good result being read.
    return r.ok() ? std::string() : r.error().text;
}

TEST(LaunchValues, Ports) {
    // Hexadecimal is read too: 0x1F90 is 4096 + 3840 + 144 = 8080.
    EXPECT_EQ(*parse_port("port", "0x1F90"), 8080);
    EXPECT_EQ(*parse_port("port", " +47624 "), 47624);
    EXPECT_EQ(*parse_port("port", "65535"), 65535);
    // 0 and 65536 stand just outside the range. 99999999999 cut to 16 bits would be 59391, a valid
    // port, so the range has to be judged on the whole number.
    for (const char* bad : {"0", "65536", "", "abc", "-5", "99999999999"}) {
        EXPECT_EQ(message_of(parse_port("port", bad)), std::string("--port: `") + bad + "` is not a port (1 to 65535)");
    }
}

TEST(LaunchValues, JoinAddressesTakenAndRefused) {
    const auto taken = parse_join_address(" server.lan:47624 ");
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(*taken, (JoinAddress{"server.lan", 47624}));
    // The last letter makes this a name, so the rule of four numbers does not apply. A port that
    // was not given stays absent.
    EXPECT_EQ(*parse_join_address("1.2.3.4a"), (JoinAddress{"1.2.3.4a", std::nullopt}));
    EXPECT_EQ(*parse_join_address("255.0.10.1"), (JoinAddress{"255.0.10.1", std::nullopt}));

    struct Case {
        const char* value;
        const char* reason;
    };
    // "::1" and ":47624" both start with a colon, so the second colon has to be noticed before the
    // missing host. "1.2.3" has only digits and dots and is judged as a number address, and "01"
    // is refused for its leading zero although its value fits.
    const Case refused[] = {
        {"::1", "only IPv4 addresses and names are taken"},
        {"a:1:2", "only IPv4 addresses and names are taken"},
        {":47624", "no host before the colon"},
        {"", "no host before the colon"},
        {"a..b", "a host name is letters, digits, hyphens and dots"},
        {"-a.b", "a host name is letters, digits, hyphens and dots"},
        {"a-.b", "a host name is letters, digits, hyphens and dots"},
        {"a_b", "a host name is letters, digits, hyphens and dots"},
        {"256.1.1.1", "a number address is four numbers up to 255"},
        {"1.2.3", "a number address is four numbers up to 255"},
        {"01.2.3.4", "a number address is four numbers up to 255"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(message_of(parse_join_address(c.value)),
                  std::string("--join: `") + c.value + "` is not an address: " + c.reason);
    }
    const std::string long_host(64, 'a');
    EXPECT_EQ(message_of(parse_join_address(long_host)),
              "--join: `" + long_host + "` is not an address: longer than 63 characters");
    EXPECT_TRUE(parse_join_address(std::string(63, 'a')).ok());
    // A bad port is the port's own message, not wrapped in the address message.
    EXPECT_EQ(message_of(parse_join_address("host:0")), "--join: `0` is not a port (1 to 65535)");
}

TEST(LaunchValues, ReplayChoices) {
    EXPECT_EQ(*parse_replay_choice("07"), ReplayChoice{ReplaySlot{7}});
    EXPECT_EQ(*parse_replay_choice(" 99 "), ReplayChoice{ReplaySlot{99}});
    EXPECT_EQ(*parse_replay_choice("./100"), ReplayChoice{ReplayFile{"./100"}});
    // Only bare digits name a slot; with a sign the text is a file name, unlike a port, where
    // "+47624" is a number.
    EXPECT_EQ(*parse_replay_choice("+5"), ReplayChoice{ReplayFile{"+5"}});
    EXPECT_EQ(message_of(parse_replay_choice("  ")), "--replay: no replay named");
    EXPECT_EQ(message_of(parse_replay_choice(" 100")),
              "--replay: 100 is not a slot (0 to 99); a file whose name is a number needs its folder (./100)");
    // Twenty nines do not fit in 64 bits, and are still refused as a number, not taken as a file
    // name.
    EXPECT_FALSE(parse_replay_choice("99999999999999999999").ok());
}

TEST(LaunchValues, PlayerNames) {
    EXPECT_EQ(check_player_name(" Ana B. "), "Ana B.");
    // '~' is the last printable ASCII character and 30 the greatest length, so both limits are
    // inclusive.
    EXPECT_EQ(check_player_name(std::string(30, '~')), std::string(30, '~'));
    for (const std::string& bad : {std::string(31, 'a'), std::string(), std::string("a\tb"), std::string("caf\xe9")}) {
        EXPECT_EQ(check_player_name(bad), std::nullopt) << bad;
    }
    // The message quotes the name as given, with the tab unescaped.
    EXPECT_EQ(player_name_message("x\ty"),
              "--name: `x\ty` is not a name (1 to 30 letters, digits, spaces or signs of ASCII)");
}

}  // namespace
}  // namespace zelk::menu::launch
