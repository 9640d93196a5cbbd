// A scripted race reproduced bit for bit: the cars' state of every second (the replay check's
// words) is the same whatever the frame rate and the pool's size, a play-back of the recording
// checks every second the same, and one changed input word changes the seconds from its own on.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/paths/directories.hpp"
#include "race_run.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

test::InputTape varied_tape() {
    test::InputTape tape = test::scripted_tape(2);
    tape.push_back({130, 1, 0x120, 0, 45, 0});
    tape.push_back({210, 0, 0x80, 0, -200, 0x30});
    return tape;
}

// The races record into a folder of their own.
class RaceDeterminism : public ::testing::Test {
  protected:
    RaceDeterminism() : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.path());
        install::reset_directories();
    }
    ~RaceDeterminism() override { std::filesystem::current_path(before_); }

    TempDir dir;

  private:
    std::filesystem::path before_;
};

RaceRunSettings race_of(double fps, std::size_t workers, test::InputTape tape = varied_tape(), bool draw_pool = true) {
    RaceRunSettings settings;
    settings.frames_per_second = fps;
    settings.pool_workers = workers;
    settings.draw_pool = draw_pool;
    settings.tape = std::move(tape);
    return settings;
}

TEST_F(RaceDeterminism, EveryFrameRateAndPoolSizeGivesTheSameSeconds) {
    const RaceRunResult first = run_race(race_of(60, 1));
    ASSERT_GE(first.second_hashes.size(), 3u);
    struct Case {
        double fps;
        std::size_t workers;
    };
    for (const Case c : {Case{30, 1}, Case{144, 1}, Case{60, 8}, Case{144, 8}}) {
        const RaceRunResult other = run_race(race_of(c.fps, c.workers));
        EXPECT_EQ(other.second_hashes, first.second_hashes) << c.fps << " fps, " << c.workers << " workers";
        if (c.fps != 60) {
            EXPECT_NE(other.turns, first.turns) << "the rates differ in turns, not in steps";
        }
    }
    // The smooth_frames option blends the cars between their steps in every frame the race takes
    // it at its start; the blend is undone before the next step, so the seconds stay the same.
    pacing::inputs().smooth_frames.store(true);
    const RaceRunResult smooth = run_race(race_of(144, 1));
    pacing::inputs().smooth_frames.store(false);
    EXPECT_EQ(smooth.second_hashes, first.second_hashes) << "smooth frames at 144 fps";
    EXPECT_GT(smooth.blended_frames, smooth.turns / 4) << "the cars are blended between their steps";
    for (const std::size_t workers : {1u, 8u}) {
        const RaceRunResult alone = run_race(race_of(60, workers, varied_tape(), false));
        EXPECT_EQ(alone.second_hashes, first.second_hashes) << workers << " workers, no draw pool";
    }
}

TEST_F(RaceDeterminism, APlayBackOfTheRecordingChecksEverySecondTheSame) {
    const RaceRunResult recorded = run_race(race_of(60, 1));
    RaceRunSettings playback = race_of(144, 8, {});  // the tape, not the input, drives it
    playback.replay_mode = 2;
    playback.recording = &recorded.recording;
    playback.seconds = 2;
    const RaceRunResult played = run_race(playback);
    EXPECT_GE(played.compared, 2u);
    EXPECT_EQ(played.same, played.compared);
    EXPECT_FALSE(played.check_lines.empty());
    for (std::size_t n = 0; n < played.check_lines.size() && n < recorded.check_lines.size(); ++n)
        EXPECT_EQ(played.check_lines[n], recorded.check_lines[n]);
}

TEST_F(RaceDeterminism, OneChangedInputWordChangesTheSecondsFromItsOwnOn) {
    RaceRunSettings settings = race_of(60, 1);
    settings.seconds = 5;
    const RaceRunResult first = run_race(settings);
    settings.tape.back().a = 0x81;  // car 0's throttle from step 210, in the race's third second
    const RaceRunResult other = run_race(settings);
    expect_seconds_apart_after(first, other, 2);
}

}  // namespace
}  // namespace zelk::test
