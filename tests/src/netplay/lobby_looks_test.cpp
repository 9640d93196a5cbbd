// Two copies meet in the lobby as README starts them and read it as players do: the lit button
// stands out and moves with the arrows as the log's button line says, a line names the keys,
// tesseract reads every button, heading, time and chat line on both screens, a line typed on one
// machine shows in both chat panels, and after a race together each copy's replay plays back with
// the other machine's car fed its recorded states. They run in a network namespace holding only
// loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// The ink of a lit button's caps in the folder's sprites (a plain cap's red is 0x78).
constexpr std::uint32_t lit_cap_ink = 0xF80000 | demo::sprite_green_blue;
// The buttons' two rows: the upper from y 498, the lower from y 547, down to the screen's foot.
constexpr std::uint32_t lobby_upper_top = 492, lobby_lower_top = 540, lobby_rows_foot = 600;

// The lit caps' pixels in a band of the screen, and the leftmost x they reach (800 when none).
struct LobbyLitInk {
    std::size_t pixels = 0;
    std::uint32_t left = 800;
};
LobbyLitInk lobby_lit_ink(const ScreenGrab& grab, std::uint32_t top, std::uint32_t foot) {
    LobbyLitInk ink;
    for (std::uint32_t y = top; y < foot && y < grab.height; ++y)
        for (std::uint32_t x = 0; x < grab.width; ++x)
            if (grab.at(x, y) == lit_cap_ink) {
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
            }
    return ink;
}

// Whether the lit button stands in the lower row (else the upper), and no other box is lit.
bool lobby_lit_in_row(const ScreenGrab& grab, bool lower) {
    if (!shows_lobby(grab)) return false;
    const LobbyLitInk upper = lobby_lit_ink(grab, lobby_upper_top, lobby_lower_top), below = lobby_lit_ink(grab, lobby_lower_top, lobby_rows_foot);
    return lower ? below.pixels > 0 && upper.pixels == 0 : upper.pixels > 0 && below.pixels == 0;
}

// What tesseract reads on a grab, three times as large (each pixel a square of nine) for its
// sake; empty when it cannot run.
std::string tesseract_words(const ScreenGrab& grab, const TempDir& dir, std::string_view name) {
    constexpr std::uint32_t scale = 3;
    const std::filesystem::path picture = dir.path() / fmt::format("{}.ppm", name);
    {
        std::ofstream out(picture, std::ios::binary);
        out << fmt::format("P6\n{} {}\n255\n", grab.width * scale, grab.height * scale);
        std::string row;
        for (std::uint32_t y = 0; y < grab.height; ++y) {
            row.clear();
            for (std::uint32_t x = 0; x < grab.width; ++x)
                for (std::uint32_t k = 0; k < scale; ++k)
                    for (const int shift : {16, 8, 0}) row.push_back(static_cast<char>(grab.at(x, y) >> shift & 0xFF));
            for (std::uint32_t k = 0; k < scale; ++k) out << row;
        }
    }
    const std::string command = fmt::format("tesseract '{}' stdout --psm 11 2>/dev/null", picture.string());
    std::string words;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) words.append(buffer, got);
        ::pclose(pipe);
    }
    return words;
}

// The texts of a lobby grab that tesseract does not find in what it read.
std::vector<std::string> texts_not_read(const std::string& words, const std::vector<std::string>& texts) {
    std::vector<std::string> missing;
    for (const std::string& text : texts)
        if (words.find(text) == std::string::npos) missing.push_back(text);
    return missing;
}

// The round-trip figures ("20 ms") tesseract read, as numbers. The figure is live, so no exact
// text can be asked for, and at the lobby's size tesseract takes a 0 for an "o" or "O" (a lone
// "0 ms" on loopback too), a 1 for an "l" or an 8 (a loaded machine's round trip) for an "&" now
// and then, and may run the figure into its "ms": one to three digits or those look-alikes, then
// "ms" as a word of its own.
std::vector<unsigned> round_trips_read(const std::string& words) {
    static const std::regex figure(R"((?:^|[^A-Za-z0-9&])([0-9oOlI&]{1,3}) ?ms(?![A-Za-z]))");
    std::vector<unsigned> figures;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), figure); it != std::sregex_iterator(); ++it) {
        std::string digits = (*it)[1].str();
        for (char& c : digits) c = c == 'o' || c == 'O' ? '0' : c == 'l' || c == 'I' ? '1' : c == '&' ? '8' : c;
        figures.push_back(static_cast<unsigned>(std::stoul(digits)));
    }
    return figures;
}

