// A network race's replays, on every machine of it, as players keep them: races on the sprint
// held to the finish with the accelerator, a second race from the same lobby (the joiner holding
// it first and finishing first), a named slot saved after it from the lobby's save replay
// button. Each machine's recording of each race and its saved replay play back with every
// checked second as recorded (of the other machines' cars, whose play-back is fed their moving
// state step by step, what the replay keeps of them); the machines' replays of a race whose cars
// were held together from its start are as long as each other, within a second. They run in a network namespace
// holding only loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "game_copies.hpp"
#include "played_lobby.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/menu_walk.hpp"
#include "zelk/test/net_namespace.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

// What a play-back's check found, from its end line ("replay check: the play-back ended at clock
// C: N frames compared, M the same as recorded, K skipped ...") and its lines naming a word apart.
struct PlayedBack {
    bool ended = false;
    long clock = 0, compared = 0, same = 0;
    std::vector<std::string> apart;
};

PlayedBack played_back(const std::string& log) {
    PlayedBack found;
    static const std::regex end(
        R"(replay check: the play-back ended at clock (\d+): (\d+) frames compared, (\d+) the same as recorded)");
    std::smatch match;
    if (std::regex_search(log, match, end)) {
        found.ended = true;
        found.clock = std::stol(match[1]);
        found.compared = std::stol(match[2]);
        found.same = std::stol(match[3]);
    }
    found.apart = replay_words_apart(log);
    return found;
}

// Plays a replay file back in the folder (copied into its replay folder under a name of its own)
// with --then quit; what its check found.
PlayedBack play_back(const std::filesystem::path& folder, const std::filesystem::path& replay, const std::string& as) {
    const std::filesystem::path kept = folder / "savedata/replay" / as;
    std::filesystem::copy_file(replay, kept, std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path log = folder / "zelk.log";
    std::filesystem::remove(log);
    GameCopy played(folder, {"--replay", "savedata/replay/" + as, "--then", "quit"});
    // A bound, not a pace: the sprint's play-back is some 25 s of game time, longer on a loaded machine.
    EXPECT_TRUE(file_gets(log, "replay check: the play-back ended", 240s)) << as << meeting_text(log);
    EXPECT_EQ(played.end_code(), 0) << as;
    return played_back(meeting_text(log));
}

// Every checked second of the play-back as recorded, and at least one second checked.
void expect_as_recorded(const PlayedBack& played, const std::string& what) {
    EXPECT_TRUE(played.ended) << what;
    EXPECT_GT(played.compared, 1) << what;
    EXPECT_EQ(played.same, played.compared) << what;
    EXPECT_EQ(played.apart, std::vector<std::string>{}) << what;
}

// One machine of the race: its copy, its folder (the instance's for a joiner) and its logs.
struct Machine {
    PlayedGame* copy;
    std::filesystem::path folder, game_log;
    std::string recording;  // its recording's file name in its replay folder
};

// The files of a replay folder.
std::set<std::filesystem::path> replay_folder_files(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "savedata/replay", ignored))
        if (entry.is_regular_file()) found.insert(entry.path());
    return found;
}

// The host chooses the sprint: one to the right of the chat button is the course button, whose
// stage screen is moved on to stage 1-2 (its third row, the stage number) and taken.
WalkStep host_chooses_the_sprint(PlayedGame& host) {
    if (!lobby_keys(host, {"Right", "Return"})) return {"no course button"};
    MenuWalk walk(host);
    if (auto step = walk.wait("menu::select_stage_loop: takes keys"); !step) return step;
    for (const char* key : {"Down", "Down", "Right"})
        if (auto step = walk.move(key); !step) return step;
    return walk.press("Return", "menu::net_screens: the stage chosen: set 0, rally 0, stage 2: course 22");
}

