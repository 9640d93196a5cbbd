// What the tests of copies played on virtual displays share: the lobby's backdrop and the rows
// of its table told on a grab, keys typed into a lobby that takes them, and a race left through
// the quit question or driven to its finish.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game_copies.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"
#include "zelk/test/xvfb.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/screen_checks.hpp"

namespace zelk::test {

// Two copies of one demo folder on virtual displays of their own, both from the command line and
// quitting when their lobbies are left: the host (Ann, at port 47624) and the joiner (Bob, copy
// 2). The folder is written first; `start` runs the host, and the joiner once the host hosts.
// The folder's car paint is kept with it: the folder takes seconds to build, too long to build
// again while a race is watched.
struct LobbyPair {
    VirtualDisplay host_display{"800x600x24"}, joiner_display{"800x600x24"};
    TempDir dir;
    std::filesystem::path host_log = dir.path() / "var/logfile.txt";
    std::filesystem::path joiner_log = dir.path() / "instances/2/var/logfile.txt";
    std::filesystem::path host_program_log = dir.path() / "zelk.log";
    std::filesystem::path joiner_program_log = dir.path() / "zelk-2.log";
    std::optional<PlayedGame> host, joiner;
    std::array<std::array<std::uint8_t, 3>, 2> car_paint{};

    LobbyPair() {
        const DemoFolder demo = demo_folder();
        write_folder(dir.path(), demo);
        car_paint = demo.car_paint;
    }
    ::testing::AssertionResult start() {
        if (!host_display.running()) return ::testing::AssertionFailure() << host_display.why();
        if (!joiner_display.running()) return ::testing::AssertionFailure() << joiner_display.why();
        host.emplace(host_display, dir.path(),
                     std::vector<std::string>{"--host", "--name", "Ann", "--port", "47624", "--then", "quit"});
        if (!file_gets(host_log, "NET: Host complete")) return ::testing::AssertionFailure() << meeting_text(host_log);
        joiner.emplace(joiner_display, dir.path(),
                       std::vector<std::string>{"--instance", "2", "--join", "127.0.0.1:47624", "--name", "Bob",
                                                "--then", "quit"});
        if (!file_gets(joiner_log, "NET: Join complete"))
            return ::testing::AssertionFailure() << meeting_text(joiner_log) << joiner->log();
        return ::testing::AssertionSuccess();
    }
};

// Whether a grab shows the lobby's backdrop: the demo picture's two colours above and in the
// table's band, the band's looked at on x 450, between the rows' car badges (x 394 on) and their
// last results (x 466 on), where no row draws.
constexpr std::uint32_t lobby_backdrop = demo::lobby_body;
constexpr std::uint32_t lobby_clear_column = 450;

inline bool shows_lobby(const ScreenGrab& grab) {
    return grab.present() && grab.width == 800 && grab.at(400, 50) == lobby_backdrop &&
           grab.at(lobby_clear_column, 200) == demo::lobby_table;
}

// The rows of a lobby's player table: the bands of ink in the names' column over the table's band
// (its colour taken where nothing is drawn on it).
inline std::vector<std::pair<std::uint32_t, std::uint32_t>> table_row_bands(const ScreenGrab& grab) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bands;
    const std::uint32_t band = grab.at(lobby_clear_column, 300);
    bool inked_above = false;
    for (std::uint32_t y = 132; y < 326; ++y) {
        bool inked = false;
        for (std::uint32_t x = 60; x < 290 && !inked; ++x) inked = grab.at(x, y) != band;
        if (inked && !inked_above) bands.emplace_back(y, y + 1);
        if (inked) bands.back().second = y + 1;
        inked_above = inked;
    }
    return bands;
}
inline std::size_t table_rows(const ScreenGrab& grab) { return shows_lobby(grab) ? table_row_bands(grab).size() : 0; }

// The lobby's line for the start of a cycle's frames, after its opening pause.
constexpr std::string_view lobby_takes_keys = "menu::net_screens::lobby_loop: takes keys";

// Types keys into a copy's lobby one at a time, each once the lobby has taken the one before (it
// keeps only the last key pressed between two of its frames); false when one is not taken within
// the wait's bound.
inline bool lobby_keys(PlayedGame& copy, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const std::string taken = "menu::net_screens::lobby_loop: key " + std::to_string(game_key_code(key)) + " taken";
        const std::size_t before = count_of(copy.log(), taken);
        if (!copy.key(key) || !copy.wait_for(taken, before + 1)) return false;
    }
    return true;
}

