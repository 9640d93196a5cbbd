// The render dialog's keys and value stepping, and the viewer's render: its file names, the
// child's contract, the problems file and the notices that follow.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>

#include "fatal/local_time.hpp"
#include "race/render_dialog/render_dialog.hpp"
#include "race/viewer/render_job.hpp"
#include "race/viewer/render_to_video.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::viewer {
namespace {

namespace rd = race::render_dialog;

// Rows 0 to 5 hold values, 6 starts the render and 7 cancels. Up from either button goes to row 5,
// and left and right move between the buttons without wrapping, so neither button is left
// sideways. Cancel ends the dialog from a value row or a button and leaves the row where it was.
TEST(RenderDialogKeys, MoveBetweenRowsChangeValuesAndEndOnTheButtons) {
    struct Case {
        std::uint8_t row, key, row_after;
        rd::KeyResult result;
        // The hint belongs to the row after the key, not before it: down from row 5 already gives
        // Buttons, and up from row 6 already gives Values.
        rd::KeyHint hint;
    };
    const Case cases[] = {
        {0, rd::key_up, 0, rd::KeyResult::GoOn, rd::KeyHint::Values},
        {3, rd::key_up, 2, rd::KeyResult::GoOn, rd::KeyHint::Values},
        {5, rd::key_down, 6, rd::KeyResult::GoOn, rd::KeyHint::Buttons},
        {2, rd::key_cancel, 2, rd::KeyResult::Cancel, rd::KeyHint::Values},
        {6, rd::key_up, 5, rd::KeyResult::GoOn, rd::KeyHint::Values},
        {7, rd::key_up, 5, rd::KeyResult::GoOn, rd::KeyHint::Values},
        {6, rd::key_down, 6, rd::KeyResult::GoOn, rd::KeyHint::Buttons},
        {6, rd::key_left, 6, rd::KeyResult::GoOn, rd::KeyHint::Buttons},
        {7, rd::key_right, 7, rd::KeyResult::GoOn, rd::KeyHint::Buttons},
        {6, rd::key_right, 7, rd::KeyResult::GoOn, rd::KeyHint::Buttons},
        {7, rd::key_left, 6, rd::KeyResult::GoOn, rd::KeyHint::Buttons},
        {6, rd::key_confirm, 6, rd::KeyResult::Render, rd::KeyHint::Buttons},
        {7, rd::key_confirm, 7, rd::KeyResult::Cancel, rd::KeyHint::Buttons},
        {6, rd::key_cancel, 6, rd::KeyResult::Cancel, rd::KeyHint::Buttons},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, since handle_key changes the row in place and would carry
        // it into the next case.
        rd::RenderDialogState state;
        state.row = c.row;
        const auto [result, hint] = rd::handle_key(state, c.key);
        // The casts to int make a failure print numbers; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(state.row, c.row_after) << int(c.row) << " " << int(c.key);
        EXPECT_EQ(result, c.result) << int(c.row) << " " << int(c.key);
        EXPECT_EQ(hint, c.hint) << int(c.row) << " " << int(c.key);
    }
}

// On a value row confirm steps forward as right does and does not end the dialog: after left gives
// 1, confirm goes to 2 and right to 3.
TEST(RenderDialogKeys, LeftRightAndConfirmStepTheRowsValue) {
    rd::RenderDialogState state;
    state.row = rd::quality_row;
    rd::handle_key(state, rd::key_left);
    EXPECT_EQ(state.quality, 1);
    rd::handle_key(state, rd::key_confirm);
    rd::handle_key(state, rd::key_right);
    EXPECT_EQ(state.quality, 3);
}

// One state runs through the whole test, so each step starts from the value the step before it
// left.
TEST(RenderDialogValues, EveryListWraps) {
    rd::RenderDialogState state;
    state.sizes = {{1280, 720}, {1920, 1080}};
    state.fps_list = {30, 60};
    // Size: the screen entry, then the offered sizes.
    rd::step_value(state, rd::size_row, true);
    EXPECT_EQ(state.size, (rd::FrameSize{1280, 720}));
    // Back from the first offered size is the screen entry, held as nullopt; back once more wraps
    // to the last offered size.
    rd::step_value(state, rd::size_row, false);
    EXPECT_EQ(state.size, std::nullopt);
    rd::step_value(state, rd::size_row, false);
    EXPECT_EQ(state.size, (rd::FrameSize{1920, 1080}));
    // A value that is not in its list has no neighbours, so a step lands on the first entry
    // instead of moving on from it: 800x600 goes to the screen entry, not to 1280x720. The frame
    // rate does the same below, where 25 stepped backward gives 30.
    state.size = rd::FrameSize{800, 600};  // not offered: the first entry
    rd::step_value(state, rd::size_row, true);
    EXPECT_EQ(state.size, std::nullopt);
    rd::step_value(state, rd::fps_row, true);
    EXPECT_EQ(state.fps, 30u);
    state.fps = 25;
    rd::step_value(state, rd::fps_row, false);
    EXPECT_EQ(state.fps, 30u);
    // Quality and the two toggles.
    state.quality = 3;
    // Four qualities, 0 to 3: forward from 3 wraps to 0, and back from 0 wraps to 3.
    rd::step_value(state, rd::quality_row, true);
    EXPECT_EQ(state.quality, 0);
    rd::step_value(state, rd::quality_row, false);
    EXPECT_EQ(state.quality, 3);
    rd::step_value(state, rd::encoder_row, false);
    EXPECT_EQ(state.encoder, 1);
    rd::step_value(state, rd::sound_row, true);
    EXPECT_FALSE(state.sound);
}

// Without marks the part goes 0, 1, 0; with them there is a third, 2, before it wraps.
TEST(RenderDialogValues, WholeReplayMarksOfferTwoParts) {
    rd::RenderDialogState state;
    state.has_marks = false;
    rd::step_value(state, rd::part_row, true);
    EXPECT_EQ(state.part, 1);
    rd::step_value(state, rd::part_row, true);
    EXPECT_EQ(state.part, 0);
    rd::step_value(state, rd::part_row, false);
    EXPECT_EQ(state.part, 1);
    // The part is 1 here, left by the backward step, so turning the marks on lets the next forward
    // step reach 2 where it wrapped to 0 before.
    state.has_marks = true;
    rd::step_value(state, rd::part_row, true);
    EXPECT_EQ(state.part, 2);
    rd::step_value(state, rd::part_row, true);
    EXPECT_EQ(state.part, 0);
}

// Hour, minute and second are padded to two digits (7 becomes 07, 9 becomes 09), which keeps the
// names at one width and in order of time when sorted as text.
TEST(ViewerRender, TheVideoIsNamedAfterTheLocalTime) {
    const os::LocalTime time{2026, 12, 13, 23, 7, 9};
    EXPECT_EQ(video_file_name(time), "replay_2026-12-13_23-07-09.mp4");
}

TEST(ViewerRender, TheChildGetsTheContractsEnvironmentAndSwitches) {
    RenderSettings settings;
    settings.size = {1280, 720};
    settings.fps = 30;
    settings.quality = 3;
    settings.sound = false;
    // Both ends of the range are counted in hundredths: 1234 is passed as 12.34, and 5600 keeps
    // its two decimals as 56.00.
    settings.from = 1234;
    settings.to = 5600;
    settings.hud_first = 31;
    const RenderFiles files{"/v/r.replay.tmp", "/v/r.mp4", "/v/r.progress"};
    // The whole list is compared, so the order counts and an extra switch fails the test. Quality
    // 3 is passed by the word best, and no encoder is named while the setting is left at its
    // default.
    const std::vector<std::string> switches{"--allow-another", "--render-replay", "/v/r.replay.tmp", "--out",
                                            "/v/r.mp4", "--size", "1280x720", "--fps", "30", "--quality", "best",
                                            "--no-sound", "--hud", "31,0", "--from", "12.34", "--to", "56.00"};
    EXPECT_EQ(render_child_arguments(settings, files), switches);
    // The software encoder is named only when asked for; a whole replay has no range.
    settings.encoder = 1;
    settings.sound = true;
    settings.from.reset();
    settings.to.reset();
    // A size of 0 by 0 leaves the size switch out altogether.
    settings.size = {0, 0};
    const std::vector<std::string> software{"--allow-another", "--render-replay", "/v/r.replay.tmp", "--out",
                                            "/v/r.mp4", "--fps", "30", "--quality", "best", "--encoder",
                                            "software", "--hud", "31,0"};
    EXPECT_EQ(render_child_arguments(settings, files), software);
    // The two SDL drivers let the child run without a window or a sound device. The progress
    // file's path travels here and not among the switches.
    const std::vector<std::string> environment{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ZELK_STEAM_OFF=1",
                                               "ZELK_NO_ERROR_DIALOG=1", "ZELK_RENDER_PROGRESS=/v/r.progress",
                                               "ZELK_REMOTE"};
    EXPECT_EQ(render_child_environment(files), environment);
}

// render_outcome takes a raw wait status, not an exit code, hence W_EXITCODE(code, signal): exit
// code 4 is status 1024, while a plain 4 would read as an end by signal 4.
TEST(ViewerRender, TheChildsEndIsJudged) {
    test::TempDir dir;
    RenderFiles files{dir.path() / "r.replay.tmp", dir.path() / "r.mp4", dir.path() / "r.progress"};
    RenderSettings automatic, software;
    software.encoder = 1;
    // Exit status 0 is not enough: with no file at the video's path the render counts as failed.
    EXPECT_EQ(render_outcome(W_EXITCODE(0, 0), automatic, files).outcome, RenderOutcome::Failed);  // no video
    EXPECT_EQ(render_outcome(W_EXITCODE(0, 0), automatic, files).text, "the render ended with exit status: 0");
    // Code 4 means Damaged only when the render did not already ask for the software encoder. With
    // that encoder it is a plain failure, so a second attempt cannot call for a third.
    EXPECT_EQ(render_outcome(W_EXITCODE(4, 0), automatic, files).outcome, RenderOutcome::Damaged);
    EXPECT_EQ(render_outcome(W_EXITCODE(4, 0), software, files).outcome, RenderOutcome::Failed);
    // Written only now, because the checks above need the video to be absent.
    dir.write("r.mp4", "video");
    EXPECT_EQ(render_outcome(W_EXITCODE(0, 0), automatic, files).outcome, RenderOutcome::Done);
    EXPECT_EQ(render_outcome(W_EXITCODE(1, 0), automatic, files).text, "the render ended with exit status: 1");
}

TEST(ViewerRender, EncoderAndSoundProblemsAfterSuccessShowTheirNoticesNotDone) {
    test::TempDir dir;
    // Each line is a kind, a tab and a text. The sound line counts although its text is empty; the
    // line without a tab and the one of an unknown kind are passed over without harm to the rest.
    dir.write("r.problems", "encoder\tit broke\nsound\t\nstrange line\nother\tx\n");
    const RenderProblems problems = read_render_problems(dir.path() / "r.problems");
    EXPECT_TRUE(problems.sound_failed);
    EXPECT_EQ(problems.encoder_complaint, "it broke");
    EXPECT_FALSE(problems.frames_folder);
    // The third argument tells whether the render was repeated with the software encoder. The
    // encoder's notice comes before the sound's.
    const auto notices = render_notices({RenderOutcome::Done, {}}, problems, false, "r.mp4");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "The video encoder stopped: it broke");
    EXPECT_EQ(notices[1], "The sound could not be joined to the video: it has no sound.");
    EXPECT_EQ(render_notices({RenderOutcome::Done, {}}, {}, false, "r.mp4"),
              std::vector<std::string>{"The video is ready: r.mp4"});
    EXPECT_TRUE(render_notices({RenderOutcome::Cancelled, {}}, {}, false, "r.mp4").empty());
    RenderProblems no_ffmpeg;
    no_ffmpeg.frames_folder = "r_frames";
    // With a frames folder recorded, its notice stands alone, even though the argument for a
    // repeated render is true.
    const auto alone = render_notices({RenderOutcome::Done, {}}, no_ffmpeg, true, "r.mp4");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NE(alone[0].find("in the folder r_frames beside it"), std::string::npos);
    // On a failure the outcome's text becomes the reason after the colon, and the notice of the
    // repeated render follows it. Neither names the video, so the file name can be empty.
    const auto failed = render_notices({RenderOutcome::Failed, "the render ended with exit status: 1"}, {}, true, "");
    EXPECT_EQ(failed, (std::vector<std::string>{"The video could not be made: the render ended with exit status: 1",
                                                "The graphics card's encoder made a damaged picture, so the video was "
                                                "rendered again with the software encoder."}));
}

