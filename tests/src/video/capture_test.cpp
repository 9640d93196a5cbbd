// The capture of a render: the frame clock, the NV12 conversion, the frames handed to the writer
// (numbered PNG files without ffmpeg), the sound captured beside them and the progress file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "render_state.hpp"
#include "shell/video_capture/video_capture.hpp"
#include "video/capture/capture.hpp"
#include "video/capture/capture_state.hpp"
#include "video/finish_video.hpp"
#include "video/made_files.hpp"
#include "video/capture/nv12.hpp"
#include "video/offline_mix.hpp"
#include "video/capture/render_clock.hpp"
#include "video/render_reports.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/fake_ffmpeg.hpp"
#include "zelk/test/pngcheck.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::video {
namespace {

std::string captured_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bgr0_of(std::uint32_t width, std::uint32_t height, std::uint8_t b, std::uint8_t g,
                                  std::uint8_t r) {
    std::vector<std::uint8_t> frame;
    for (std::uint32_t i = 0; i < width * height; ++i) frame.insert(frame.end(), {b, g, r, 0});
    return frame;
}

TEST(FrameClock, FollowsTheFrameCountNotAnAccumulatedStep) {
    EXPECT_EQ(frame_clock_at(1, 60), 16'777'216u);
    EXPECT_EQ(frame_clock_at(2, 60), 16'777'232u);
    EXPECT_EQ(frame_clock_at(4, 60), 16'777'266u);
    EXPECT_EQ(frame_clock_at(0, 60), std::nullopt);  // the count has not started
    EXPECT_EQ(frame_clock_at(5, 0), std::nullopt);   // never divides by a rate of 0
    // Without a render there is no frame clock, whatever the count.
    run_entry::set_render_job(nullptr);
    EXPECT_EQ(frame_clock(), std::nullopt);
}

TEST(Nv12, WhiteAndBlackGiveStudioRangeAndNeutralChroma) {
    struct Case {
        std::uint8_t value, luma;
    };
    for (const Case c : {Case{255, 235}, Case{0, 16}}) {
        std::vector<std::uint8_t> out;
        bgr0_to_nv12(bgr0_of(4, 2, c.value, c.value, c.value), 4, 2, out);
        ASSERT_EQ(out.size(), 12u);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], c.luma);
        for (int i = 8; i < 12; ++i) EXPECT_EQ(out[i], 128);
    }
}

TEST(Nv12, OddSidesAreDroppedAndTheVectorLoopMatchesThePixelFormula) {
    EXPECT_EQ(nv12_length(641, 361), 345'600u);
    // 37 x 3 of varied colours: rows of 36 even columns go 16 at a time and then one by one.
    std::vector<std::uint8_t> frame(37 * 3 * 4);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> out;
    bgr0_to_nv12(frame, 37, 3, out);
    ASSERT_EQ(out.size(), 36u * 2u * 3u / 2u);
    for (std::size_t y = 0; y < 2; ++y) {
        for (std::size_t x = 0; x < 36; ++x) {
            const std::uint8_t* p = frame.data() + 4 * (y * 37 + x);
            const float luma = ((65.481f * (p[2] / 255.0f) + 16.0f) + 128.553f * (p[1] / 255.0f)) + 24.966f * (p[0] / 255.0f);
            EXPECT_EQ(out[y * 36 + x], static_cast<std::uint8_t>(std::round(luma))) << x << "," << y;
        }
    }
    // A frame shorter than its size reads black past its end.
    bgr0_to_nv12(std::vector<std::uint8_t>(4, 255), 2, 2, out);
    EXPECT_EQ(out[0], 235);
    EXPECT_EQ(out[1], 16);
}

TEST(Nv12, TheWayBackGivesThePictureItCameFrom) {
    std::vector<std::uint8_t> nv12;
    bgr0_to_nv12(bgr0_of(4, 4, 40, 120, 200), 4, 4, nv12);
    const RgbPicture rgb = rgb_of_frame(nv12, 4, 4);
    ASSERT_EQ(rgb.pixels.size(), 48u);
    EXPECT_NEAR(rgb.pixels[0], 200, 2);
    EXPECT_NEAR(rgb.pixels[1], 120, 2);
    EXPECT_NEAR(rgb.pixels[2], 40, 2);
    const RgbPicture same = rgb_of_frame(bgr0_of(3, 1, 1, 2, 3), 3, 1);  // bgr0: reordered only
    EXPECT_EQ(same.pixels, (std::vector<std::uint8_t>{3, 2, 1, 3, 2, 1, 3, 2, 1}));
}

TEST(Progress, OneHundredOnlyWhenDoneAndAnEmptyRangeCountsOne) {
    EXPECT_EQ(progress_line(13, 10, 30, 7), "15.0 7\n");
    EXPECT_EQ(progress_line(29, 10, 30, 7), "95.0 7\n");
    EXPECT_EQ(progress_line(30, 10, 30, 7), "100.0 7\n");
    EXPECT_EQ(progress_line(99, 10, 30, 7), "100.0 7\n");
    EXPECT_EQ(progress_line(5, 10, 30, 7), "0.0 7\n");
    EXPECT_EQ(progress_line(40, 40, 40, 1), "0.0 1\n");
    EXPECT_EQ(progress_line(41, 40, 40, 1), "100.0 1\n");
    EXPECT_EQ(progress_line(41, 40, 20, 1), "100.0 1\n");  // a backward range counts one too
}

// A render in this process: the request, a mixer that gives a known sound, and the frames drawn
// and shown as the race frame and the frame show hand them on.
class Capture : public ::testing::Test {
  protected:
    void SetUp() override {
        audio::set_offline_mixer([](std::uint64_t frames) { return std::vector<std::int16_t>(frames * 2, 0x0102); });
        run_entry::set_rendering(true);
        reset_render_clock();
        set_play_place(0, 0, 0);
    }
    void TearDown() override { test::end_render_state(); }
    void request(std::uint32_t fps, bool sound, const char* name = "race.mp4") {
        auto made = std::make_shared<run_entry::RenderJob>();
        made->out = (dir.path() / name).string();
        made->fps = fps;
        made->sound = sound;
        made->encoder = 1;
        run_entry::set_render_job(made);
    }
    // One race frame drawn and shown.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            note_drawn_frame();
            const auto captured = shell::capture_frame_pixels(shell::ScreenPicture{pixels, 4, 2});
            shell::send_frame_to_video(captured, 4, 2);
        }
    }

    test::TempDir dir;
    test::ProgramLog log;
    std::vector<std::uint8_t> pixels = bgr0_of(4, 2, 10, 20, 30);
};

