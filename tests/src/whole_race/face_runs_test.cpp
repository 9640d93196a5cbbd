// The course faces' runs split over the pool (ZELK_FACE_RUNS) change who draws them, never what
// is drawn: a launched race on the fixed game time per frame keeps the same last frame with the
// faces cut into four runs as without the switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

Frame kept_frame_with(const std::vector<std::string>& environment) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const ProgramRun run = run_launched_race(dir.path(), demo, 30, environment);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    return kept_frame_in(dir.path());
}

TEST(WholeRaceFaceRuns, FourFaceRunsKeepTheFrameOfOne) {
    const Frame plain = kept_frame_with({});
    const Frame split = kept_frame_with({"ZELK_FACE_RUNS=4"});
    ASSERT_EQ(plain.bytes.size(), split.bytes.size());
    std::size_t differing = 0;
    for (std::size_t k = 0; k < plain.bytes.size(); ++k) differing += plain.bytes[k] != split.bytes[k] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace zelk::test
