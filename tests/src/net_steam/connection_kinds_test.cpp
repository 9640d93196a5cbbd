/*
 * Searches for connections with the Steam library in use and checks the resulting list of two, the
 * name chosen from it and the line logged for Steam.
 */
#include <cstdlib>

#include "net/connection_list.hpp"
#include "net/store.hpp"
#include "steam_fixture.hpp"
#include "zelk/test/game_log.hpp"

namespace zelk::test {
namespace {

using ConnectionKindsTest = SteamTest;

TEST_F(ConnectionKindsTest, WithTheSteamLibraryLoadedSteamFollowsTcpIp) {
    use(ZELK_STEAM_API_FULL);
    // Clears a value inherited from the environment the tests run in, so the outcome does not
    // depend on it.
    unsetenv("ZELK_STEAM_OFF");
    GameLog game_log;
    logfile::set_log_level(2);
    net::NetStore store;
    ASSERT_TRUE(*net::connection_found(store));
    ASSERT_EQ(store.connection_count, 2u);
    EXPECT_EQ(*net::find_connection(store, net::tcp_ip_provider), std::optional<std::uint32_t>(0));
    EXPECT_EQ(*net::find_connection(store, net::steam_provider), std::optional<std::uint32_t>(1));
    ASSERT_TRUE(net::connection_record(store, 1).ok());
    // Steam is the chosen connection although it stands second in the list.
    EXPECT_EQ(*net::store::chosen_connection_name(store).read_text(), net::steam_connection_name);
    EXPECT_NE(game_log.text().find(std::string("NET: Found ") + net::steam_connection_name), std::string::npos) << game_log.text();
}

}  // namespace
}  // namespace zelk::test
