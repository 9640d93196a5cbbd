// The run entry's own decisions: the replay-to-video switches, the headless set-up, the log's
// name for further copies and the sharing line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "run_entry/run_steps.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/platform/run_entry/sdl_calls.hpp"

namespace zelk::run_entry {
namespace {

using system::RunSwitches;

// The switches pile up in one RunSwitches, so each message also pins which check comes first.
TEST(RunSteps, VideoSwitchesNeedRenderReplay) {
    RunSwitches s;
    EXPECT_FALSE(check_video_switches(s));
    s.hud = switches::HudBits{31, 0};
    EXPECT_EQ(check_video_switches(s), "--hud goes with --render-replay");
    // With the hud, an encoder and no_sound all set, --no-sound is the one named.
    s.no_sound = true;
    s.encoder = 1;
    EXPECT_EQ(check_video_switches(s), "--no-sound goes with --render-replay");
    // A quality of 0 still counts as given, and it is named ahead of the switches set before it.
    s.quality = 0;
    EXPECT_EQ(check_video_switches(s), "--quality goes with --render-replay");
    // With a replay named, the earlier complaints are gone and only the missing output file is
    // left.
    s.render_replay = "3";
    EXPECT_EQ(check_video_switches(s), "--render-replay needs --out <video file>");
    s.out = "v.mp4";
    EXPECT_FALSE(check_video_switches(s));
}

TEST(RunSteps, RenderReplaySetsUpAHeadlessRun) {
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("SDL_AUDIODRIVER", "", 1);  // present, though empty: SDL's choice is left alone
    set_hint("SDL_AUDIODRIVER", "");
    RunSwitches s;
    s.render_replay = "3";
    s.out = "v.mp4";
    s.from = 150;
    s.to = 1200;
    s.hud = switches::HudBits{31, 2};
    s.no_sound = true;
    set_up_headless(s);
    // The video driver was unset and gets filled in; the audio driver was present, so its empty
    // value must survive.
    EXPECT_EQ(hint("SDL_VIDEODRIVER"), "offscreen");
    EXPECT_EQ(hint("SDL_AUDIODRIVER"), "");
    const auto job = render_job();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->out, "v.mp4");
    // Frame rate, encoder, quality and size were not set above, so the values expected for them
    // are the defaults.
    EXPECT_EQ(job->fps, 60u);
    EXPECT_FALSE(job->sound);
    EXPECT_EQ(job->encoder, 0);
    EXPECT_EQ(job->quality, 2);
    EXPECT_FALSE(job->size);
    EXPECT_EQ(render_window(), (RenderWindow{150, 1200}));
    EXPECT_TRUE(hud_words().given);
    EXPECT_EQ(hud_words().second, 2u);
    EXPECT_TRUE(rendering());
    ::unsetenv("SDL_AUDIODRIVER");
}

// Only the bare default name gets a copy number, and only from copy 2 on: "./zelk.log" leads to
// the same folder but counts as a name the user chose. Relative names are put under the current
// folder, an absolute one stays as it is, and an empty one stays empty.
TEST(RunSteps, LogNamesOfFurtherCopies) {
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_EQ(program_log_name("zelk.log", 1), (here / "zelk.log").string());
    EXPECT_EQ(program_log_name("zelk.log", 2), (here / "zelk-2.log").string());
    EXPECT_EQ(program_log_name("./zelk.log", 2), (here / "./zelk.log").string());
    EXPECT_EQ(program_log_name("mine.txt", 3), (here / "mine.txt").string());
    EXPECT_EQ(program_log_name("/var/tmp/a.log", 3), "/var/tmp/a.log");
    EXPECT_EQ(program_log_name("", 2), "");
}

// Copy 1 has nothing to tell, with or without an instance number. From there an instance reports
// its own folders, while a plain further copy reports what it shares.
TEST(RunSteps, SharingLines) {
    EXPECT_FALSE(sharing_line(std::nullopt, 1));
    EXPECT_FALSE(sharing_line(1, 1));
    EXPECT_EQ(sharing_line(4, 4), "standalone: instance 4 of this folder: its own var and savedata are in instances/4/");
    EXPECT_EQ(sharing_line(std::nullopt, 2),
              "standalone: copy 2 in this folder (--allow-another): the options, saved games and the game's log are "
              "shared with the others");
}

}  // namespace
}  // namespace zelk::run_entry