TEST(LobbyRoundTrips, TheFiguresAreReadThroughTesseractsLookAlikes) {
    const std::pair<const char*, std::vector<unsigned>> reads[] = {
        {"Ann 00:00:00.00\nBob 20 ms\n", {20}}, {"Bob 2oms", {20}}, {"O ms", {0}},
        {"l2 ms and 999 ms", {12, 999}},      {"& ms", {8}},       {"Bob\n\n& ms", {8}},
        {"Items 4 msg", {}},                  {"Arrow keys: choose a button", {}},
    };
    for (const auto& [words, figures] : reads) EXPECT_EQ(round_trips_read(words), figures) << words;
}

// The chat rows ("Name> text") of a lobby grab that tesseract does not read as their author's: the
// name, one mark and the text. The folder's '>' is a short, flat chevron that tesseract takes for
// '=' as often as not, so the mark is any one character here; the stamp of the whole row, mark
// included, is what chat_row_shown finds on the same grab.
std::vector<std::string> chat_rows_not_read(const std::string& words,
                                            const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::string> missing;
    for (const auto& [author, text] : rows) {
        bool read = false;
        const std::string tail = " " + text;
        for (std::size_t at = words.find(author); at != std::string::npos && !read; at = words.find(author, at + 1)) {
            const std::size_t mark = at + author.size();
            read = mark < words.size() && words[mark] != ' ' && words[mark] != '\n' &&
                   words.compare(mark + 1, tail.size(), tail) == 0;
        }
        if (!read) missing.push_back(author + "> " + text);
    }
    return missing;
}

TEST(Netplay, TheLobbyReadsAsAPlayerSeesItAndANetworkRacesReplaysPlayBack) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.TheLobbyReadsAsAPlayerSeesItAndANetworkRacesReplaysPlayBack");
}

