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

constexpr std::string_view race_began = "CALLING DOPLAYGAME - START";

// Right pressed in a lobby until the ready button (0) is lit, then Return: after a race the
// button cannot be reached while this machine's result counts as just posted (the lobby clears
// that once nobody races any more, at its next look at the players).
bool get_ready(PlayedGame& copy) {
    const std::string on_ready = "menu::net_screens::lobby_loop: key " + std::to_string(game_key_code("Right")) +
                                 " taken, button 0";
    for (int presses = 0; presses < 40; ++presses) {
        const std::size_t before = count_of(copy.log(), on_ready);
        if (!lobby_keys(copy, {"Right"})) return false;
        if (count_of(copy.log(), on_ready) > before) return lobby_keys(copy, {"Return"});
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// Waits until a copy's game log shows its race number `race` begun.
bool begins(const std::filesystem::path& log, int race) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (count_of(meeting_text(log), race_began) < std::size_t(race)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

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
