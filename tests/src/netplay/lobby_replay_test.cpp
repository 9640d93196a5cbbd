// Two copies in one demo folder race and come back to the lobby: the race's replay is offered
// (save replay, button 5, among the upper row), kept in the slot taken on the save slot screen,
// offered again, and not saved when that screen is left with Escape. Then the chat's kick
// command answers the player: on a joiner, for a name nobody has, and for the joiner, who is put
// out. They run in a network namespace holding only loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

// The lobby's log line for a key, naming the button lit after it (the one a Return presses).
std::string key_on_button(std::string_view key, std::uint32_t button) {
    return "menu::net_screens::lobby_loop: key " + std::to_string(game_key_code(key)) + " taken, button " +
           std::to_string(button);
}

// Keys typed into a copy's lobby, each with the button lit after it, as the lobby's log names
// them; false at the first that is not taken there.
bool keys_on_buttons(PlayedGame& copy, std::initializer_list<std::pair<const char*, std::uint32_t>> keys) {
    for (const auto& [key, button] : keys) {
        const std::string line = key_on_button(key, button);
        const std::size_t before = count_of(copy.log(), line);
        if (!lobby_keys(copy, {key}) || !copy.wait_for(line, before + 1)) {
            ADD_FAILURE() << "no \"" << line << "\"";
            return false;
        }
    }
    return true;
}

// The files the replay folder holds.
std::size_t replay_files(const std::filesystem::path& folder) {
    std::size_t found = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "savedata/replay", ignored))
        found += entry.is_regular_file() ? 1 : 0;
    return found;
}

TEST(Netplay, BackFromARaceTheLobbyKeepsItsReplayAndTheHostPutsAPlayerOut) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.BackFromARaceTheLobbyKeepsItsReplayAndTheHostPutsAPlayerOut");
}