TEST(InNamespace, TheLobbyReadsAsAPlayerSeesItAndANetworkRacesReplaysPlayBack) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    PlayedGame &host = *pair.host, &joiner = *pair.joiner;
    for (PlayedGame* copy : {&host, &joiner}) ASSERT_TRUE(copy->wait_for(lobby_takes_keys));

    // The chat button (lower row) is lit on opening; Up lights settings in the upper row, as the
    // log's line names it, and Down the chat button again.
    for (PlayedGame* copy : {&host, &joiner}) {
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 2 && lobby_lit_in_row(g, true); }).present());
        const std::string log_before = copy->log();
        ASSERT_TRUE(lobby_keys(*copy, {"Up"}));
        EXPECT_TRUE(copy->wait_for("menu::net_screens::lobby_loop: key 102 taken, button 4")) << copy->log();
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return lobby_lit_in_row(g, false); }).present());
        ASSERT_TRUE(lobby_keys(*copy, {"Down"}));
        EXPECT_TRUE(copy->wait_for("menu::net_screens::lobby_loop: key 107 taken, button 3")) << copy->log();
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return lobby_lit_in_row(g, true); }).present());
    }

    // Ann's line shows as hers in both chat panels, and Bob's answer too.
    ASSERT_TRUE(type_chat_line(host, "hello"));
    for (PlayedGame* copy : {&host, &joiner})
        EXPECT_TRUE(copy->grab_until([](const ScreenGrab& g) { return chat_row_shown(g, "Ann> hello"); }).present());
    ASSERT_TRUE(type_chat_line(joiner, "hi ann"));
    ScreenGrab hosts, joins;
    for (auto [copy, kept] : {std::pair{&host, &hosts}, std::pair{&joiner, &joins}}) {
        *kept = copy->grab_until([](const ScreenGrab& g) {
            return table_rows(g) == 2 && chat_row_shown(g, "Ann> hello") && chat_row_shown(g, "Bob> hi ann");
        });
        EXPECT_TRUE(kept->present());
    }

    // Tesseract reads the title, the keys' line, the headings, both players with their times,
    // every button and both chat lines on each grab; the host's has its own buttons as well.
    std::vector<std::string> both{"Lobby", "Arrow keys: choose a button", "Return: press it", "Tab: time gaps",
                                        "Esc: leave", "Last", "Total", "bots: off", "Ann", "Bob", "00:00:00.00",
                                        "settings", "Chat", "Car", "Ready"};
    const std::vector<std::pair<std::string, std::string>> chat_rows{{"Ann", "hello"}, {"Bob", "hi ann"}};
    std::vector<std::string> hosts_texts = both;
    for (const char* text : {"Course", "start: grid"}) hosts_texts.emplace_back(text);
    const TempDir reads;
    for (auto [grab, texts, name] : {std::tuple{&hosts, &hosts_texts, "host"}, std::tuple{&joins, &both, "joiner"}}) {
        if (!grab->present()) continue;
        const std::string words = tesseract_words(*grab, reads, name);
        EXPECT_EQ(texts_not_read(words, *texts), std::vector<std::string>{}) << name << " read:\n" << words;
        EXPECT_EQ(chat_rows_not_read(words, chat_rows), std::vector<std::string>{}) << name << " read:\n" << words;
        // The joiner's row shows the link's round trip as measured (on loopback well under 999).
        const std::vector<unsigned> round_trips = round_trips_read(words);
        EXPECT_FALSE(round_trips.empty()) << words;
        EXPECT_EQ(std::count(round_trips.begin(), round_trips.end(), 999u), 0) << words;
    }

    // Both get ready (three to the right of the chat button), race, and the host drives off a
    // little once each one's recording has gone a second into the race; both leave the race
    // through the quit question and then their lobbies.
    for (PlayedGame* copy : {&joiner, &host}) ASSERT_TRUE(lobby_keys(*copy, {"Right", "Right", "Right", "Return"}));
    for (const std::filesystem::path& log : {pair.host_log, pair.joiner_log})
        ASSERT_TRUE(file_gets(log, "CALLING DOPLAYGAME - START", 60s)) << meeting_text(log);
    for (const std::filesystem::path& log : {pair.host_program_log, pair.joiner_program_log})
        ASSERT_TRUE(file_gets(log, "replay check: recording, clock 1000", 60s)) << meeting_text(log);
    ASSERT_TRUE(host.xdotool({"keydown", "Up", "sleep", "1.5", "keyup", "Up"}));
    ASSERT_TRUE(file_gets(pair.joiner_program_log, "replay check: recording, clock 3000", 60s));
    ASSERT_TRUE(leave_race(host, pair.host_log)) << meeting_text(pair.host_program_log);
    ASSERT_TRUE(leave_race(joiner, pair.joiner_log)) << meeting_text(pair.joiner_program_log);
    for (auto [copy, log] : {std::pair{&joiner, pair.joiner_program_log}, std::pair{&host, pair.host_program_log}}) {
        ASSERT_TRUE(copy->wait_for(lobby_takes_keys, 2) && lobby_keys(*copy, {"Escape"}));
        EXPECT_TRUE(file_gets(log, "menu::launch: the lobby is left; leaving (--then quit)", 60s)) << meeting_text(log);
    }
    EXPECT_EQ(joiner.stop(), 0);
    EXPECT_EQ(host.stop(), 0);

    // Each copy's replay of the race plays back in the folder: the host's own, and the joiner's
    // (kept in its instance's folder) under a name of its own. The other machine's car takes its
    // recorded states: no second of the play-back finds a compared word apart from the recording
    // (of the other machine's car, what the replay keeps of it step by step).
    const std::filesystem::path replays = pair.dir.path() / "savedata/replay";
    std::filesystem::copy_file(pair.dir.path() / "instances/2/savedata/replay/tmpreplay.2", replays / "joiners");
    for (const char* replay : {"tmpreplay", "joiners"}) {
        std::filesystem::remove(pair.host_program_log);
        GameCopy played(pair.dir.path(), {"--replay", std::string("savedata/replay/") + replay, "--then", "quit"});
        // A bound, not a pace: the play-back's 30 s of game time take longer on a loaded machine
        // under the sanitizers (the second it checks is the same whenever it comes).
        EXPECT_TRUE(file_gets(pair.host_program_log, "replay check: playing, clock 3000", 180s)) << replay;
        EXPECT_EQ(played.end_code(), 0) << replay;
        const std::string log = meeting_text(pair.host_program_log);
        EXPECT_NE(log.find("replay check: playing, clock 1000"), std::string::npos) << replay << log;
        EXPECT_EQ(replay_words_apart(log), std::vector<std::string>{}) << replay;
        EXPECT_EQ(log.find("fatal::report"), std::string::npos) << replay << log;
    }
}

}  // namespace
}  // namespace zelk::test
