// The launched race heard: the built program in the demo folder as a player starts it, under
// SDL's disk audio driver, which writes what the sound device plays to a file. The race loads the
// samples of its built-in sound sets from the folder's files, none missing and none refused, and
// what the device plays is not silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launched_race.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t heard_frames = 30;  // the race starts, its engine running through the countdown

TEST(WholeRaceHeard, TheLaunchedRaceLoadsItsSoundsFromTheFolderAndIsNotSilent) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const std::filesystem::path played = dir.path() / "played.raw";
    const ProgramRun run =
        run_launched_race(dir.path(), demo, heard_frames, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played.string()});
    const std::string log = read_text(dir.path() / "zelk.log");
    ASSERT_EQ(run.exit_code, 0) << run.err << log;
    ASSERT_NE(log.find("\nrace::load_stage: loaded in"), std::string::npos) << log;
    // Every sample the race loads has its file in the folder, and the file is one the mixer plays.
    EXPECT_EQ(log.find("audio: the sound "), std::string::npos) << log;

    // The device's 16-bit samples: the engine plays from the race's first frames.
    std::ifstream in(played, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(bytes.size(), 4096u) << "the device played no more than a buffer";
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    EXPECT_TRUE(std::ranges::any_of(samples, [](std::int16_t s) { return s != 0; })) << "silence";
}

}  // namespace
}  // namespace zelk::test
