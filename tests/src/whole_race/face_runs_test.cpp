// The course faces' runs split over the pool (ZELK_FACE_RUNS) change who draws them, never what
// is drawn: a launched race on the fixed game time per frame keeps the same last frame with the
// faces cut into four runs as without the switch; on the dense loop (stage 6-5), whose views'
// lists are long enough to be shared out in runs with no switch set, the same frame as with the
// runs switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

Frame kept_frame_with(const std::vector<std::string>& environment, const std::string& stage = {}) {
    TempDir dir;
    DemoFolder demo = demo_folder();
    if (!stage.empty()) demo.stage_switch = stage;
    write_folder(dir.path(), demo);
    const ProgramRun run = run_launched_race(dir.path(), demo, 30, environment);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    return kept_frame_in(dir.path());
}

std::size_t differing_bytes(const Frame& a, const Frame& b) {
    std::size_t differing = 0;
    for (std::size_t k = 0; k < a.bytes.size(); ++k) differing += a.bytes[k] != b.bytes[k] ? 1 : 0;
    return differing;
}

TEST(WholeRaceFaceRuns, FourFaceRunsKeepTheFrameOfOne) {
    const Frame plain = kept_frame_with({});
    const Frame split = kept_frame_with({"ZELK_FACE_RUNS=4"});
    ASSERT_EQ(plain.bytes.size(), split.bytes.size());
    EXPECT_EQ(differing_bytes(plain, split), 0u);
}

TEST(WholeRaceFaceRuns, TheDenseLoopsRunsKeepTheFrameOfOnePass) {
    const Frame shared = kept_frame_with({}, "6-5");
    const Frame one_pass = kept_frame_with({"ZELK_FACE_RUNS=0"}, "6-5");
    ASSERT_EQ(shared.bytes.size(), one_pass.bytes.size());
    EXPECT_EQ(differing_bytes(shared, one_pass), 0u);
    // The course is drawn: the view's lower half holds the road's and the grass's many colours.
    const Box ground{"ground", 0, 400, 800, 600};
    EXPECT_LT(share_in(shared, ground, black), 0.5);
}

}  // namespace
}  // namespace zelk::test
