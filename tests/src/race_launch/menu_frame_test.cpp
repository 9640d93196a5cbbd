// A menu frame without a scene: the view reset around the scene's own reset, the car picture,
// the wash and the frame, and what stops the frame before it is shown.
#include "scene/menu_frame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/view_layout.hpp"

namespace zelk::scene {
namespace {

namespace cell = race::view_layout::cell;

// Each callback notes its name in calls, and a test sets picture or wash to choose where the frame
// stops.
class MenuFrame : public ::testing::Test {
  protected:
    // The callbacks capture this and read picture and wash when they run, so a test may change
    // those fields after making the context and go on using it. The context must not outlive the
    // fixture.
    MenuFrameContext context() {
        return {slot,
                [this](race::PlainSlot& s) {
                    calls.push_back("reset");
                    auto view = s.write<race::PlainCell::ViewCell>();
                    view->set_i32(cell::extents + 8, 55);  // whatever the scene's reset leaves
                    view->set_i32(cell::extents + 12, 66);
                },
                [this] {
                    calls.push_back("picture");
                    return picture;
                },
                [this]() -> std::optional<Error> {
                    calls.push_back("wash");
                    return wash;
                },
                [this] { calls.push_back("show"); }};
    }
    // The scene's reset leaves 55 and 66 at extents + 8 and + 12, so finding 0 and 800 there
    // proves that the view step writes them after that callback. The read guard ends with this
    // function and does not block the next frame's write.
    void expect_view_reset() {
        auto view = slot.read<race::PlainCell::ViewCell>();
        EXPECT_EQ(view->u32(cell::view_x), 0u);
        EXPECT_EQ(view->u32(cell::view_y), 0u);
        EXPECT_EQ(view->i32(cell::lens_scale), 256);
        EXPECT_EQ(view->i32(cell::extents + 8), 0);
        EXPECT_EQ(view->i32(cell::extents + 12), 800);
        EXPECT_EQ(view->f32(cell::extents_float + 12), 800.0f);
    }

    race::PlainSlot slot;
    std::vector<std::string> calls;
    MenuResult picture;
    std::optional<Error> wash;
};

TEST_F(MenuFrame, AFrameResetsTheViewThenShowsThePicture) {
    // The write guard is a temporary that ends with this statement; in a named variable it would
    // still hold the cell when the frame resets the view.
    slot.write<race::PlainCell::ViewCell>()->set_u32(cell::view_x, 320);
    auto c = context();
    EXPECT_TRUE(show_menu_frame(c).is_nothing());
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "picture", "wash", "show"}));
    expect_view_reset();
}

TEST_F(MenuFrame, AFailingPictureOrWashShowsNoFrame) {
    // A value without an error ends the frame as well: the 4 is handed back, and neither wash nor
    // show is reached.
    picture = {4, std::nullopt};
    auto c = context();
    MenuResult got = show_menu_frame(c);
    EXPECT_EQ(got.value, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "picture"}));
    expect_view_reset();

    calls.clear();
    picture = {};
    wash = Error::bad_input("no window surface");
    got = show_menu_frame(c);
    ASSERT_TRUE(got.error.has_value());
    EXPECT_EQ(got.error->text, "no window surface");
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "picture", "wash"}));
}

TEST_F(MenuFrame, TheViewStepAloneAlwaysGivesNothing) {
    auto c = context();
    // The scene's reset spoils the extents again in the second round, so the step has to set them
    // on each call and not just the first.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(menu_view_step(c).is_nothing());
        expect_view_reset();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "reset"}));
    EXPECT_EQ(save_setup_items[0].constant, 0x00650000u);
    EXPECT_EQ(save_setup_items[1].constant, 0x00060000u);
    EXPECT_EQ(save_setup_items[2].constant, 0x00C10000u);
}

TEST_F(MenuFrame, AViewCellHeldByAReaderIsAFatalStop) {
    // The guard needs a name to keep the read open during the step; a write to the cell then
    // panics.
    auto reader = slot.read<race::PlainCell::ViewCell>();
    auto c = context();
    EXPECT_THROW(menu_view_step(c), Panic);
}

}  // namespace
}  // namespace zelk::scene