TEST(InNamespace, BackFromARaceTheLobbyKeepsItsReplayAndTheHostPutsAPlayerOut) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    PlayedGame &host = *pair.host, &joiner = *pair.joiner;
    const TempDir& dir = pair.dir;
    const std::filesystem::path &host_log = pair.host_log, &joiner_log = pair.joiner_log;
    const std::filesystem::path &host_program_log = pair.host_program_log, &joiner_program_log = pair.joiner_program_log;
    for (PlayedGame* copy : {&host, &joiner}) ASSERT_TRUE(copy->wait_for(lobby_takes_keys));
    for (PlayedGame* copy : {&host, &joiner})
        ASSERT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; }).present());

    // Before any race no replay is offered: from settings (4) Left goes on to the computer cars.
    ASSERT_TRUE(keys_on_buttons(host, {{"Up", 4}, {"Left", 6}, {"Left", 7}, {"Down", 3}})) << host.log();

    // Both get ready (from the chat button, three to the right is the ready button; a further
    // step stays there), race the folder's stage and leave it through the quit question once
    // each one's recording has gone a second into the race.
    for (PlayedGame* copy : {&joiner, &host}) ASSERT_TRUE(lobby_keys(*copy, {"Right", "Right", "Right", "Return"}));
    for (const std::filesystem::path& log : {host_log, joiner_log})
        ASSERT_TRUE(file_gets(log, "CALLING DOPLAYGAME - START", 60s)) << meeting_text(log);
    for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
        ASSERT_TRUE(file_gets(log, "replay check: recording, clock 1000", 60s)) << meeting_text(log);
    ASSERT_TRUE(leave_race(host, host_log)) << meeting_text(host_program_log);
    ASSERT_TRUE(leave_race(joiner, joiner_log)) << meeting_text(joiner_program_log);
    for (PlayedGame* copy : {&host, &joiner}) ASSERT_TRUE(copy->wait_for(lobby_takes_keys, 2)) << copy->log();

    // Back in the lobby the host's upper row offers save replay between settings and the
    // computer cars; Return on it opens the save slot screen, whose Return on a slot asks the
    // replay's name and, with the name offered taken, keeps the replay there: a new file in the
    // replay folder, and the lobby's table again.
    ASSERT_TRUE(keys_on_buttons(host, {{"Up", 4}, {"Left", 5}, {"Left", 6}, {"Left", 7}, {"Right", 6}, {"Right", 5}}))
        << host.log();
    const std::size_t kept_before = replay_files(dir.path());
    constexpr std::string_view slot_screen = "menu::save_replay_loop: takes keys";
    ASSERT_TRUE(keys_on_buttons(host, {{"Return", 5}})) << host.log();
    ASSERT_TRUE(host.wait_for(slot_screen)) << host.log();
    ASSERT_TRUE(host.key("Return"));
    ASSERT_TRUE(host.wait_for("shell::text_input: on")) << host.log();
    ASSERT_TRUE(host.key("Return"));
    ASSERT_TRUE(host.wait_for("menu::name_entry: key 28 taken")) << host.log();
    EXPECT_TRUE(host.grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; }).present()) << host.log();
    EXPECT_EQ(replay_files(dir.path()), kept_before + 1) << host.log();
    // The same replay is offered again; Escape on the save slot screen keeps nothing and shows no
    // not-saved message (which would hold the screen until a key, without the table).
    const std::size_t slot_screens = count_of(host.log(), slot_screen);
    ASSERT_TRUE(keys_on_buttons(host, {{"Return", 5}})) << host.log();
    ASSERT_TRUE(host.wait_for(slot_screen, slot_screens + 1)) << host.log();
    ASSERT_TRUE(host.key("Escape"));
    EXPECT_TRUE(host.grab_until([](const ScreenGrab& g) { return table_rows(g) == 2; }).present()) << host.log();
    EXPECT_EQ(replay_files(dir.path()), kept_before + 1);

    // A joiner that is not the host has settings and save replay alone on its upper row.
    ASSERT_TRUE(keys_on_buttons(joiner, {{"Up", 4}, {"Left", 5}, {"Left", 5}, {"Down", 3}})) << joiner.log();

    // The kick command answers in the typist's own chat: a joiner may put nobody out; the host
    // finds no player of an unknown name, and puts the joiner out by its name in any case.
    const auto answered = [](PlayedGame& copy, const std::string& row) {
        return copy.grab_until([&](const ScreenGrab& g) { return chat_row_shown(g, row); }).present();
    };
    ASSERT_TRUE(type_chat_line(joiner, "/kick ann"));
    EXPECT_TRUE(answered(joiner, "Bob> Only the host can put a player out.")) << joiner.log();
    ASSERT_TRUE(keys_on_buttons(host, {{"Down", 3}})) << host.log();
    ASSERT_TRUE(type_chat_line(host, "/kick nobody"));
    EXPECT_TRUE(answered(host, "Ann> No such player.")) << host.log();
    ASSERT_TRUE(type_chat_line(host, "/kick bob"));
    EXPECT_TRUE(answered(host, "Ann> Player put out.")) << host.log();
    EXPECT_TRUE(file_gets(joiner_program_log, "net: the host put this machine out of the session")) << joiner.log();

    EXPECT_TRUE(file_gets(joiner_program_log, "menu::launch: the lobby is left; leaving (--then quit)", 60s))
        << meeting_text(joiner_program_log);
    ASSERT_TRUE(host.wait_for(lobby_takes_keys, 2) && lobby_keys(host, {"Escape"}));
    EXPECT_TRUE(file_gets(host_program_log, "menu::launch: the lobby is left; leaving (--then quit)", 60s));
    EXPECT_EQ(joiner.stop(), 0);
    EXPECT_EQ(host.stop(), 0);
    for (const std::filesystem::path& log : {host_program_log, joiner_program_log})
        EXPECT_EQ(meeting_text(log).find("fatal::report"), std::string::npos) << meeting_text(log);
}

}  // namespace
}  // namespace zelk::test
