// A replay launched from the command line: the race a launched run recorded, played by the built
// program with `--replay <file> --then quit` through the viewer race to its end, checks every
// second the same as its recording did, at other frame limits and draw threads too; and the
// viewer's status strip lies over its frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "replay_lines.hpp"
#include "zelk/demo/demo_replay.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/test/folder_options.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// The folder's recording played by the built program with `--replay <file> --then quit`, ending
// by itself after the frames or with the replay.
ProgramRun play_recording(const std::filesystem::path& folder, std::uint32_t frames) {
    return run_program(folder, {"--replay", "savedata/replay/tmpreplay", "--then", "quit"},
                       launched_run_options(frames));
}

// A play-back's settings: the options' frame limit and draw threads, on the real game clock.
struct PlaySettings {
    const char* what;
    std::uint32_t frame_limit, draw_threads;
};

// The recording played in a copy of the folder whose options take the settings; the copy's log.
std::string play_copy(const std::filesystem::path& folder, const std::filesystem::path& copy,
                      const PlaySettings& settings) {
    std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
    set_folder_option(copy, "display.frame_limit", std::to_string(settings.frame_limit));
    set_folder_option(copy, "display.draw_threads", std::to_string(settings.draw_threads));
    RunOptions options = launched_run_options(20'000);
    options.environment.push_back("ZELK_FRAME_MS");
    const ProgramRun played =
        run_program(copy, {"--replay", "savedata/replay/tmpreplay", "--then", "quit"}, options);
    return "exit " + std::to_string(played.exit_code) + "\n" + read_text(copy / "zelk.log");
}

// One recording serves every check (each test case runs in a process of its own, and the
// recording is the costly run). The lens flare is off: it costs the software renderer's frames a
// good part of their time and none of these checks look at it.
TEST(ReplayLaunch, TheRecordedRacePlaysAsItWasRecordedUnderTheViewersStrip) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    std::ofstream(dir.path() / "var/zelk.toml", std::ios::binary | std::ios::trunc) << demo_options(false);
    // 400 frames of 33 ms: past the drive step's thousandth step, where the check logs again.
    const ProgramRun recorded = run_launched_race(dir.path(), demo, 400);
    const std::string recording_log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(recorded.exit_code, 0) << recorded.err << recording_log;
    const Frame raced = kept_frame_in(dir.path());
    const std::vector<std::string> recording = replay_check_lines(recording_log, "recording");
    ASSERT_GE(recording.size(), 2u) << recording_log;

    {
        SCOPED_TRACE("played to its end");
        const ProgramRun played = play_recording(dir.path(), 2000);
        const std::string playing_log = read_text(dir.path() / "zelk.log");
        ASSERT_EQ(played.exit_code, 0) << played.err << playing_log;
        EXPECT_NE(playing_log.find("menu::launch: the replay is over; leaving (--then quit)"), std::string::npos)
            << playing_log;
        const std::vector<std::string> playing = replay_check_lines(playing_log, "playing");
        ASSERT_FALSE(playing.empty()) << playing_log;
        // The play-back checks the seconds the file holds: the recording's lines up to its last
        // whole block.
        ASSERT_LE(playing.size(), recording.size());
        for (std::size_t n = 0; n < playing.size(); ++n) EXPECT_EQ(playing[n], recording[n]) << n;
        EXPECT_EQ(playing.size(), recording.size()) << playing_log;
        // The viewer race set up from the header, played through one frame range, and torn down.
        const std::string game_log = read_text(dir.path() / "var/logfile.txt");
        std::size_t from = 0;
        for (const char* line : {"doornr=", "READREPLAYHEADER", "[replayheader.track]", "morvaplayrendermovie - in",
                                 "[replaycurchunk]", "[replayplaystop]", "dpg replay exit", "morvaplayrendermovie - out",
                                 "LOADLEVEL_TIDY"}) {
            const std::size_t at = game_log.find(line, from);
            ASSERT_NE(at, std::string::npos) << line << "\n" << game_log;
            from = at;
        }
    }

    {
        // The same play-back however fast its frames come and however many threads draw them:
        // each in a copy of the folder, on the real clock. (A faster limit than 60 only draws
        // more frames of the same steps, and on a small machine each of them costs as much.)
        SCOPED_TRACE("other frame rates and draw threads");
        const PlaySettings plays[] = {{"30 a second, one draw thread", 30, 1},
                                      {"60 a second, eight draw threads", 60, 8}};
        const TempDir copies;
        for (std::size_t n = 0; n < std::size(plays); ++n) {
            const std::string log = play_copy(dir.path(), copies.path() / std::to_string(n), plays[n]);
            EXPECT_TRUE(log.starts_with("exit 0\n")) << plays[n].what << "\n" << log;
            EXPECT_EQ(log.find("that were not valid"), std::string::npos) << plays[n].what << "\n" << log;
            EXPECT_EQ(log.find("is damaged"), std::string::npos) << plays[n].what << "\n" << log;
            EXPECT_EQ(replay_check_lines(log, "playing"), recording) << plays[n].what << "\n" << log;
        }
    }

    // The strip's texture is cleared to black and holds the time's and the length's texts in the
    // fonts' ink: its boxes at the top corners are black but for those texts, where the race's
    // own frame shows the sky.
    SCOPED_TRACE("the status strip");
    const ProgramRun played = play_recording(dir.path(), 90);
    const std::string log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(played.exit_code, 0) << played.err << log;
    EXPECT_EQ(log.find("the status strip was not drawn"), std::string::npos) << log;
    const Frame frame = kept_frame_in(dir.path());

    const auto black = [](const Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2] == 0; };
    const auto inked = [&black](const Rgb& rgb) { return !black(rgb); };
    for (const Box& box : {Box{"the time's box", 4, 2, 104, 27}, Box{"the length's box", 696, 2, 796, 27}}) {
        EXPECT_LT(share_in(raced, box, black), 0.05) << box.piece << " in the race";
        EXPECT_GT(share_in(frame, box, black), 0.6) << box.piece << " (its texts take a third of it at most)";
        EXPECT_GT(share_in(frame, box, inked), 0.0) << box.piece << "'s text";
    }
    EXPECT_GT(share_in(frame, {"the first button's names", 17, 32, 385, 45}, black), 0.8);
    EXPECT_LT(share_in(frame, {"the sky below the strip", 4, 60, 796, 120}, black), 0.05);
}

