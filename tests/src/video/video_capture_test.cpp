#include "shell/video_capture/video_capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "video/encoder.hpp"
#include "video/offline_mix.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::shell {
namespace {

// Belongs to the fixture rather than the encoder, so the sizes can still be read once the capture
// has ended.
struct Seen {
    std::vector<std::size_t> frame_sizes;
    std::uint64_t mixed = 0;
};

class FakeEncoder final : public video::Encoder {
  public:
    explicit FakeEncoder(Seen& seen) : seen_(seen) {}
    Status write_frame(std::span<const std::uint8_t> nv12) override {
        seen_.frame_sizes.push_back(nv12.size());
        return ok();
    }
    void close() override {}

  private:
    Seen& seen_;
};

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A headless render of a 4 x 2 screen with a stand-in encoder and mixer.
class VideoCapture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both members are read when the encoder is opened, not here, so a test may change them
        // after SetUp.
        video::set_encoder_opener([this](const video::EncoderSettings&, std::uint32_t, std::uint32_t,
                                         bool) -> Result<video::EncoderStart> {
            if (!encoder_starts) return Error::recoverable("no encoder here");
            return video::EncoderStart{std::make_unique<FakeEncoder>(seen), sound_folder};
        });
        audio::set_offline_mixer([this](std::uint64_t frames) {
            seen.mixed += frames;
            // Two 16-bit samples for each sound frame, so one frame takes 4 bytes in the file.
            return std::vector<std::int16_t>(frames * 2, 0x0102);
        });
        run_entry::set_rendering(true);
        set_replay_place(0, 0, 0);
    }
    void TearDown() override {
        // Comes first, while the members that the encoder and the lambdas refer to are still
        // alive.
        end_video_capture();
        run_entry::set_rendering(false);
        run_entry::set_render_job(nullptr);
        video::set_encoder_opener(nullptr);
        audio::set_offline_mixer(nullptr);
    }

    void job(std::uint32_t fps, bool sound) {
        auto made = std::make_shared<run_entry::RenderJob>();
        made->out = (dir.path() / "replay.mp4").string();
        made->fps = fps;
        made->sound = sound;
        run_entry::set_render_job(made);
    }

    // Each frame needs its own request, since sending one uses the request up.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            request_video_frame();
            const auto captured = capture_frame_pixels(ScreenPicture{pixels, 4, 2});
            send_frame_to_video(captured, 4, 2);
        }
    }

    test::TempDir dir;
    test::ProgramLog log;
    Seen seen;
    bool encoder_starts = true;
    std::optional<std::string> sound_folder;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(4 * 2 * 4, 0xFF);
};

TEST_F(VideoCapture, ThreeFramesAtThirtyAFrameGiveTheirShareOfSound) {
    job(30, true);
    frames(3);
    end_video_capture();
    const std::string wav = read_file(dir.path() / "sound.wav");
    // At 44100 sound frames a second, 30 fps gives 1470 for each picture, and three pictures give
    // 4410, after a 44-byte header.
    ASSERT_EQ(wav.size(), 44u + 4410u * 4u);
    EXPECT_EQ(wav.substr(0, 44), std::string(44, '\0'));
    // 0x0102 is stored low byte first, for both channels.
    EXPECT_EQ(wav.substr(44, 4), std::string("\x02\x01\x02\x01"));
    EXPECT_EQ(seen.frame_sizes, (std::vector<std::size_t>{12, 12, 12}));  // 4 x 2 as NV12
}

TEST_F(VideoCapture, WithoutSoundTheMixIsStillTakenAndDropped) {
    job(30, false);
    frames(3);
    EXPECT_EQ(video_counts().sound_taken, 4410u);
    EXPECT_EQ(video_counts().frames_sent, 3u);
    EXPECT_EQ(seen.mixed, 4410u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sound.wav"));
}

TEST_F(VideoCapture, TheSoundGoesWhereTheEncoderSaysOrNowhereWhenItDidNotStart) {
    sound_folder = (dir.path() / "parts" / "sound").string();
    job(25, true);
    frames(1);
    // 44100 / 25 = 1764. The size is right before the capture ends, and the missing parent folders
    // have been made.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "parts" / "sound" / "audio.wav"), 44u + 1764u * 4u);
    end_video_capture();

    encoder_starts = false;
    sound_folder.reset();
    job(25, true);
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "sound.wav"));
    // Two, not three: the counts start over after the capture ended. Frames count as sent even
    // with no encoder to take them.
    EXPECT_EQ(video_counts().frames_sent, 2u);
    EXPECT_EQ(video_counts().sound_written, 0u);
}

