// A lobby opened from the command line uses the address of --join and the port of --port for that
// run alone: a settings screen left in the lobby writes the options document with the network
// settings the player had, not the switches' values (which made every later join from the menus
// go to the launch's host). They run in a network namespace holding only loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace {

TEST(Netplay, ALaunchedLobbysAddressAndPortStayOutOfTheSavedOptions) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.ALaunchedLobbysAddressAndPortStayOutOfTheSavedOptions");
}

TEST(InNamespace, ALaunchedLobbysAddressAndPortStayOutOfTheSavedOptions) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    const std::filesystem::path host_options = pair.dir.path() / "var/zelk.toml";
    const std::filesystem::path joiner_options = pair.dir.path() / "instances/2/var/zelk.toml";
    // Each copy opens the settings (Up from the chat button lights them) and leaves them with
    // Escape, which writes its options; the lobby takes keys again (Down lights the chat button).
    for (PlayedGame* copy : {&*pair.host, &*pair.joiner}) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys));
        ASSERT_TRUE(lobby_keys(*copy, {"Up"}));
        MenuWalk walk(*copy);
        WALK(walk.press("Return", "menu::in_game_options_loop: takes keys"));
        WALK(walk.move("Escape"));
        ASSERT_TRUE(lobby_keys(*copy, {"Down"})) << copy->log();
    }
    // The folder's options name no network settings: the defaults, no host address and port 0
    // (the usual port), are what both write, although the host runs at --port 47624 and the
    // joiner joins 127.0.0.1:47624.
    for (const auto& [options, name] : {std::pair{host_options, "host"}, std::pair{joiner_options, "joiner"}}) {
        ASSERT_TRUE(std::filesystem::exists(options)) << name;
        const TomlFile written(options);
        EXPECT_EQ(written.text({"network", "host_address"}), "") << name;
        EXPECT_EQ(written.integer({"network", "port"}), 0) << name;
    }
    for (auto [copy, log] : {std::pair{&*pair.joiner, pair.joiner_program_log}, std::pair{&*pair.host, pair.host_program_log}}) {
        ASSERT_TRUE(lobby_keys(*copy, {"Escape"}));
        EXPECT_TRUE(file_gets(log, "menu::launch: the lobby is left; leaving (--then quit)", 60s)) << meeting_text(log);
    }
    EXPECT_EQ(pair.joiner->stop(), 0);
    EXPECT_EQ(pair.host->stop(), 0);
}

}  // namespace
}  // namespace zelk::test