// The viewer's render in a game folder of its own, with a stand-in render child: a script that
// records its switches, says the hardware picture was damaged (exit 4) unless told to use the
// software encoder (the automatic choice names none), and then writes the video.
class ViewerRenderRun : public ::testing::Test {
  protected:
    // The current folder, the render program and the clock are set for the whole process. The old
    // folder is kept first so that TearDown can go back to it.
    void SetUp() override {
        home = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());  // the game folder
        // The run is recorded before the script can exit with 4, so a damaged attempt is counted
        // too. The problems file's path is made from the progress path by changing its ending, and
        // the sound line in it is what brings the sound notice.
        const auto child = dir.write("child.sh", R"(#!/bin/sh
printf '%s\n' "$*" >> "$(dirname "$0")/runs"
for last in "$@"; do :; done
case " $* " in
  *" --encoder software "*) ;;
  *) exit 4;;
esac
out=""; take=0
for word in "$@"; do [ "$take" = 1 ] && out="$word"; take=0; [ "$word" = "--out" ] && take=1; done
: > "$out"
printf 'sound\t\n' >> "${ZELK_RENDER_PROGRESS%.progress}.problems"
exit 0
)");
        ::chmod(child.c_str(), 0755);
        set_render_program(child);
        // A fixed time makes the video's name known in advance to the tests.
        os::set_local_clock([] { return os::LocalTime{2026, 12, 13, 23, 7, 9}; });
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time that folder is removed.
    void TearDown() override {
        set_render_program({});
        os::set_local_clock(nullptr);
        std::filesystem::current_path(home);
    }
    // The callbacks hold the fixture's this and record into its fields, so a source must not be
    // used after the test that made it.
    ViewerRenderSource viewer() {
        ViewerRenderSource source;
        source.chunk_count = 40;
        // Chunk 12 and step 34 give the start of a render from the current place: 12 * 100 + 34 =
        // 1234, passed as 12.34.
        source.current_chunk = 12;
        source.chunk_step = 34;
        // Marks from 0 to 40 span all 40 chunks, and the dialog is then told there are no marks.
        source.mark_in = 0;
        source.mark_out = 40;
        source.choose = [this](bool marks, const std::string& folder, const std::string& file)
            -> std::optional<rd::RenderDialogState> {
            shown_place = folder + "/" + file;
            has_marks = marks;
            // nullopt stands for a cancelled dialog. The place was recorded above, so a test can
            // tell a cancelled dialog from one that was not opened.
            if (!choose_render) return std::nullopt;
            rd::RenderDialogState state;
            state.part = part;
            return state;
        };
        // Really creates the file, so that its removal after the render can be checked.
        source.write_replay_copy = [this](const std::filesystem::path& copy) {
            copies.push_back(copy);
            std::ofstream(copy) << "replay";
            return true;
        };
        return source;
    }
    // One line for each start of the child. If none started there is no file, the stream does not
    // open and the list is empty.
    std::vector<std::string> runs() const {
        std::ifstream in(dir.path() / "runs");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir dir;
    std::filesystem::path home;
    test::ProgramLog log;
    std::string shown_place;
    // Starts as true so that a later false can only have come from the dialog's callback.
    bool has_marks = true;
    bool choose_render = true;
    std::uint8_t part = 1;
    std::vector<std::filesystem::path> copies;
};