TEST_F(VideoCapture, ASoundFileThatCannotBeMadeIsLoggedAndTheVideoGoesOn) {
    sound_folder = (dir.path() / "blocked").string();
    // A plain file at the folder's path keeps the sound file from being created inside it.
    dir.write("blocked", "a file, not a folder");
    job(30, true);
    frames(2);
    EXPECT_EQ(video_counts().frames_sent, 2u);
    end_video_capture();
    EXPECT_EQ(seen.frame_sizes.size(), 2u);
    EXPECT_NE(log.last().find("video: "), std::string::npos);
    EXPECT_NE(log.last().find("; no sound"), std::string::npos);
}

TEST_F(VideoCapture, OnlyAskedForFramesOfAHeadlessRunAreTaken) {
    job(30, true);
    EXPECT_FALSE(capture_frame_pixels(ScreenPicture{pixels, 4, 2}).captured);  // not asked
    request_video_frame();
    run_entry::set_rendering(false);
    EXPECT_FALSE(capture_frame_pixels(ScreenPicture{pixels, 4, 2}).captured);
    run_entry::set_rendering(true);
    // The request made above is still standing: the capture refused while not rendering did not
    // use it up.
    const auto captured = capture_frame_pixels(std::nullopt);  // no screen: counted, not copied
    EXPECT_TRUE(captured.captured);
    EXPECT_FALSE(captured.copy);
    send_frame_to_video(captured, 4, 2);
    EXPECT_FALSE(video_frame_requested());
    EXPECT_EQ(video_counts().frames_sent, 1u);
    end_video_capture();
    EXPECT_TRUE(seen.frame_sizes.empty());
}

TEST_F(VideoCapture, TheProgressFileIsReplacedWholeAndCappedAtOneHundred) {
    const auto path = dir.path() / "progress.txt";
    test::ScopedEnv env("ZELK_RENDER_PROGRESS", path.string());
    struct Case {
        std::int64_t current, first, last;
        const char* line;
    };
    // The percent is the place within the range: 13 in 10 to 30 gives 3 / 20 = 15.0. A place
    // before the first frame gives 0.
    const Case cases[] = {
        {40, 40, 40, "0.0 1\n"},
        {41, 40, 40, "100.0 1\n"},  // a range of one frame
        {13, 10, 30, "15.0 1\n"},
        {5, 10, 30, "0.0 1\n"},
    };
    for (const Case& c : cases) {
        job(30, false);
        set_replay_place(c.current, c.first, c.last);
        frames(1);
        EXPECT_EQ(read_file(path), c.line) << c.current;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".new"));
        // Ending the capture lets the next case write at once and count its frames from 1 again.
        end_video_capture();
    }
    // Within half a second of a write the file stays as it was.
    job(30, false);
    set_replay_place(20, 10, 30);
    frames(1);
    frames(1);
    EXPECT_EQ(read_file(path), "50.0 1\n");
}

TEST(Nv12, WhiteAndBlackPixelsGiveTheirLumaAndNeutralChroma) {
    std::vector<std::uint8_t> pixels(3 * 3 * 4, 0xFF);
    for (std::size_t i = 0; i < 4; ++i) pixels[i] = 0;  // the first pixel black
    const auto picture = video::nv12_of(pixels, 3, 3);  // cut to 2 x 2
    // Four luma bytes, then one U and V pair shared by the 2 x 2 block.
    ASSERT_EQ(picture.size(), 6u);
    // Luma is in the limited range, with black at 16 and white at 235.
    EXPECT_EQ(picture[0], 16);
    EXPECT_EQ(picture[1], 235);
    EXPECT_EQ(picture[3], 235);
    EXPECT_NEAR(picture[4], 128, 1);
    EXPECT_NEAR(picture[5], 128, 1);
}

}  // namespace
}  // namespace zelk::shell
