// The screen grab of a played test: a window of known colours on the virtual display comes back
// pixel for pixel as 0xRRGGBB at its place, the grab as large as the screen; a display that cannot
// be reached gives no grab.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <tuple>
#include <utility>

#include "zelk/test/played_game.hpp"
#include "zelk/test/xvfb.hpp"

namespace zelk::test {
namespace {

TEST(XScreenGrab, AWindowsColoursComeBackAtItsPlace) {
    VirtualDisplay display("320x200x24");
    if (!display.running()) GTEST_SKIP() << "no virtual X display: " << display.why();
    Display* connection = XOpenDisplay(display.name().c_str());
    ASSERT_NE(connection, nullptr);
    // Two windows side by side, their colours' three bytes all different, so that a swapped or
    // shifted byte shows.
    const std::uint32_t left = 0x123456, right = 0xA1B2C3;
    for (const auto& [x, colour] : {std::pair{40, left}, std::pair{100, right}}) {
        const Window window = XCreateSimpleWindow(connection, DefaultRootWindow(connection), x, 30, 60, 50, 0, 0, colour);
        XMapWindow(connection, window);
    }
    XSync(connection, False);
    const ScreenGrab grab = grab_x_screen(display.name());
    XCloseDisplay(connection);
    ASSERT_TRUE(grab.present());
    EXPECT_EQ(grab.width, 320u);
    EXPECT_EQ(grab.height, 200u);
    for (const auto& [x, y, colour] : {std::tuple{40u, 30u, left}, std::tuple{99u, 79u, left}, std::tuple{100u, 30u, right},
                                       std::tuple{159u, 79u, right}})
        EXPECT_EQ(grab.at(x, y), colour) << x << ", " << y;
    EXPECT_NE(grab.at(160, 30), right);
    EXPECT_NE(grab.at(40, 80), left);
}

TEST(XScreenGrab, ADisplayNotThereGivesNoGrab) {
    // A display number no server of this machine takes.
    EXPECT_FALSE(grab_x_screen(":65000").present());
}

}  // namespace
}  // namespace zelk::test
