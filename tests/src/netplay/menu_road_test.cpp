// The network road from the menus, as a player takes it with two copies of one folder and no
// names given: the host from the command line, the second instance from the main menu through
// Network rally, the connections list and the sessions list. Each list names its keys and marks
// the row a Return takes, and the second instance meets the first in the lobby under its own
// player's name (the players page's second), not the first player's. They run in a network
// namespace holding only loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

// A list screen's keys line (the chat's typeface at 10, 72) and its highlighted row (the first,
// centred on x 400 at y 155) between its marks, in either phase of the row's blink.
bool list_shows(const ScreenGrab& grab, const std::string& row) {
    if (!grab.present()) return false;
    if (!texts_shown(grab, {{"Up and Down: choose   Return: take it   Esc: back", 15, 10, 72}})) return false;
    const std::string marked = "> " + row + " <";
    for (const std::uint32_t face : {21u, 24u})
        if (texts_shown(grab, {{marked, face, 400, 155, TextAlign::centre}})) return true;
    return false;
}

TEST(Netplay, FromTheMenusASecondInstanceJoinsUnderItsOwnNameThroughListsThatMarkTheirChoice) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.FromTheMenusASecondInstanceJoinsUnderItsOwnNameThroughListsThatMarkTheirChoice");
}

TEST(InNamespace, FromTheMenusASecondInstanceJoinsUnderItsOwnNameThroughListsThatMarkTheirChoice) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    VirtualDisplay host_display("800x600x24"), joiner_display("800x600x24");
    ASSERT_TRUE(host_display.running()) << host_display.why();
    ASSERT_TRUE(joiner_display.running()) << joiner_display.why();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const std::filesystem::path host_log = dir.path() / "var/logfile.txt";
    const std::filesystem::path joiner_log = dir.path() / "instances/2/var/logfile.txt";

    PlayedGame host(host_display, dir.path(), {"--host", "--then", "quit"});
    ASSERT_TRUE(file_gets(host_log, "NET: Host complete")) << meeting_text(host_log);
    EXPECT_NE(meeting_text(host_log).find("NET: Create player " + std::string(demo_player_names[0])), std::string::npos)
        << meeting_text(host_log);

    PlayedGame joiner(joiner_display, dir.path(), {"--instance", "2"});
    MenuWalk walk(joiner);
    WALK(walk.wait("menu::play_films: runs"));
    ASSERT_TRUE(joiner.key("space"));
    WALK(walk.wait("menu::main_menu_loop: takes keys"));
    WALK(walk.move("Right"));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::network_rally_loop"));
    ASSERT_TRUE(joiner.key("Return"));

    // The connections list: TCP/IP, the only kind here, marked; Return takes it. The sessions
    // list: the host's session under the machine's name, marked; Return joins it.
    ASSERT_TRUE(joiner.wait_for("menu::list_state::connections: takes keys")) << joiner.log();
    EXPECT_TRUE(joiner.grab_until([](const ScreenGrab& g) {
                          return list_shows(g, "Internet TCP/IP Connection For DirectPlay");
                      }).present());
    ASSERT_TRUE(joiner.key("Return"));
    ASSERT_TRUE(joiner.wait_for("menu::list_state::sessions: takes keys")) << joiner.log();
    std::array<char, 256> machine{};
    ASSERT_EQ(::gethostname(machine.data(), machine.size() - 1), 0);
    const std::string session = machine.data();
    EXPECT_TRUE(joiner.grab_until([&](const ScreenGrab& g) { return list_shows(g, session); }).present()) << session;
    ASSERT_TRUE(joiner.key("Return"));
    ASSERT_TRUE(file_gets(joiner_log, "NET: Join complete")) << meeting_text(joiner_log) << joiner.log();

    // The second instance plays under the players page's second name; both tables list both.
    EXPECT_NE(meeting_text(joiner_log).find("NET: Create player " + std::string(demo_player_names[1])), std::string::npos)
        << meeting_text(joiner_log);
    for (PlayedGame* copy : {&host, &joiner})
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; }).present());

    ASSERT_TRUE(joiner.wait_for(lobby_takes_keys) && lobby_keys(joiner, {"Escape"}));
    WALK(walk.wait("menu::network_rally_loop: takes keys"));
    EXPECT_EQ(joiner.stop(), 0);
    ASSERT_TRUE(host.wait_for(lobby_takes_keys) && lobby_keys(host, {"Escape"}));
    EXPECT_TRUE(file_gets(dir.path() / "zelk.log", "menu::launch: the lobby is left; leaving (--then quit)", 60s));
    EXPECT_EQ(host.stop(), 0);
    for (PlayedGame* copy : {&host, &joiner}) EXPECT_EQ(copy->log().find("fatal::report"), std::string::npos) << copy->log();
}

}  // namespace
}  // namespace zelk::test