TEST_F(Capture, WithoutFfmpegTheFramesAreNumberedPngFilesWithTheSoundBeside) {
    test::NoFfmpeg none;
    test::ScopedEnv progress("ZELK_RENDER_PROGRESS", (dir.path() / "race.progress").string());
    request(30, true);
    frames(3);
    EXPECT_EQ(finish_video(), 0);
    const auto folder = dir.path() / "race_frames";
    for (const char* name : {"frame_000001.png", "frame_000002.png", "frame_000003.png"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        if (auto accepted = test::pngcheck_accepts(folder / name)) {
            EXPECT_TRUE(*accepted) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "frame_000004.png"));
    // Three frames at 30 a second hold 4,410 sample frames, under a finished head.
    const std::string wav = captured_text(folder / "audio.wav");
    ASSERT_EQ(wav.size(), 44u + 4410u * 4u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(44, 4), "\x02\x01\x02\x01");
    EXPECT_EQ(captured_text(dir.path() / "race.problems"), "no_ffmpeg\trace_frames\n");
    EXPECT_EQ(captured_text(dir.path() / "race.progress"), "100.0 3 finishing\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "race.progress.new"));
    EXPECT_TRUE(log.contains("video: 3 frames written"));
}

TEST_F(Capture, OnlyShownFramesThatFollowADrawnRaceFrameAreTaken) {
    test::NoFfmpeg none;
    request(30, false);
    // Shown without a drawn race frame: nothing.
    shell::send_frame_to_video(shell::capture_frame_pixels(shell::ScreenPicture{pixels, 4, 2}), 4, 2);
    EXPECT_FALSE(capture_running());
    frames(1);
    // A second show of the same drawn frame is not taken again.
    shell::send_frame_to_video(shell::capture_frame_pixels(shell::ScreenPicture{pixels, 4, 2}), 4, 2);
    EXPECT_TRUE(capture_running());
    (void)finish_video();
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "race_frames" / "frame_000001.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "race_frames" / "frame_000002.png"));
    // No sound asked for: no audio.wav.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "race_frames" / "audio.wav"));
}

TEST_F(Capture, TheProgressFileIsWrittenOnTheFirstFrameThenAtMostEveryHalfSecond) {
    test::NoFfmpeg none;
    const auto path = dir.path() / "race.progress";
    test::ScopedEnv progress("ZELK_RENDER_PROGRESS", path.string());
    auto now = std::make_shared<std::chrono::milliseconds>(0);
    set_progress_clock([now] { return std::chrono::steady_clock::time_point(*now); });
    request(30, false);
    set_play_place(20, 10, 30);
    frames(1);
    EXPECT_EQ(captured_text(path), "50.0 1\n");
    *now = std::chrono::milliseconds(499);
    set_play_place(25, 10, 30);
    frames(1);  // within half a second of the first
    EXPECT_EQ(captured_text(path), "50.0 1\n");
    *now = std::chrono::milliseconds(1000);
    frames(1);
    EXPECT_EQ(captured_text(path), "75.0 3\n");
    set_progress_clock(nullptr);
}

TEST_F(Capture, ARenderThatDrewNoFrameSaysSoAndOtherRunsSayNothing) {
    request(30, true);
    EXPECT_EQ(finish_video(), 0);
    EXPECT_TRUE(log.contains("video: no frame was drawn; nothing written"));
    run_entry::set_rendering(false);
    log.clear();
    EXPECT_EQ(finish_video(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Capture, ASoundFileThatCannotBeMadeEndsOnlyTheSound) {
    test::FakeFfmpeg fake("libx264 aac");
    dir.write("race.sound.wav/blocked", "a folder where the sound file would go");
    request(30, true);
    frames(2);
    EXPECT_EQ(finish_video(), 0);
    EXPECT_TRUE(log.contains("race.sound.wav: Is a directory; no sound"));
    // The picture without its sound becomes the video, and the player hears of it.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "race.mp4"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "race.picture.mp4"));
    EXPECT_TRUE(fake.calls_with("-map").empty());
}

}  // namespace
}  // namespace zelk::video