// The first child names no encoder and ends with 4; that is judged Damaged, and a second child is
// started with the software encoder named.
TEST_F(ViewerRenderRun, ADamagedPictureIsRenderedAgainWithTheSoftwareEncoder) {
    render_to_video(viewer());
    const auto videos = dir.path() / "savedata" / "videos";
    EXPECT_EQ(shown_place, "savedata/videos/replay_2026-12-13_23-07-09.mp4");
    EXPECT_FALSE(has_marks);  // the marks cover the whole replay
    // One copy of the replay serves both attempts, so it must outlast the first child.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(std::filesystem::absolute(copies[0]), videos / "replay_2026-12-13_23-07-09.replay.tmp");
    const auto lines = runs();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].find("--encoder"), std::string::npos);
    EXPECT_NE(lines[1].find("--encoder software"), std::string::npos);
    // Part 1 runs from the current place to the end of the replay: a start is passed and no end.
    EXPECT_NE(lines[1].find("--from 12.34"), std::string::npos);
    EXPECT_EQ(lines[1].find("--to"), std::string::npos);
    EXPECT_TRUE(log.contains("render: " + (dir.path() / "child.sh").string() + " --allow-another --render-replay "));
    EXPECT_TRUE(log.contains("render: the hardware encoder made a damaged picture; rendering again with the software "
                             "encoder"));
    EXPECT_TRUE(log.contains("notice: The video is ready: replay_2026-12-13_23-07-09.mp4"));
    EXPECT_TRUE(log.contains("notice: The graphics card's encoder made a damaged picture"));
    EXPECT_TRUE(log.contains("notice: The sound could not be joined"));
    // Only the video stays.
    EXPECT_TRUE(std::filesystem::exists(videos / "replay_2026-12-13_23-07-09.mp4"));
    for (const char* gone : {".replay.tmp", ".progress", ".problems"}) {
        EXPECT_FALSE(std::filesystem::exists(videos / (std::string("replay_2026-12-13_23-07-09") + gone))) << gone;
    }
}

// A replay without chunks returns before the dialog opens, a cancelled dialog before the copy is
// made. The empty replay has to come first, as the second call fills shown_place.
TEST_F(ViewerRenderRun, AReplayWithoutChunksOrACancelledDialogRendersNothing) {
    ViewerRenderSource empty = viewer();
    empty.chunk_count = 0;
    render_to_video(empty);
    EXPECT_TRUE(shown_place.empty());
    choose_render = false;
    render_to_video(viewer());
    EXPECT_FALSE(shown_place.empty());
    EXPECT_TRUE(copies.empty());
    EXPECT_TRUE(runs().empty());
}

TEST_F(ViewerRenderRun, AReplayCopyThatCannotBeWrittenIsToldAndNothingRuns) {
    ViewerRenderSource source = viewer();
    // The dialog is still accepted here, so the failed copy alone is what stops the render before
    // a child starts.
    source.write_replay_copy = [](const std::filesystem::path&) { return false; };
    render_to_video(source);
    EXPECT_TRUE(runs().empty());
    EXPECT_TRUE(log.contains("notice: The video could not be made: the replay could not be copied for the render"));
}

}  // namespace
}  // namespace zelk::viewer
