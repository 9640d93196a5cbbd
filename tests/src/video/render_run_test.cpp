// A render to its end: the built program's --render-replay run finishing at its exit, the real
// ffmpeg encoding the frames and sound the frame show hands over, and a damaged hardware picture
// turning the program's end into exit code 4 with the render's files gone.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "render_state.hpp"
#include "program_run.hpp"
#include "shell/video_capture/video_capture.hpp"
#include "standalone/end.hpp"
#include "video/encoder/child_process.hpp"
#include "video/finish_video.hpp"
#include "video/made_files.hpp"
#include "video/offline_mix.hpp"
#include "video/capture/render_clock.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/test/fake_ffmpeg.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

// The frames of a render drawn and shown as the race frame and the frame show hand them on: a
// moving bar on 64 x 48, and a tone from the mixer.
void render_frames(const std::filesystem::path& video, bool software, int count) {
    audio::set_offline_mixer([](std::uint64_t frames) {
        std::vector<std::int16_t> samples(frames * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 100) * 300 - 15000);
        return samples;
    });
    auto request = std::make_shared<run_entry::RenderJob>();
    request->out = video.string();
    request->fps = 30;
    request->encoder = software ? 1 : 0;
    run_entry::set_render_job(request);
    run_entry::set_rendering(true);
    std::vector<std::uint8_t> pixels(64 * 48 * 4);
    for (int frame = 0; frame < count; ++frame) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = ((i / 4) % 64 == std::size_t(frame)) ? 255 : 40;
        video::note_drawn_frame();
        shell::send_frame_to_video(shell::capture_frame_pixels(shell::ScreenPicture{pixels, 64, 48}), 64, 48);
    }
}

// The body run in a child process in the folder: its exit status and the lines it wrote to the
// program log (the log is the process's once opened, so the child writes to this test program's
// own, which the child inherits, whatever test opened it).
struct ChildRender {
    int status = 0;
    std::string log;
};
ChildRender render_in_child(const std::filesystem::path& folder, const std::function<void()>& body) {
    const ProgramLog log;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(99);
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ChildRender ran;
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (const std::string& line : log.lines()) ran.log += line + "\n";
    return ran;
}


TEST(RenderRun, AReplayThatCannotBeReadEndsTheRenderRunWithItsVideoFinishedEmpty) {
    TempDir dir;
    dir.write("files/d/gfx/jade.bun", "jade");
    dir.write("var/install.cfg", "status=1\r\n");
    write_language(dir, "files/locale/");
    write_front_end_fonts(dir);
    dir.write("race.replay", "replay");
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    const ProgramRun run =
        run_program(dir.path(), {"--render-replay", "race.replay", "--out", "race.mp4", "--fps", "30"}, options);
    // The launch finds no replay head, so no race frame is drawn: the run fails, and its end still
    // finishes the video, which says it wrote nothing.
    const std::string log = read_text(dir.path() / "zelk.log");
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err << log;
    EXPECT_NE(log.find("replay race.replay: not a replay of this game (no replay head)\n"
                       "there are no saved replays (savedata\\replay)\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(log.ends_with("video: no frame was drawn; nothing written\n")) << log;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "race.mp4"));
}

TEST(RenderRun, TheRealFfmpegMakesAnH264VideoWithAacSound) {
    if (::access("/usr/bin/ffmpeg", X_OK) != 0 || ::access("/usr/bin/ffprobe", X_OK) != 0) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    TempDir dir;
    ScopedEnv path("PATH", "/usr/bin:/bin");
    ScopedEnv progress("ZELK_RENDER_PROGRESS", (dir.path() / "race.progress").string());
    render_frames(dir.path() / "race.mp4", true, 30);
    EXPECT_EQ(video::finish_video(), 0);
    end_render_state();
    auto probe = video::run_child({"/usr/bin/ffprobe",
                                   {"-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0",
                                    (dir.path() / "race.mp4").string()}});
    ASSERT_TRUE(probe);
    EXPECT_TRUE(video::status_succeeded(probe->status));
    EXPECT_NE(probe->output.find("h264"), std::string::npos) << probe->output;
    EXPECT_NE(probe->output.find("aac"), std::string::npos) << probe->output;
    for (const char* gone : {"race.sound.wav", "race.picture.mp4", "race.progress.new", "race.problems"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.path() / gone)) << gone;
    }
    EXPECT_EQ(read_text(dir.path() / "race.progress"), "100.0 30 finishing\n");
}

TEST(RenderRun, ADamagedHardwarePictureEndsTheProgramWithFourAndItsFilesGone) {
    TempDir dir;
    FakeFfmpeg fake("libx264 aac h264_nvenc");
    fake.turn_on("damaged");
    const ChildRender ran = render_in_child(dir.path(), [&] {
        standalone::set_video_finisher([] { return video::finish_video() != 0; });
        render_frames(dir.path() / "race.mp4", false, 3);
        standalone::exit_with_code(0);
    });
    EXPECT_EQ(ran.status, 4) << ran.log;
    for (const char* gone : {"race.mp4", "race.picture.mp4", "race.sound.wav", "race_frames"}) {
        EXPECT_FALSE(std::filesystem::exists(dir.path() / gone)) << gone;
    }
    EXPECT_NE(ran.log.find("the hardware encoder's picture is damaged"), std::string::npos) << ran.log;
}

}  // namespace
}  // namespace zelk::test