// Whether the chat panel (typeface slot 15, its rows from x 10 and y 332 down) shows the row, as
// the folder's fonts draw it.
inline bool chat_row_shown(const ScreenGrab& grab, const std::string& row) {
    if (!shows_lobby(grab)) return false;
    for (std::int32_t y = 332; y < 486; ++y)
        if (texts_shown(grab, {{row, 15, 10, y}})) return true;
    return false;
}

// A line typed into the chat from the chat button (lit), sent with Return: its characters go
// once the entry has turned the window's text input on, one key each.
inline bool type_chat_line(PlayedGame& copy, std::string_view line) {
    if (!lobby_keys(copy, {"Return"})) return false;
    const auto until = std::chrono::steady_clock::now() + 30s;
    const auto input_on = [&] {
        const std::string log = copy.log();
        return count_of(log, "shell::text_input: on") > count_of(log, "shell::text_input: off");
    };
    while (!input_on()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    std::vector<std::string> keys;
    for (const char c : line) keys.push_back(c == ' ' ? "space" : c == '/' ? "slash" : std::string(1, c));
    keys.emplace_back("Return");
    for (const std::string& key : keys)
        if (!lobby_keys(copy, {key.c_str()})) return false;
    return true;
}

// Leaves the race of a copy through the quit question: Escape opens it (held a moment, so that a
// race frame sees it down), and "y" answers it once the program log says it asks; each key again
// only when its line has not come for a while (a key typed while the race reads none is lost),
// until the question was answered to leave and the game log shows the race loop ended.
inline bool leave_race(PlayedGame& copy, const std::filesystem::path& game_log) {
    constexpr std::string_view asks = "drive::race_loop: the quit question asks";
    constexpr std::string_view answered = "drive::race_loop: the quit question answered: ";
    constexpr std::string_view left = "drive::race_loop: the quit question answered: leave the race";
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        const std::string before = copy.log();
        const std::size_t asked = count_of(before, asks), answers = count_of(before, answered);
        if (!copy.xdotool({"keydown", "Escape", "sleep", "0.3", "keyup", "Escape"})) return false;
        if (!copy.wait_for_within(asks, asked + 1, 3s)) continue;
        while (!copy.wait_for_within(answered, answers + 1, 3s)) {
            if (!copy.running() || std::chrono::steady_clock::now() > until) return false;
            if (!copy.key("y")) return false;
        }
        if (count_of(copy.log(), left) > count_of(before, left)) return file_gets(game_log, "CALLING DOPLAYGAME - FINIS", 60s);
    }
    return false;
}

constexpr std::string_view race_began = "CALLING DOPLAYGAME - START";

// Right pressed in a lobby until the ready button (0) is lit, then Return: after a race the
// button cannot be reached while this machine's result counts as just posted (the lobby clears
// that once nobody races any more, at its next look at the players). Down first goes to the
// lower row, where a finished race leaves the upper row lit.
inline bool get_ready(PlayedGame& copy) {
    const std::string on_ready = "menu::net_screens::lobby_loop: key " + std::to_string(game_key_code("Right")) +
                                 " taken, button 0";
    if (!lobby_keys(copy, {"Down"})) return false;
    for (int presses = 0; presses < 40; ++presses) {
        const std::size_t before = count_of(copy.log(), on_ready);
        if (!lobby_keys(copy, {"Right"})) return false;
        if (count_of(copy.log(), on_ready) > before) return lobby_keys(copy, {"Return"});
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// Waits until a copy's game log shows its race number `race` begun (or ended: `text` the end's).
inline bool begins(const std::filesystem::path& log, int race, std::string_view text = race_began,
                   std::chrono::seconds bound = 60s) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (count_of(meeting_text(log), text) < std::size_t(race)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The replay check's lines of a play-back that name a compared word of a car or of the race
// apart from its recording ("replay check: clock C: car N +0xOFF: ours ..., recorded ...").
inline std::vector<std::string> replay_words_apart(const std::string& log) {
    std::vector<std::string> apart;
    for (std::size_t at = log.find(": ours "); at != std::string::npos; at = log.find(": ours ", at + 1)) {
        const std::size_t from = log.rfind('\n', at) + 1;
        apart.push_back(log.substr(from, log.find('\n', at) - from));
    }
    return apart;
}

// Drives the car of a copy to the finish: the accelerator held (the folder's player drives with
// the automatic box) until the game log shows the race loop ended.
inline bool drive_to_the_finish(PlayedGame& copy, const std::filesystem::path& game_log) {
    constexpr std::string_view finished = "CALLING DOPLAYGAME - FINIS";
    if (!copy.xdotool({"keydown", "Up"})) return false;
    const bool over = file_gets(game_log, finished, 120s);
    return copy.xdotool({"keyup", "Up"}) && over;
}

}  // namespace zelk::test