// The folder's saved replay (slot 0, a race on the sprint) played by the built program with
// `--replay 0 --then quit`: the viewer race is set up from its head, plays on the folder's own
// course to the replay's end, and every second it checks is the same as recorded.
TEST(ReplayLaunch, TheFoldersSavedReplayPlaysFromSlot0ToItsEndAsRecorded) {
    TempDir dir;
    DemoFolder demo = demo_folder();
    for (FolderFile& save : demo_saves()) demo.files.push_back(std::move(save));
    write_folder(dir.path(), demo);
    const ProgramRun played = run_program(dir.path(), {"--replay", "0", "--then", "quit"}, launched_run_options(2000));
    const std::string log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(played.exit_code, 0) << played.err << log;
    EXPECT_NE(log.find("menu::replay_viewer: opens slot 0"), std::string::npos) << log;
    EXPECT_NE(log.find("menu::launch: the replay is over; leaving (--then quit)"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be read"), std::string::npos) << log;
    // A check line a second of the recording's (its clock in hundredths), the last past the
    // sprint's finish.
    const std::vector<std::string> playing = replay_check_lines(log, "playing");
    ASSERT_GE(playing.size(), demo_replay_seconds / 10) << log;
    const std::size_t compared = log.rfind(" frames compared, ");
    ASSERT_NE(compared, std::string::npos) << log;
    const std::size_t from = log.rfind("clock ", compared);
    const std::string counts = log.substr(log.find(": ", from) + 2, log.find(" the same as recorded", compared) - log.find(": ", from) - 2);
    const std::string frames = counts.substr(0, counts.find(' '));
    EXPECT_NE(frames, "0") << log;
    EXPECT_EQ(counts, frames + " frames compared, " + frames) << log;
}

}  // namespace
}  // namespace zelk::test