// Every machine gets ready and its race number `race` begins; then each holds the accelerator
// (the first machine given alone at once, the others once its recording has gone `lead` steps
// into the race: 1,000 is a second past the start's countdown) until every race has ended (each machine's race ends when its own car finishes).
// Gives once every machine is back in its lobby, its recording whole.
::testing::AssertionResult race_held_to_the_finish(std::vector<Machine>& machines, int race, int lead) {
    std::vector<std::size_t> lobbies;
    for (Machine& m : machines) {
        if (!m.copy->wait_for(lobby_takes_keys) || !get_ready(*m.copy))
            return ::testing::AssertionFailure() << "not ready: " << m.copy->log();
        lobbies.push_back(count_of(m.copy->log(), lobby_takes_keys));
    }
    for (Machine& m : machines)
        if (!begins(m.game_log, race)) return ::testing::AssertionFailure() << meeting_text(m.game_log);
    const std::string second = "replay check: recording, clock " + std::to_string(lead);
    const std::size_t seconds_before = count_of(machines[0].copy->log(), second);
    for (std::size_t k = 0; k < machines.size(); ++k) {
        if (k == 1 && lead > 0 && !machines[0].copy->wait_for(second, seconds_before + 1))
            return ::testing::AssertionFailure() << machines[0].copy->log();
        if (!machines[k].copy->xdotool({"keydown", "Up"})) return ::testing::AssertionFailure() << "no key";
    }
    bool ended = true;
    for (Machine& m : machines) ended = begins(m.game_log, race, "CALLING DOPLAYGAME - FINIS", 180s) && ended;
    for (Machine& m : machines) m.copy->xdotool({"keyup", "Up"});
    if (!ended) return ::testing::AssertionFailure() << "a race did not end";
    for (std::size_t k = 0; k < machines.size(); ++k)
        if (!machines[k].copy->wait_for(lobby_takes_keys, lobbies[k] + 1))
            return ::testing::AssertionFailure() << "not back in the lobby: " << machines[k].copy->log();
    return ::testing::AssertionSuccess();
}

// The race's replay kept in a slot from the lobby: save replay (up and left of the chat button)
// opens the save slot screen, whose Return on a slot asks the name and keeps the name offered.
// The slot's new file.
std::optional<std::filesystem::path> save_replay(Machine& m) {
    const std::set<std::filesystem::path> before = replay_folder_files(m.folder);
    PlayedGame& copy = *m.copy;
    const std::size_t screens = count_of(copy.log(), "menu::save_replay_loop: takes keys");
    const std::size_t named = count_of(copy.log(), "menu::name_entry: key 28 taken");
    if (!lobby_keys(copy, {"Down", "Up", "Left", "Return"}) ||
        !copy.wait_for("menu::save_replay_loop: takes keys", screens + 1) || !copy.key("Return") ||
        !copy.wait_for("shell::text_input: on") || !copy.key("Return") ||
        !copy.wait_for("menu::name_entry: key 28 taken", named + 1))
        return std::nullopt;
    if (!copy.grab_until([](const ScreenGrab& g) { return table_rows(g) >= 2; }).present()) return std::nullopt;
    for (const std::filesystem::path& file : replay_folder_files(m.folder))
        if (!before.contains(file) && file.filename().string().find("tmpreplay") == std::string::npos) return file;
    return std::nullopt;
}

void leave_lobbies(std::vector<Machine>& machines) {
    for (auto m = machines.rbegin(); m != machines.rend(); ++m) {
        EXPECT_TRUE(m->copy->wait_for(lobby_takes_keys) && lobby_keys(*m->copy, {"Escape"}));
        EXPECT_EQ(m->copy->stop(), 0);
        EXPECT_EQ(m->copy->log().find("fatal::report"), std::string::npos) << m->copy->log();
    }
}

TEST(Netplay, BothMachinesReplaysOfRacesHeldToTheFinishPlayBackAsRecorded) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.BothMachinesReplaysOfRacesHeldToTheFinishPlayBackAsRecorded");
}

