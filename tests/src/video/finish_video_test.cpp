// Finishing a render at the end of the program: the WAV head, the join of the picture and the
// sound, and the removal of a damaged hardware picture's files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "render_state.hpp"
#include "shell/video_capture/video_capture.hpp"
#include "video/capture/capture.hpp"
#include "video/finish_video.hpp"
#include "video/made_files.hpp"
#include "video/offline_mix.hpp"
#include "video/capture/render_clock.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/fake_ffmpeg.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::video {
namespace {

std::uint32_t head_word(const std::vector<std::uint8_t>& head, std::size_t at) {
    std::uint32_t word;
    std::memcpy(&word, head.data() + at, 4);
    return word;
}

TEST(PictureCheck, TheFirstErrorLineTrimmedTheQuietFailureOrNoneWithoutFfmpeg) {
    test::TempDir dir;
    const auto video = dir.write("clip.mp4", "picture");
    struct Case {
        const char* errors;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {"  corrupt slice 3 \t\nsecond line\n", "corrupt slice 3"},
        {"bad reference frame\r\n", "bad reference frame"},
        {"\nthe words come later\n", ""},
        {"no line end", "no line end"},
    };
    for (const Case& c : cases) {
        test::FakeFfmpeg ffmpeg("libx264\n");
        ffmpeg.check_writes(c.errors);
        EXPECT_EQ(check_picture(video), c.problem) << c.errors;
    }
    {
        test::FakeFfmpeg ffmpeg("libx264\n");
        ffmpeg.turn_on("check_fails_quietly");
        EXPECT_EQ(check_picture(video), "the check ended with exit status: 3");
    }
    test::ProgramLog log;
    const test::NoFfmpeg none;
    EXPECT_EQ(check_picture(video), std::nullopt);
    EXPECT_TRUE(log.contains("video: the picture could not be checked"));
    EXPECT_FALSE(log.contains("the picture checked in"));
}

TEST(WavHead, CountsTheSampleFramesInBothLengths) {
    const auto head = wav_head(88'200);
    ASSERT_EQ(head.size(), 44u);
    EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "RIFF");
    EXPECT_EQ(head_word(head, 4), 352'836u);
    EXPECT_EQ(std::string(head.begin() + 8, head.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(head_word(head, 16), 16u);
    EXPECT_EQ(head_word(head, 20), 0x0002'0001u);  // PCM, 2 channels
    EXPECT_EQ(head_word(head, 24), 44'100u);
    EXPECT_EQ(head_word(head, 28), 176'400u);
    EXPECT_EQ(head_word(head, 32), 0x0010'0004u);  // 4 bytes a frame, 16 bits
    EXPECT_EQ(std::string(head.begin() + 36, head.begin() + 40), "data");
    EXPECT_EQ(head_word(head, 40), 352'800u);
}

TEST(JoinAudio, TheContainerAndTheListedEncodersChooseTheSoundCodec) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(join_audio_args("race.WEBM", true, true), (Words{"-c:a", "libopus", "-b:a", "160k"}));
    EXPECT_EQ(join_audio_args("race.WEBM", true, false), Words{});
    EXPECT_EQ(join_audio_args("race.mp4", true, true), (Words{"-c:a", "aac", "-b:a", "192k"}));
    EXPECT_EQ(join_audio_args("race.mp4", false, true), Words{});
    EXPECT_EQ(join_audio_args("race.webmx", true, true), (Words{"-c:a", "aac", "-b:a", "192k"}));
}

// A render of a few frames against the stand-in ffmpeg, finished as the program's end does.
class FinishVideo : public ::testing::Test {
  protected:
    void SetUp() override {
        audio::set_offline_mixer([](std::uint64_t frames) { return std::vector<std::int16_t>(frames * 2, 7); });
        run_entry::set_rendering(true);
        reset_render_clock();
    }
    void TearDown() override { test::end_render_state(); }
    std::uint8_t render(bool software, bool sound = true) {
        start_job(software, sound);
        show_frames(2);
        return finish_video();
    }
    void start_job(bool software, bool sound) {
        auto made = std::make_shared<run_entry::RenderJob>();
        made->out = (dir.path() / "race.mp4").string();
        made->fps = 30;
        made->sound = sound;
        made->encoder = software ? 1 : 0;
        run_entry::set_render_job(made);
    }
    void show_frames(int count) {
        std::vector<std::uint8_t> pixels(8 * 4 * 4, 50);
        for (int i = 0; i < count; ++i) {
            note_drawn_frame();
            shell::send_frame_to_video(shell::capture_frame_pixels(shell::ScreenPicture{pixels, 8, 4}), 8, 4);
        }
    }
    std::filesystem::path at(const char* name) const { return dir.path() / name; }

    test::FakeFfmpeg fake{"libx264 aac h264_nvenc"};
    test::TempDir dir;
    test::ProgramLog log;
};

TEST_F(FinishVideo, ThePictureAndTheSoundAreJoinedAndTheirFilesGo) {
    EXPECT_EQ(render(false), 0);
    const auto joins = fake.calls_with("-map");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].back(), at("race.unfinished.mp4").string());
    const auto aac = std::find(joins[0].begin(), joins[0].end(), "aac");
    ASSERT_LT(aac + 1, joins[0].end());
    EXPECT_EQ(aac[1], "-b:a");
    EXPECT_TRUE(std::filesystem::exists(at("race.mp4")));
    EXPECT_FALSE(std::filesystem::exists(at("race.picture.mp4")));
    EXPECT_FALSE(std::filesystem::exists(at("race.sound.wav")));
    EXPECT_FALSE(std::filesystem::exists(at("race.unfinished.mp4")));
    EXPECT_TRUE(log.contains("race.sound.wav: 0.07 s of sound"));
    EXPECT_TRUE(log.contains("video: the picture checked in "));
}

TEST_F(FinishVideo, AFailedJoinKeepsThePictureAsTheVideoWithoutSound) {
    fake.turn_on("join_fails");
    test::ScopedEnv progress("ZELK_RENDER_PROGRESS", at("race.progress").string());
    EXPECT_EQ(render(true), 0);
    EXPECT_TRUE(std::filesystem::exists(at("race.mp4")));
    EXPECT_FALSE(std::filesystem::exists(at("race.picture.mp4")));
    EXPECT_FALSE(std::filesystem::exists(at("race.sound.wav")));
    std::ifstream problems(at("race.problems"));
    std::string line;
    std::getline(problems, line);
    EXPECT_EQ(line, "sound\t");
    EXPECT_TRUE(log.contains("video: the sound could not be joined; the video has no sound"));
}

TEST_F(FinishVideo, WithTheSoftwareEncoderNoCheckRunsWhateverTheStreamHolds) {
    fake.turn_on("damaged");
    EXPECT_EQ(render(true), 0);
    EXPECT_TRUE(std::filesystem::exists(at("race.mp4")));
    EXPECT_FALSE(log.contains("checked"));
}

TEST_F(FinishVideo, ADamagedHardwarePictureRemovesOnlyWhatTheRenderMade) {
    fake.turn_on("damaged");
    // The player's own folder of that name, with a file in it, was there first.
    dir.write("race_frames/mine.txt", "the player's");
    EXPECT_EQ(render(false), 1);
    EXPECT_TRUE(log.contains("the hardware encoder's picture is damaged (corrupt frame); the video is removed"));
    for (const char* gone : {"race.mp4", "race.picture.mp4", "race.sound.wav"}) {
        EXPECT_FALSE(std::filesystem::exists(at(gone))) << gone;
    }
    EXPECT_TRUE(std::filesystem::exists(at("race_frames/mine.txt")));
}

// The encoder that fails leaves what it wrote of the picture (the fake writes a part of it): with
// the sound or without, nothing stays under the video's name, the picture's or the sound's, and the
// problems file and the log say why.
TEST_F(FinishVideo, AnEncoderThatEndsWithAFailureLeavesNoVideoAndReportsItsFirstLine) {
    fake.turn_on("main_fails");
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with the sound" : "without the sound");
        test::ScopedEnv progress("ZELK_RENDER_PROGRESS", at("race.progress").string());
        std::filesystem::remove(at("race.problems"));
        EXPECT_EQ(render(true, sound), 1);
        EXPECT_TRUE(log.contains("video: ffmpeg said: the frames are wrong"));
        EXPECT_TRUE(log.contains("video: ffmpeg ended with exit status: 1"));
        EXPECT_TRUE(log.contains("video: the encoder failed after 2 frames; " + at("race.mp4").string() +
                                 " is not written"));
        for (const char* gone : {"race.mp4", "race.picture.mp4", "race.sound.wav"})
            EXPECT_FALSE(std::filesystem::exists(at(gone))) << gone;
        EXPECT_TRUE(fake.calls_with("-map").empty()) << "no join of a picture that is not whole";
        std::ifstream problems(at("race.problems"));
        std::string line;
        std::getline(problems, line);
        EXPECT_EQ(line, "encoder\tthe frames are wrong");
        test::end_render_state();
        SetUp();
    }
}

// The finish begun as a render's frames end (its play over) runs while the program goes on to its
// end, which waits for it and takes its code; frames shown after it start no second capture, and
// the next render captures again.
TEST_F(FinishVideo, AFinishBegunAsTheFramesEndIsTheOneTheProgramsEndTakes) {
    struct Case {
        const char* name;
        const char* behaviour;  // the stand-in's switch, or none
        std::uint8_t result;
        bool video;
    };
    const Case cases[] = {
        {"joined", nullptr, 0, true},
        {"a damaged hardware picture", "damaged", 1, false},
        {"joined again after it", nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeFfmpeg stand_in{"libx264 aac h264_nvenc"};
        if (c.behaviour) stand_in.turn_on(c.behaviour);
        log.clear();
        std::filesystem::remove(at("race.mp4"));
        start_job(false, true);
        show_frames(2);
        finish_when_frames_end();
        show_frames(3);
        EXPECT_EQ(finish_video(), c.result);
        EXPECT_TRUE(log.contains("video: 2 frames written"));
        EXPECT_EQ(stand_in.calls_with("rawvideo").size(), 1u);
        EXPECT_EQ(std::filesystem::exists(at("race.mp4")), c.video);
        EXPECT_FALSE(std::filesystem::exists(at("race.unfinished.mp4")));
        test::end_render_state();
        SetUp();
    }
}

// A render over a video that was there before writes under another name and renames it onto the
// video's only once it is whole: an encoder that fails, or a damaged hardware picture, leaves the
// old video as it was, byte for byte; a render that ends well replaces it.
TEST_F(FinishVideo, AVideoThatWasThereBeforeStaysAsItWasUnlessTheRenderEndsWell) {
    struct Case {
        const char* name;
        const char* behaviour;  // the stand-in's switch, or none
        bool software, sound;
        std::uint8_t result;
        bool replaced;
    };
    const Case cases[] = {
        {"the encoder fails, with the sound", "main_fails", true, true, 1, false},
        {"the encoder fails, without the sound", "main_fails", true, false, 1, false},
        {"a damaged hardware picture, with the sound", "damaged", false, true, 1, false},
        {"a damaged hardware picture, without the sound", "damaged", false, false, 1, false},
        {"the join fails: the picture alone", "join_fails", true, true, 0, true},
        {"joined", nullptr, false, true, 0, true},
        {"without the sound", nullptr, true, false, 0, true},
    };
    const std::string old_video = "the player's video of an earlier race";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeFfmpeg stand_in{"libx264 aac h264_nvenc"};
        if (c.behaviour) stand_in.turn_on(c.behaviour);
        dir.write("race.mp4", old_video);
        EXPECT_EQ(render(c.software, c.sound), c.result);
        ASSERT_TRUE(std::filesystem::exists(at("race.mp4")));
        // The stand-in's video is empty.
        const std::vector<std::uint8_t> left = dir.read("race.mp4");
        EXPECT_EQ(std::string(left.begin(), left.end()), c.replaced ? "" : old_video);
        for (const char* gone : {"race.unfinished.mp4", "race.picture.mp4", "race.sound.wav"})
            EXPECT_FALSE(std::filesystem::exists(at(gone))) << gone;
        test::end_render_state();
        SetUp();
    }
}

}  // namespace
}  // namespace zelk::video
