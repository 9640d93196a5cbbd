// The rear-view mirror of a launched race: with ZELK_MIRROR_ALWAYS=1 the kept frame shows the
// mirror's black quad and the rear view in the mirror's rectangle at the top right of the screen,
// where without it the main view's sky lies. The quad is drawn unfogged, unblended and at the far
// depth, so the rear view's faces show in front of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kept_frame.hpp"
#include "launched_race.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

Frame mirror_frame_with(const std::vector<std::string>& environment) {
    TempDir dir;
    const DemoFolder demo = demo_folder();
    write_folder(dir.path(), demo);
    const ProgramRun run = run_launched_race(dir.path(), demo, 30, environment);
    EXPECT_EQ(run.exit_code, 0) << run.err << read_text(dir.path() / "zelk.log");
    return kept_frame_in(dir.path());
}

// The mirror's rectangle on the 800 x 600 screen.
constexpr Box mirror_box{"the mirror", 604, 48, 782, 112};

TEST(WholeRaceMirror, MirrorAlwaysShowsTheBlackQuadAndTheRearViewInTheMirrorsRectangle) {
    const Frame plain = mirror_frame_with({});
    EXPECT_EQ(share_in(plain, mirror_box, black), 0.0) << "the demo player's view shows no mirror of its own";
    const Frame mirrored = mirror_frame_with({"ZELK_MIRROR_ALWAYS=1"});
    // The black quad behind the mirror, not covered by the fog's colour nor added to the view.
    EXPECT_GT(share_in(mirrored, mirror_box, black), 0.5);
    // The rear view drawn over it: the road behind the car, in front of the quad.
    const double rear_view = share_in(mirrored, mirror_box, [&](const Rgb& rgb) {
        return !black(rgb) && rgb != Rgb{255, 255, 255};
    });
    EXPECT_GT(rear_view, 0.02);
    // Outside the mirror the two frames are the same view.
    EXPECT_EQ(share_in(mirrored, {"below the mirror", 604, 130, 782, 200}, black), 0.0);
}

}  // namespace
}  // namespace zelk::test
