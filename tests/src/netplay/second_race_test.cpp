// Two races in one lobby, played: both players get ready and race, leave the race through its
// quit question, are back in the lobby, get ready again, and the second race starts on both
// machines. (Back from the first race, the host's start step counted the round it had started
// as one that had gone wrong and moved its agreement token on past the joiner's, who then never
// answered its start request: both stood ready in the lobby for good.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"

namespace zelk::test {
namespace {

TEST(Netplay, BackFromARaceTheLobbyStartsTheNextOne) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.BackFromARaceTheLobbyStartsTheNextOne");
}

TEST(InNamespace, BackFromARaceTheLobbyStartsTheNextOne) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    PlayedGame &host = *pair.host, &joiner = *pair.joiner;
    const std::pair<PlayedGame*, std::filesystem::path> copies[] = {{&joiner, pair.joiner_log}, {&host, pair.host_log}};
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        for (const auto& [copy, log] : copies) {
            ASSERT_TRUE(copy->wait_for(lobby_takes_keys, race));
            ASSERT_TRUE(get_ready(*copy)) << copy->log();
        }
        for (const auto& [copy, log] : copies) ASSERT_TRUE(begins(log, race)) << meeting_text(log);
        for (const auto& [copy, log] : copies) ASSERT_TRUE(leave_race(*copy, log)) << copy->log();
    }
    for (const auto& [copy, log] : copies) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys, 3) && lobby_keys(*copy, {"Escape"}));
        EXPECT_EQ(copy->log().find("fatal::report"), std::string::npos) << copy->log();
    }
    EXPECT_EQ(joiner.stop(), 0);
    EXPECT_EQ(host.stop(), 0);
}

}  // namespace
}  // namespace zelk::test
