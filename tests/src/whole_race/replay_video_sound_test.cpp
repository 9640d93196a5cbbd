// A replay's video carries the race's sound at the loudness it was heard: a launched race of the
// demo folder heard through SDL's disk driver (the live mix, the engine running at the start),
// then its recording rendered by the built program with the real ffmpeg. The video's sound,
// decoded, has the live mix's mean and peak loudness within 3 dB. A play run that did not start
// the race's sounds again gave a video some 14 dB quieter, silent but for the stage's own sounds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "launched_race.hpp"
#include "video/encoder/child_process.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// The mean and peak loudness of 16-bit samples, in dB of full scale (as ffmpeg's volumedetect
// gives them); silence is -120.
struct Loudness {
    double mean = -120.0, peak = -120.0;
};

Loudness loudness_of(const std::string& bytes) {
    const std::size_t count = bytes.size() / 2;
    double squares = 0.0;
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + 2 * i, 2);
        squares += static_cast<double>(sample) * sample;
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    if (count == 0) return {};
    const auto decibels = [](double share) { return share > 0 ? 10.0 * std::log10(share) : -120.0; };
    return {decibels(squares / static_cast<double>(count) / (32768.0 * 32768.0)),
            decibels(static_cast<double>(peak) * peak / (32768.0 * 32768.0))};
}

TEST(ReplayVideo, TheVideosSoundIsTheRacesAtTheLoudnessItWasHeard) {
    if (::access("/usr/bin/ffmpeg", X_OK) != 0) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const fs::path live = dir.path() / "live.raw";
    // 300 frames of 33 ms: ten seconds of the race at its start, the engine idling.
    const ProgramRun raced =
        run_launched_race(dir.path(), demo, 300, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + live.string()});
    ASSERT_EQ(raced.exit_code, 0) << raced.err << read_text(dir.path() / "zelk.log");

    const ProgramRun rendered = run_program(
        dir.path(), {"--render-replay", "savedata/replay/tmpreplay", "--out", "race.mp4", "--size", "320x240", "--fps", "30"},
        launched_run_options(100'000));
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err << read_text(dir.path() / "zelk.log");
    const fs::path decoded = dir.path() / "video.raw";
    const auto decode = video::run_child({"/usr/bin/ffmpeg",
                                          {"-hide_banner", "-loglevel", "error", "-y", "-i",
                                           (dir.path() / "race.mp4").string(), "-vn", "-f", "s16le", "-ar", "44100",
                                           "-ac", "2", decoded.string()}});
    ASSERT_TRUE(decode && video::status_succeeded(decode->status));

    const Loudness heard = loudness_of(read_text(live)), video = loudness_of(read_text(decoded));
    // The race was heard: its idling engine.
    ASSERT_GT(heard.mean, -60.0);
    EXPECT_NEAR(video.mean, heard.mean, 3.0) << "mean, dB";
    EXPECT_NEAR(video.peak, heard.peak, 3.0) << "peak, dB";
}

}  // namespace
}  // namespace zelk::test
