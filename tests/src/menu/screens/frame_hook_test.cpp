// The frame hook over the developer window's requests, as a screen's frames call it.
#include <gtest/gtest.h>

#include <vector>

#include "menu/screen/dev_requests.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu_state/process_values.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu {
namespace {

using test::MenuScreenHarness;
namespace key = test::screen_key;

std::vector<std::uint32_t> tools_run;
Status hook_test_tool(Owners&, std::uint32_t n) {
    tools_run.push_back(n);
    return ok();
}
Result<bool> hook_test_frame_hook(LoopContext& context) {
    return take_dev_requests(context, &hook_test_tool);
}

// The section choice as the section times' screen sees it.
std::vector<std::uint32_t> sections_seen;
void note_section(MenuScreenHarness& h, std::uint16_t menu) {
    if (menu == 63) sections_seen.push_back(h.menu.events.value.section);
}

class FrameHook : public ::testing::Test {
  protected:
    void SetUp() override {
        set_frame_hook(&hook_test_frame_hook);
        ASSERT_EQ(frame_hook(), &hook_test_frame_hook) << "the hook is set once for the whole program";
        tools_run.clear();
        sections_seen.clear();
        h.on_items = &note_section;
        h.menu.events.value.section = 9;
    }
    MenuScreenHarness h;
    test::TestLoop loop;
};

TEST_F(FrameHook, ARequestSetsTheScreenUpAgainAfterItsLoop) {
    test::ProgramLog log;
    dev_requests().screen.store(100);
    // The screen's first frame takes the request: the car figures screen runs and is left
    // with Escape, then this screen is set up again and left.
    h.feed_keys({key::escape, key::escape});
    const Result<ScreenEnd> ran = h.run(loop.ready());
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_TRUE(h.has("items 24"));
    EXPECT_EQ(h.count("items 0"), 2u);
    EXPECT_EQ(dev_requests().screen.load(), 0u) << "taken by exchange";
    // Run as a nested loop: traced, its leave function never called.
    EXPECT_EQ(log.lines_but_keys(), (std::vector<std::string>{"menu::cspecs_loop: runs",
                                                     "menu::cspecs_loop: has left the screen (Escape; 1 frames, 0 actions)"}));
}

TEST_F(FrameHook, ASectionRequestRunsTheSectionTimesWithItsSection) {
    dev_requests().screen.store(5);
    h.feed_keys({key::escape, key::escape});
    ASSERT_TRUE(h.run(loop.ready()).ok());
    EXPECT_EQ(sections_seen, std::vector<std::uint32_t>{4});
    EXPECT_EQ(h.menu.events.value.section, 9u) << "put back after the run";
}

TEST_F(FrameHook, AToolRequestRunsTheDevelopersTool) {
    dev_requests().tool.store(3);
    h.feed_keys({key::escape});
    ASSERT_TRUE(h.run(loop.ready()).ok());
    EXPECT_EQ(tools_run, std::vector<std::uint32_t>{3});
    EXPECT_EQ(h.count("frame first"), 2u);
    LoopContext& context = h.context;
    EXPECT_FALSE(*take_dev_requests(context, &hook_test_tool)) << "nothing asked";
}

}  // namespace
}  // namespace zelk::menu
