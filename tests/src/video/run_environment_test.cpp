// The run's headless switch: SDL_VIDEODRIVER naming the offscreen driver, in any case, and
// nothing else.
#include "zelk/core/video/run_environment.hpp"

#include <gtest/gtest.h>

namespace zelk::video {
namespace {

TEST(RunEnvironment, OnlyTheOffscreenDriverInAnyCaseIsHeadless) {
    struct Case {
        const char* driver;
        bool headless;
    };
    for (const Case& c : {Case{"offscreen", true}, Case{"OffScreen", true}, Case{"OFFSCREEN", true},
                          Case{"offscreen2", false}, Case{"offscree", false}, Case{"x11", false}, Case{"", false},
                          Case{nullptr, false}}) {
        EXPECT_EQ(names_offscreen(c.driver), c.headless) << (c.driver ? c.driver : "(not set)");
    }
}

}  // namespace
}  // namespace zelk::video
