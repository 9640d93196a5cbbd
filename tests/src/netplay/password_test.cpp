// A host's password, typed on its network settings screen, locks the session it then hosts from
// the menus. A copy that searches from its own menus lists the session behind the lock mark; a
// copy joining from the command line is asked for the password, told when it was wrong and let in
// with the right one; and when the host leaves, the joiner is told the host's name. They run in a
// network namespace holding only loopback.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/core/strings/added_texts.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/menu_ways.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

constexpr std::string_view settings_screen = "menu::net_screens::settings_screen: takes keys";
constexpr std::string_view prompt_screen = "menu::list_state::password_prompt: takes keys, text ";
constexpr std::uint16_t prompt_text = 0x20D3, wrong_text = 0x20D4, lock_mark_text = 0x20D2;
constexpr std::string_view password = "secret";

std::string english(std::uint16_t id) {
    const strings::AddedTextsRef texts = language::english_texts();
    const auto found = texts->find(id);
    return found == texts->end() ? std::string() : found->second;
}

// The password prompt's line (typeface slot 37, centred at x 400, y 128) as the folder's fonts
// draw it.
bool prompt_shown(const ScreenGrab& grab, std::uint16_t text) {
    return texts_shown(grab, {{english(text), 37, 400, 128, TextAlign::centre}});
}

// The sessions list's first row (typeface slot 24, or 21 while its blink lights it, centred at x
// 400 on y 155) beginning with the lock mark, the session's name (the host machine's) after it.
bool locked_row_shown(const ScreenGrab& grab) {
    for (const std::uint32_t slot : {24u, 21u})
        if (texts_shown(grab, {{english(lock_mark_text), slot, 200, 155, TextAlign::left, 200, true}})) return true;
    return false;
}

// On the network settings screen (its first item lit), item `item` edited: Down to it, Return,
// the text typed and Return again.
WalkStep type_setting(PlayedGame& copy, MenuWalk& walk, int item, std::string_view text) {
    for (int k = 0; k < item; ++k)
        if (WalkStep down = walk.move("Down"); !down) return down;
    if (WalkStep edit = walk.move("Return"); !edit) return edit;
    if (WalkStep typed = type_into_field(copy, walk, text); !typed) return typed;
    return walk.move("Return");
}

TEST(Netplay, AHostsPasswordLocksItsSessionAndAJoinerIsAskedForIt) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.AHostsPasswordLocksItsSessionAndAJoinerIsAskedForIt");
}

TEST(InNamespace, AHostsPasswordLocksItsSessionAndAJoinerIsAskedForIt) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    VirtualDisplay host_display{"800x600x24"}, joiner_display{"800x600x24"};
    ASSERT_TRUE(host_display.running()) << host_display.why();
    ASSERT_TRUE(joiner_display.running()) << joiner_display.why();
    TempDir dir;
    write_folder(dir.path(), demo_folder());

    // The host: the password typed on the settings screen (its sixth value), then the session
    // hosted over TCP/IP at the default port, its player the demo language's first name.
    PlayedGame host(host_display, dir.path(), {});
    MenuWalk host_walk(host);
    WALK(main_menu_after_films(host, host_walk));
    WALK(network_from_main_menu(host_walk));
    for (int k = 0; k < 2; ++k) WALK(host_walk.move("Right"));
    WALK(host_walk.press("Return", settings_screen));
    WALK(type_setting(host, host_walk, 5, password));
    WALK(host_walk.back("menu::network_rally_loop"));
    WALK(host_walk.move("Left"));
    WALK(host_walk.press("Return", "menu::list_state::connections: takes keys"));
    WALK(host_walk.press("Return", lobby_takes_keys));

    // A copy searching from its menus, the host's address typed on its settings screen (the
    // fourth value): the session is listed behind the lock mark. Escape leaves the list.
    {
        PlayedGame searcher(joiner_display, dir.path(), {"--instance", "2"});
        MenuWalk walk(searcher);
        WALK(main_menu_after_films(searcher, walk));
        WALK(network_from_main_menu(walk));
        for (int k = 0; k < 2; ++k) WALK(walk.move("Right"));
        WALK(walk.press("Return", settings_screen));
        WALK(type_setting(searcher, walk, 3, "127.0.0.1"));
        WALK(walk.back("menu::network_rally_loop"));
        for (int k = 0; k < 2; ++k) WALK(walk.move("Left"));
        // Join lists the ways to connect unless a connection is chosen already, which it then
        // takes; on a loaded machine this copy has been seen to start with one chosen (the two
        // copies share the folder's options), and either road reaches the session list.
        WALK(walk.press("Return", "menu::list_state::"));
        if (count_of(searcher.log(), "menu::list_state::sessions: takes keys") == 0 &&
            count_of(searcher.log(), "menu::list_state::connections: takes keys") == 1)
            WALK(walk.press("Return", "menu::list_state::sessions: takes keys"));
        else
            WALK(walk.wait("menu::list_state::sessions: takes keys"));
        EXPECT_TRUE(searcher.grab_until(locked_row_shown).present()) << searcher.log();
        WALK(walk.back("menu::network_rally_loop"));
        EXPECT_EQ(searcher.stop(), 0);
    }

    // A copy joining from the command line: the prompt; a wrong password, and the prompt says so;
    // the right one, and the lobby's table holds both players.
    PlayedGame joiner(joiner_display, dir.path(),
                      {"--instance", "2", "--join", "127.0.0.1:47624", "--name", "Bob", "--then", "quit"});
    MenuWalk joiner_walk(joiner);
    WALK(joiner_walk.wait(std::string(prompt_screen) + std::to_string(prompt_text)));
    EXPECT_TRUE(joiner.grab_until([](const ScreenGrab& g) { return prompt_shown(g, prompt_text); }).present())
        << joiner.log();
    WALK(type_into_field(joiner, joiner_walk, "wrong"));
    WALK(joiner_walk.press("Return", std::string(prompt_screen) + std::to_string(wrong_text)));
    EXPECT_TRUE(joiner.grab_until([](const ScreenGrab& g) { return prompt_shown(g, wrong_text); }).present())
        << joiner.log();
    WALK(type_into_field(joiner, joiner_walk, password));
    WALK(joiner_walk.press("Return", lobby_takes_keys));
    for (PlayedGame* copy : {&host, &joiner})
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; }).present()) << copy->log();

    // The host leaves its lobby: the joiner is told by the host's name that the session has ended,
    // and leaves as its command line asked.
    ASSERT_TRUE(lobby_keys(host, {"Escape"})) << host.log();
    WALK(host_walk.wait("menu::network_rally_loop: takes keys"));
    const std::string ended = "notice: " + fmt::format(fmt::runtime(english(0x20F5)), demo_player_names[0]);
    EXPECT_TRUE(joiner.wait_for(ended)) << joiner.log();
    EXPECT_TRUE(joiner.wait_for("menu::launch: the lobby is left; leaving (--then quit)")) << joiner.log();
    EXPECT_EQ(joiner.stop(), 0);
    EXPECT_EQ(host.stop(), 0);
    for (PlayedGame* copy : {&host, &joiner})
        EXPECT_EQ(copy->log().find("fatal::report"), std::string::npos) << copy->log();
}

}  // namespace
}  // namespace zelk::test