TEST(InNamespace, BothMachinesReplaysOfRacesHeldToTheFinishPlayBackAsRecorded) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    const std::filesystem::path& dir = pair.dir.path();
    std::vector<Machine> machines{{&*pair.host, dir, pair.host_log, "tmpreplay"},
                                  {&*pair.joiner, dir / "instances/2", pair.joiner_log, "tmpreplay.2"}};
    for (Machine& m : machines) ASSERT_TRUE(m.copy->wait_for(lobby_takes_keys));
    WALK(host_chooses_the_sprint(*pair.host));

    // The first race: both hold the accelerator from its start. Each machine's recording is kept
    // aside before the second race writes over it.
    ASSERT_TRUE(race_held_to_the_finish(machines, 1, 0));
    const TempDir kept;
    for (std::size_t k = 0; k < machines.size(); ++k) {
        std::filesystem::copy_file(machines[k].folder / "savedata/replay" / machines[k].recording,
                                   kept.path() / ("first" + std::to_string(k)));
    }
    // The second, from the same lobby: the joiner holds it first, the host a second into the
    // joiner's race; the joiner finishes first. Each keeps its replay in a slot.
    std::vector<Machine> joiner_first{machines[1], machines[0]};
    ASSERT_TRUE(race_held_to_the_finish(joiner_first, 2, 1000));
    std::vector<std::filesystem::path> saved;
    for (Machine& m : machines) {
        const auto file = save_replay(m);
        ASSERT_TRUE(file) << m.copy->log();
        saved.push_back(*file);
    }
    leave_lobbies(machines);

    // Every replay plays back in the host's folder as recorded.
    std::vector<PlayedBack> first;
    for (std::size_t k = 0; k < machines.size(); ++k) {
        const std::string who = k == 0 ? "host" : "joiner";
        first.push_back(play_back(dir, kept.path() / ("first" + std::to_string(k)), who + "_first"));
        expect_as_recorded(first.back(), who + "'s first race");
        expect_as_recorded(play_back(dir, machines[k].folder / "savedata/replay" / machines[k].recording, who + "_second"),
                           who + "'s second race");
        expect_as_recorded(play_back(dir, saved[k], who + "_saved.zelr"), who + "'s saved replay");
    }
    // The first race's cars, held from its start, finished together: each machine's race ends
    // at its own car's finish, so each machine's replay of it is as long as the other's, within
    // the steps between the two finishes (each car's start is its own machine's countdown).
    EXPECT_LT(std::abs(first[0].clock - first[1].clock), 100) << first[0].clock << " " << first[1].clock;
}

TEST(Netplay, EveryMachinesReplayOfARaceOfThreePlaysBackAsRecorded) {
    ZELK_RUN_IN_NET_NAMESPACE("InNamespace.EveryMachinesReplayOfARaceOfThreePlaysBackAsRecorded");
}

TEST(InNamespace, EveryMachinesReplayOfARaceOfThreePlaysBackAsRecorded) {
    ZELK_ONLY_IN_NET_NAMESPACE();
    ::setenv("ZELK_STEAM_OFF", "1", 1);
    LobbyPair pair;
    ASSERT_TRUE(pair.start());
    const std::filesystem::path& dir = pair.dir.path();
    VirtualDisplay third_display("800x600x24");
    ASSERT_TRUE(third_display.running()) << third_display.why();
    PlayedGame third(third_display, dir,
                     {"--instance", "3", "--join", "127.0.0.1:47624", "--name", "Cid", "--then", "quit"});
    ASSERT_TRUE(file_gets(dir / "instances/3/var/logfile.txt", "NET: Join complete"))
        << meeting_text(dir / "instances/3/var/logfile.txt");
    std::vector<Machine> machines{{&*pair.host, dir, pair.host_log, "tmpreplay"},
                                  {&*pair.joiner, dir / "instances/2", pair.joiner_log, "tmpreplay.2"},
                                  {&third, dir / "instances/3", dir / "instances/3/var/logfile.txt", "tmpreplay.3"}};
    for (Machine& m : machines)
        ASSERT_TRUE(m.copy->grab_until([](const ScreenGrab& g) { return table_rows(g) == 3; }).present());
    WALK(host_chooses_the_sprint(*pair.host));
    ASSERT_TRUE(race_held_to_the_finish(machines, 1, 0));
    leave_lobbies(machines);
    std::vector<PlayedBack> played;
    for (std::size_t k = 0; k < machines.size(); ++k) {
        played.push_back(play_back(dir, machines[k].folder / "savedata/replay" / machines[k].recording,
                                   "machine" + std::to_string(k)));
        expect_as_recorded(played.back(), "machine " + std::to_string(k));
    }
}

}  // namespace
}  // namespace zelk::test
