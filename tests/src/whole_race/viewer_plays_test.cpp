// A replay played again on the viewer is the race it recorded: the built game on a virtual X
// display records a race of the sprint driven to its finish (the accelerate key held), then opens
// it with `--replay`. The first play, a play from the start again (Home, Space) and a play from
// three seconds before the end (three commas, Space) each check every second of the race against
// the recording: no second of any of them differs, and the plays from the start log the
// recording's own "replay check" lines. A play-back that ran before left state in the cars beyond
// what a block's starting state put back (their turn, their speed, the false start's hold, the
// splits counted), and every play but the first drifted from the race.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "replay_lines.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/played_game.hpp"
#include "zelk/test/played_sprint.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view play_ended = "morvaplayrendermovie - out";

// Where the nth viewer action's line starts in the log (n from 1; 0: the log's start; npos: the
// log's end when there is no such action).
std::size_t action_at(const std::string& log, std::size_t n) {
    std::size_t at = 0;
    for (std::size_t k = 0; k < n && at != std::string::npos; ++k) {
        at = log.find("menu::replay_viewer: action ", k == 0 ? 0 : at + 1);
    }
    return at;
}

// The play-back's check lines between the nth and the mth viewer action.
std::vector<std::string> playing_lines_between(const std::string& log, std::size_t n, std::size_t m) {
    const std::size_t from = action_at(log, n), to = action_at(log, m);
    if (from == std::string::npos) return {};
    return replay_check_lines(log.substr(from, to == std::string::npos ? std::string::npos : to - from), "playing");
}

// The check's lines for a second whose state differed from the recording's ("replay check:
// clock N: car C +0x..: ours ..., recorded ..."), and its counts of the seconds compared that
// count fewer of them the same ("N frames compared, M the same as recorded").
std::vector<std::string> differing_seconds(const std::string& log) {
    std::vector<std::string> found;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("replay check: clock ")) continue;
        const std::size_t counts = line.find(" frames compared, ");
        if (line.find(": ours ") != std::string::npos) found.push_back(line);
        if (counts == std::string::npos) continue;
        const std::size_t figure = line.rfind(' ', counts - 1) + 1;
        const std::string compared = line.substr(figure, counts - figure);
        const std::string same = line.substr(counts + 18, line.find(' ', counts + 18) - counts - 18);
        if (compared != same) found.push_back(line);
    }
    return found;
}

TEST(PlayedViewer, EveryPlayOfTheReplayIsTheRecordedRaceWhereverItStarts) {
    VirtualDisplay display("1024x768x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    TempDir dir;
    write_folder(dir.path(), demo_folder());
    const SprintRace race = race_the_sprint(display, dir.path());
    ASSERT_TRUE(race.finished) << race.log;
    const std::string& recording_log = race.log;
    const std::vector<std::string> recording = replay_check_lines(recording_log, "recording");
    // Past the start's second thousandth step: the car drove off and finished.
    ASSERT_GE(recording.size(), 3u) << recording_log;

    std::ofstream(dir.path() / "var" / "tov.cfg", std::ios::app) << "replaykeys 1\r\n";
    PlayedGame game(display, dir.path(), {"--replay", "savedata/replay/tmpreplay"});
    const fs::path game_log = dir.path() / "var" / "logfile.txt";
    const auto plays_ended = [&game_log] { return count_of(file_text(game_log), play_ended); };
    // The first play runs to the replay's end, then the panel takes keys.
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: takes keys")) << game.log();
    ASSERT_EQ(plays_ended(), 1u);
    ASSERT_TRUE(game.key("Home"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: action 0: at 0, ")) << game.log();
    ASSERT_TRUE(game.key("space"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: action ", 2)) << game.log();
    for (std::size_t back = 1; back <= 3; ++back) {
        ASSERT_TRUE(game.key("comma"));
        ASSERT_TRUE(game.wait_for("menu::replay_viewer: action ", 2 + back)) << game.log();
    }
    ASSERT_TRUE(game.key("space"));
    ASSERT_TRUE(game.wait_for("menu::replay_viewer: action ", 6)) << game.log();
    EXPECT_EQ(plays_ended(), 3u) << file_text(game_log);
    const std::string log = game.log();
    game.stop();

    // The replay's length in seconds, from the move to its start; the commas stood one, two and
    // three seconds before its end.
    const std::string start_line = "menu::replay_viewer: action 0: at 0, length ";
    const std::size_t start = log.find(start_line);
    ASSERT_NE(start, std::string::npos) << log;
    const std::uint32_t length = static_cast<std::uint32_t>(std::stoul(log.substr(start + start_line.size())));
    ASSERT_GE(length, 4u) << log;
    EXPECT_NE(log.find(fmt::format("action 0: at {}, length {}", length - 3, length)), std::string::npos) << log;

    EXPECT_EQ(differing_seconds(log), std::vector<std::string>{}) << log;
    EXPECT_EQ(playing_lines_between(log, 0, 1), recording) << "the first play\n" << log;
    EXPECT_EQ(playing_lines_between(log, 1, 2), recording) << "from the start again\n" << log;
    // From three seconds before the end: the recording's lines of the clocks it reached.
    const std::vector<std::string> last = playing_lines_between(log, 5, 6);
    const std::vector<std::string> tail(recording.end() - static_cast<std::ptrdiff_t>(std::min(last.size(), recording.size())),
                                        recording.end());
    EXPECT_EQ(last, tail) << log;
}

}  // namespace
}  // namespace zelk::test
