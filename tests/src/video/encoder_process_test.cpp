// What the program says to ffmpeg: the encoder list read, the hardware encoders tried in order
// with a short test encode, the main command line, and the PNG fallback without ffmpeg.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "video/encoder/child_process.hpp"
#include "video/encoder/encoder_findings.hpp"
#include "video/encoder/encoder_table.hpp"
#include "video/encoder/open_ffmpeg.hpp"
#include "video/render_paths.hpp"
#include "video/render_reports.hpp"
#include "zelk/test/fake_ffmpeg.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/scoped_env.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::video {
namespace {

using Words = std::vector<std::string>;

// A space inside a word looks the same here as one between two words.
std::string joined(const Words& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// A file that cannot be opened gives an empty text, so a missing problems file shows up as a
// failed comparison.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The arguments that follow a word in a call.
std::string after(const Words& call, std::string_view word) {
    // The first occurrence counts. In a main call -pix_fmt can stand twice, first for the raw
    // frames going in and later for the encoder, and the tests read the first. A word that is
    // missing or stands last gives an empty string.
    const auto at = std::find(call.begin(), call.end(), word);
    return at == call.end() || at + 1 == call.end() ? std::string() : *(at + 1);
}

TEST(EncoderList, WordsMustMatchWholeAndEachFindSetsItsBit) {
    struct Case {
        const char* listing;
        EncoderProbe probe;
    };
    // A hardware encoder's bit is its row in encoder_table: h264_nvenc is row 0 and av1_qsv row 7.
    // Spaces, tabs and line ends all part the words, and a longer name such as libx264rgb or
    // aac_at does not count as the shorter one. The shifts start from 1ull because bit 32 lies
    // outside a 32-bit integer.
    const Case cases[] = {
        {" V..... h264_nvenc_x  NVIDIA\n", 0},
        {" V..... h264_nvenc NVIDIA\n V..... av1_qsv\n", (1ull << 0) | (1ull << 7)},
        {"h264_videotoolbox", 0},  // the last row is never looked for
        {"libx264\taac\nlibopus", probe_libx264 | probe_aac | (1ull << 32)},
        {"libx264rgb aac_at", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(probe_of_listing(c.listing), c.probe) << c.listing;
}

TEST(EncoderArgs, EachKindAndVendorGetsItsArguments) {
    struct Case {
        EncoderChoice choice;
        std::uint8_t quality;
        const char* words;
    };
    // The quality runs from 0 to 3, and most encoders take it as a quantizer, where less is
    // better: libx264 gets 28 for quality 0 and 18 for 2. The -q:v of h264_videotoolbox goes the
    // other way. AV1 counts on a longer scale, so quality 1 is 120 for av1_amf but 27 for
    // h264_amf. The crop evens the sides, which 4:2:0 pictures need. The VAAPI rows upload their
    // frames to the device inside the filter and so name no -pix_fmt. ContainerDefault adds no
    // arguments and leaves the choice to ffmpeg.
    const Case cases[] = {
        {{std::nullopt, EncoderKind::Software}, 2,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v libx264 -preset faster -crf 18 -pix_fmt yuv420p"},
        {{std::nullopt, EncoderKind::Software}, 0,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v libx264 -preset veryfast -crf 28 -pix_fmt yuv420p"},
        {{std::nullopt, EncoderKind::ContainerDefault}, 2, ""},
        {{encoder_table[0], EncoderKind::HardwareH264}, 3,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v h264_nvenc -preset p5 -tune hq -rc constqp -qp 20 -pix_fmt yuv420p"},
        {{encoder_table[1], EncoderKind::HardwareH264}, 1,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v h264_amf -usage transcoding -quality quality -rc cqp -qp_i 27 "
         "-qp_p 27 -qp_b 27 -pix_fmt nv12"},
        {{encoder_table[5], EncoderKind::HardwareAv1}, 1,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v av1_amf -usage transcoding -quality quality -rc cqp -qp_i 120 "
         "-qp_p 120 -pix_fmt nv12"},
        {{encoder_table[2], EncoderKind::HardwareH264}, 2,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2,format=nv12,hwupload -c:v h264_vaapi -qp 22"},
        {{encoder_table[6], EncoderKind::HardwareAv1}, 0,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2,format=nv12,hwupload -c:v av1_vaapi -rc_mode CQP -global_quality 165"},
        {{encoder_table[3], EncoderKind::HardwareH264}, 2,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v h264_qsv -preset slow -global_quality 22 -pix_fmt nv12"},
        {{encoder_table[8], EncoderKind::HardwareH264}, 3,
         "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v h264_videotoolbox -allow_sw 0 -realtime 0 -q:v 85 -pix_fmt nv12"},
    };
    for (const Case& c : cases) EXPECT_EQ(joined(encoder_args(c.choice, c.quality)), c.words);
}

TEST(EncoderArgs, OnlyVaapiNamesADeviceTheFirstRenderNodeInPathOrder) {
    test::TempDir dri;
    // An empty folder gives the usual first node, as does a missing one further down.
    EXPECT_EQ(vaapi_render_node(dri.path().string()), "/dev/dri/renderD128");
    dri.write("render9", "");  // not a render node
    dri.write("renderD130", "");
    // The higher number is written first, so the order in which files were made cannot give the
    // right answer by chance.
    dri.write("renderD129", "");
    dri.write("card0", "");
    EXPECT_EQ(vaapi_render_node(dri.path().string()), (dri.path() / "renderD129").string());
    EXPECT_EQ(vaapi_render_node((dri.path() / "missing").string()), "/dev/dri/renderD128");
    EXPECT_TRUE(hw_device_args(Vendor::Nvenc, Codec::H264).empty());
    const Words vaapi = hw_device_args(Vendor::Vaapi, Codec::Av1);
    // The second word creates a device under the name "va", and the fourth refers to it by that
    // name. Just the start of the node's path is compared, since its number depends on the machine
    // that runs the test.
    ASSERT_EQ(vaapi.size(), 4u);
    EXPECT_EQ(vaapi[0], "-init_hw_device");
    EXPECT_TRUE(vaapi[1].starts_with("vaapi=va:/dev/dri/renderD"));
    EXPECT_EQ(vaapi[3], "va");
}

TEST(RenderPaths, TheFiveFilesOfOneVideo) {
    struct Case {
        const char* video;
        const char* picture;
        const char* sound;
        const char* frames;
        const char* unfinished;
    };
    // The added word goes before the last extension, so "a.b.webm" becomes "a.b.picture.webm". The
    // sound file ends in .wav whatever the video is, and the frames folder has no extension. The
    // leading dot of ".hidden" does not begin an extension. A path without a file name, like
    // "out/", uses "video" for the four derived names, while the video's own path stays as given.
    const Case cases[] = {
        {"out/race.mp4", "out/race.picture.mp4", "out/race.sound.wav", "out/race_frames", "out/race.unfinished.mp4"},
        {"out/race", "out/race.picture", "out/race.sound.wav", "out/race_frames", "out/race.unfinished"},
        {".hidden", ".hidden.picture", ".hidden.sound.wav", ".hidden_frames", ".hidden.unfinished"},
        {"a.b.webm", "a.b.picture.webm", "a.b.sound.wav", "a.b_frames", "a.b.unfinished.webm"},
        {"out/", "out/video.picture", "out/video.sound.wav", "out/video_frames", "out/video.unfinished"},
    };
    for (const Case& c : cases) {
        const auto paths = render_paths(c.video);
        EXPECT_EQ(paths[0], c.video) << c.video;
        EXPECT_EQ(paths[1], c.picture) << c.video;
        EXPECT_EQ(paths[2], c.sound) << c.video;
        EXPECT_EQ(paths[3], c.frames) << c.video;
        EXPECT_EQ(paths[4], c.unfinished) << c.video;
    }
}

// Ends the sink's ffmpeg as the writer does: its input closed, then waited for.
void end_sink(VideoSink& sink) {
    // The input has to be closed before the wait: ffmpeg reads frames until its input ends, so
    // waiting first would never return. A sink that writes PNG files may have no process, hence
    // the check of pid. The fixture calls this again on a sink that was already ended, in
    // main_call and then in TearDown, so it has to bear repetition.
    close_end(sink.child.input);
    close_end(sink.child.errors);
    if (sink.child.pid > 0) (void)wait_for_child(sink.child);
}

// A render's sink opened against the stand-in ffmpeg, with the problems file beside a progress
// path.
class OpenFfmpeg : public ::testing::Test {
  protected:
    void SetUp() override {
        progress_env.set("ZELK_RENDER_PROGRESS", (dir.path() / "render.progress").string());
    }
    void TearDown() override {
        // The child is ended here, before the members go, so that it is not still writing when the
        // folder is destroyed. The test clock is not part of the fixture and would stay set for
        // later tests.
        end_sink(sink);
        set_test_encode_clock(nullptr);
    }
    // The sink is kept in the member, because main_call and TearDown end that one. The copy handed
    // back refers to the same process, so a caller must not end it separately.
    VideoSink open(std::uint32_t width = 1280, std::uint32_t height = 720, bool nv12 = false) {
        settings.path = dir.path() / "race.mp4";
        sink = open_ffmpeg(settings, width, height, nv12);
        return sink;
    }
    // The encoder's call, once it has ended (it records its arguments as it starts).
    Words main_call() {
        // The word rawvideo marks the main encode, as lavfi marks a test encode. The last such
        // call is taken, which is the newest sink's when a test opens several.
        end_sink(sink);
        const auto calls = fake.calls_with("rawvideo");
        return calls.empty() ? Words{} : calls.back();
    }
    std::string problems() const { return file_text(dir.path() / "render.problems"); }

    test::FakeFfmpeg fake{"libx264 aac h264_nvenc h264_vaapi av1_nvenc"};
    test::TempDir dir;
    test::ScopedEnv progress_env;
    test::ProgramLog log;
    SinkSettings settings;
    VideoSink sink;
};

TEST_F(OpenFfmpeg, HardwareRowsAreTriedInTableOrderUntilOneWorks) {
    fake.turn_on("test_fails");
    open();
    const auto tests = fake.calls_with("lavfi");
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_EQ(after(tests[0], "-c:v"), "h264_nvenc");
    EXPECT_EQ(after(tests[1], "-c:v"), "h264_vaapi");
    EXPECT_EQ(after(tests[2], "-c:v"), "av1_nvenc");
    // The test encode makes its own gray picture at the render's size, so it needs no race frame,
    // and three frames keep it short.
    EXPECT_EQ(after(tests[0], "-i"), "color=c=gray:s=1280x720:r=30,format=nv12");
    EXPECT_EQ(after(tests[0], "-frames:v"), "3");
    EXPECT_TRUE(log.contains("video: h264_nvenc does not work here: no device here"));
    // None worked: the software encoder, and no picture check.
    EXPECT_EQ(after(main_call(), "-c:v"), "libx264");
    // The check is set when a hardware encoder is chosen, as the next test shows, and left empty
    // for libx264.
    EXPECT_FALSE(sink.check);
    EXPECT_EQ(sink.mode, SinkMode::Ffmpeg);
}

TEST_F(OpenFfmpeg, TheFirstWorkingHardwareEncoderIsChosenAndItsFileChecked) {
    open();
    // The search ends at the first success: the other two hardware encoders are not tried.
    EXPECT_EQ(fake.calls_with("lavfi").size(), 1u);
    EXPECT_EQ(after(main_call(), "-c:v"), "h264_nvenc");
    ASSERT_TRUE(sink.check);
    EXPECT_EQ(*sink.check, dir.path() / "race.picture.mp4");
    EXPECT_TRUE(log.contains("video: ffmpeg (h264_nvenc, hardware) writes "));
}

TEST_F(OpenFfmpeg, SoftwareOnlyRunsNoTestEncode) {
    settings.software_only = true;
    open();
    EXPECT_TRUE(fake.calls_with("lavfi").empty());
    const Words call = main_call();
    // The slice below leaves out the first 14 words, which come before the encoder's arguments,
    // and the last, which is the output file. With 15 words or fewer it would be empty or run
    // backwards.
    ASSERT_GT(call.size(), 15u);
    // These are the arguments of quality 2, which the settings have when a test does not set it.
    EXPECT_EQ(joined(Words(call.begin() + 14, call.end() - 1)),
              "-vf crop=trunc(iw/2)*2:trunc(ih/2)*2 -c:v libx264 -preset faster -crf 18 -pix_fmt yuv420p");
}

TEST_F(OpenFfmpeg, TheFrameSizeIsCutToEvenSidesOnlyForNv12) {
    settings.software_only = true;
    // Frames in bgr0 go in at their full odd size, and ffmpeg's crop filter evens them. NV12 holds
    // one colour sample for each 2 x 2 block, so its frames are already cut when they reach
    // ffmpeg: 1279x719 is sent as 1278x718.
    open(1279, 719, false);
    EXPECT_EQ(after(main_call(), "-s"), "1279x719");
    EXPECT_EQ(after(main_call(), "-pix_fmt"), "bgr0");
    // Called by hand to end the first sink's process before the second open overwrites the member.
    // GoogleTest calls it again after the test.
    TearDown();
    open(1279, 719, true);
    EXPECT_EQ(after(main_call(), "-s"), "1278x718");
    EXPECT_EQ(after(main_call(), "-pix_fmt"), "nv12");
    EXPECT_EQ(after(main_call(), "-r"), "60");
    EXPECT_EQ(main_call().front(), "-hide_banner");
    EXPECT_EQ(main_call().back(), (dir.path() / "race.picture.mp4").string());
}

// No sound is joined afterwards: ffmpeg writes the video itself, under its unfinished name until
// the render puts it in place.
TEST(OpenFfmpegSound, WithoutAnAudioEncoderTheVideoIsWrittenDirectly) {
    // Neither aac nor libopus is listed, so the sound cannot be encoded.
    test::FakeFfmpeg fake("libx264 h264_nvenc_x");
    test::TempDir dir;
    SinkSettings settings{dir.path() / "race.mp4", 30, true, false, 2};
    VideoSink sink = open_ffmpeg(settings, 64, 48, false);
    EXPECT_FALSE(sink.picture);
    end_sink(sink);
    EXPECT_TRUE(fake.calls_with("lavfi").empty());  // h264_nvenc_x sets no bit
    const auto main_calls = fake.calls_with("rawvideo");
    ASSERT_EQ(main_calls.size(), 1u);
    EXPECT_EQ(main_calls[0].back(), (dir.path() / "race.unfinished.mp4").string());
}

// Encoders found while the program starts are what the sink opens with when they were found for
// its frame size (sides evened) and encoder words; otherwise the sink finds them again itself.
TEST_F(OpenFfmpeg, EncodersFoundEarlyServeOnlyTheSameQuestion) {
    fake.turn_on("test_fails");
    struct Case {
        const char* what;
        std::uint32_t width, height;  // of the sink's frames; found early for 1280 x 720
        bool software_only;           // the sink's; found early without
        std::size_t listings;         // ffmpeg's encoder lists in all
        std::string own_test_size;    // of the sink's own test encodes; empty: it runs none
    };
    // One listing means that the sink used what was found early, two that it asked ffmpeg again.
    // The odd size 1281x721 evens to 1280x720 and so matches. Asking for the software encoder
    // changes the question and costs a second listing, but no test encodes.
    const Case cases[] = {
        {"the same size", 1280, 720, false, 1, ""},
        {"an odd side evened to the same", 1281, 721, false, 1, ""},
        {"another size", 640, 480, false, 2, "640x480"},
        {"the software encoder asked for", 1280, 720, true, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = fake.calls().size();
        log.clear();
        // The early search is always made without software_only. The sink's own value is set after
        // it, which is what makes the last case a different question.
        settings.software_only = false;
        find_encoders_ahead(encoder_question(settings, 1280, 720));
        settings.software_only = c.software_only;
        open(c.width, c.height);
        end_sink(sink);
        const auto all = fake.calls();
        const std::vector<Words> calls(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        const auto count = [&](std::string_view word) {
            return std::count_if(calls.begin(), calls.end(),
                                 [&](const Words& call) { return std::find(call.begin(), call.end(), word) != call.end(); });
        };
        EXPECT_EQ(count("-encoders"), static_cast<std::ptrdiff_t>(c.listings));
        // The early search runs three failing tests in each case. A sink that searches for itself
        // at another size adds three more.
        EXPECT_EQ(count("lavfi"), c.own_test_size.empty() ? 3 : 6);
        if (!c.own_test_size.empty()) {
            EXPECT_EQ(count("color=c=gray:s=" + c.own_test_size + ":r=30,format=nv12"), 3);
        }
        EXPECT_EQ(after(calls.back(), "-c:v"), "libx264");
        // The failed tests are logged once, as the sink opens, in the order of trial.
        const std::vector<std::string> lines = log.lines();
        // Gives the place of the first line with this start, or the number of lines when there is
        // none.
        const auto at = [&](std::string_view start) {
            return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.starts_with(start); }) -
                   lines.begin();
        };
        const std::ptrdiff_t nvenc = at("video: h264_nvenc does not work here: "),
                             vaapi = at("video: h264_vaapi does not work here: "),
                             opened = at("video: ffmpeg (libx264, software) writes ");
        // However many tests failed, the sink logs three failures, even in the case with six test
        // encodes. With software_only the early failures do not matter to the sink and none is
        // logged.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("does not work here") != std::string::npos; }),
                  c.software_only ? 0 : 3);
        if (!c.software_only) {
            EXPECT_LT(nvenc, vaapi);
            EXPECT_LT(vaapi, opened);
        }
        // A missing line has the place lines.size(), so this proves that the opening line exists.
        // Together with the two comparisons above, it proves the same for both failure lines.
        EXPECT_LT(opened, static_cast<std::ptrdiff_t>(lines.size()));
    }
}

TEST_F(OpenFfmpeg, AHangingTestEncodeIsKilledAfterThirtySeconds) {
    fake.turn_on("test_hangs");
    // Each look at the clock moves it on by 11 s: the third look is past the limit.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    // The clock reads 0, 11, 22 and then 33 s, so the limit passes without a real wait. The
    // counter is shared and captured by value because the clock stays set after the test body has
    // returned, until TearDown removes it.
    set_test_encode_clock([ticks] {
        return std::chrono::steady_clock::time_point(std::chrono::seconds(11 * ticks->fetch_add(1)));
    });
    EXPECT_EQ(test_encode(encoder_table[0], 64, 48, 2), "it did not finish in time");
}

TEST_F(OpenFfmpeg, AnEncoderThatDoesNotStartFallsBackToPngFiles) {
    fake.turn_on("start_fails");
    settings.software_only = true;
    open();
    EXPECT_EQ(sink.mode, SinkMode::PngFiles);
    EXPECT_EQ(sink.folder, dir.path() / "race_frames");
    EXPECT_EQ(probe_opus_byte(sink.probe), no_ffmpeg);
    EXPECT_TRUE(problems().starts_with("encoder\tffmpeg did not start (No such file or directory)\n")) << problems();
}

TEST_F(OpenFfmpeg, WithoutFfmpegTheProblemsFileGetsOneNoFfmpegLine) {
    test::NoFfmpeg none;
    open();
    EXPECT_EQ(sink.mode, SinkMode::PngFiles);
    EXPECT_FALSE(sink.picture);
    EXPECT_FALSE(sink.check);
    // The whole file is compared, so a second line would fail the test. The line names the frames
    // folder without its path.
    EXPECT_EQ(problems(), "no_ffmpeg\trace_frames\n");
    EXPECT_TRUE(log.contains("video: no ffmpeg on the path"));
}

TEST(ReportProblem, LineEndsInTheTextBecomeSpacesAndNoPathWritesNothing) {
    test::TempDir dir;
    {
        test::ScopedEnv env("ZELK_RENDER_PROGRESS", (dir.path() / "r.progress").string());
        // The problems file holds one problem to a line, its kind and text parted by a tab, so a
        // line end in the text would break the record in two. Each character is replaced by
        // itself: "\r\n" becomes two spaces.
        report_problem("encoder", "one\r\ntwo\nthree");
        // The second report is added after the first, and an empty text still gets its line.
        report_problem("sound", "");
    }
    EXPECT_EQ(file_text(dir.path() / "r.problems"), "encoder\tone  two three\nsound\t\n");
    // With the variable unset there is no place for a problems file, and the report goes to the
    // program log.
    test::ScopedEnv unset("ZELK_RENDER_PROGRESS", std::nullopt);
    test::ProgramLog log;
    report_problem("sound", "");
    EXPECT_TRUE(log.contains("video: problem for the player: sound: "));
}

TEST(ChildProcess, TheChildsEnvironmentTakesTheChangesAndLosesANameGivenAlone) {
    test::ScopedEnv kept("ZELK_TEST_KEPT", "1");
    test::ScopedEnv remote("ZELK_REMOTE", "somewhere");
    test::ScopedEnv changed("ZELK_TEST_CHANGED", "old");
    // Run without arguments, env prints the environment it was given, one NAME=value to a line.
    ChildCommand command{"/usr/bin/env", {}};
    // A bare name takes the variable away from the child, and NAME=value sets it. Variables not
    // listed are passed on unchanged.
    command.environment = {"ZELK_REMOTE", "ZELK_TEST_CHANGED=new"};
    const auto run = run_child(command);
    ASSERT_TRUE(run) << run.error().text;
    // The line end put in front lets the first variable be found by the same "\nNAME=" search as
    // the others.
    const std::string lines = "\n" + run->output;
    EXPECT_NE(lines.find("\nZELK_TEST_KEPT=1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\nZELK_TEST_CHANGED=new\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("ZELK_TEST_CHANGED=old"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("ZELK_REMOTE"), std::string::npos) << lines;
}

}  // namespace
}  // namespace zelk::video
