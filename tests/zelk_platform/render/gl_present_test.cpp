// Where the OpenGL backend puts the picture in the window, and the cuts' change line.
#include <gtest/gtest.h>

#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_present.hpp"

namespace zelk::render::gles {
namespace {

TEST(PresentPlacement, FitsThePictureIntoTheWindow) {
    struct Case {
        const char* what;
        // The window's size is packed into one word by window_size_word. Both -1 and a word with a
        // side of 0 count as no known size, and then the picture is placed without scaling to a
        // window.
        std::int64_t window;
        std::uint32_t width, height;
        bool wash, black_bars;
        // The part of the window the picture covers, as left, top, width and height from 0 to 1. A
        // 640 x 480 picture in 1920 x 1080 grows by the smaller of 3 and 2.25 to 1440 x 1080, so
        // its width is 1440 / 1920 = 0.75 and each side keeps 0.125.
        std::array<float, 4> fit;
        // exact holds for a whole scale such as 2 or 1, not for 2.25. Without the wash a known
        // window size gives bars whatever the setting.
        bool bars, exact;
        std::array<std::int32_t, 4> viewport;
        std::optional<std::uint32_t> larger;
    };
    const Case cases[] = {
        {"wider window", window_size_word(1920, 1080), 640, 480, false, false, {0.125f, 0.0f, 0.75f, 1.0f}, true,
         false, {0, 0, 1920, 1080}, 0},
        {"twice the size", window_size_word(1280, 960), 640, 480, false, false, {0, 0, 1, 1}, true, true,
         {0, 0, 1280, 960}, 0},
        {"taller window", window_size_word(640, 960), 640, 480, false, false, {0, 0.25f, 1, 0.5f}, true, true,
         {0, 0, 640, 960}, 0},
        {"no window size", -1, 800, 600, true, true, {0, 0, 1, 1}, false, true, {40, 0, 640, 480}, std::nullopt},
        {"a side of 0", window_size_word(0, 600), 320, 200, false, false, {0, 0, 1, 1}, false, true,
         {200, 140, 320, 200}, std::nullopt},
        // With the wash the bars follow the setting and the menu's larger 3D the picture's scale.
        {"wash beside it", window_size_word(1920, 1080), 640, 480, true, false, {0.125f, 0.0f, 0.75f, 1.0f}, false,
         false, {0, 0, 1920, 1080}, 225},
        {"wash with black bars", window_size_word(1920, 1080), 640, 480, true, true, {0.125f, 0.0f, 0.75f, 1.0f},
         true, false, {0, 0, 1920, 1080}, 225},
        {"no picture size", window_size_word(800, 600), 0, 0, false, false, {0, 0, 1, 1}, true, false,
         {0, 0, 800, 600}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the larger 3D in percent before the picture's scale: 100 times 2.25
        // gives the 225 of the wash cases. Without the wash the result is 0, and without a window
        // size it is empty.
        const Placement placed = place_picture(c.window, c.width, c.height, c.wash, c.black_bars, 100);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(placed.fit[i], c.fit[i]) << i;
        EXPECT_EQ(placed.bars, c.bars);
        EXPECT_EQ(placed.exact_scale, c.exact);
        EXPECT_EQ(placed.viewport, c.viewport);
        EXPECT_EQ(placed.menu_larger_percent, c.larger);
    }
    // The menu's larger percentage is at most 400.
    EXPECT_EQ(place_picture(window_size_word(3840, 2160), 320, 240, true, false, 200).menu_larger_percent, 400u);
}

TEST(GpuCutsChange, NamesTheCutsOnOnlyWhenTheyChange) {
    // Holds the cuts last reported. cuts_change compares against it and updates it, so the same
    // variable has to go into each call.
    std::uint32_t copy = 0;
    EXPECT_EQ(cuts_change(copy, 0), std::nullopt);
    EXPECT_EQ(cuts_change(copy, (1u << 0) | (1u << 10) | (1u << 11)), "render: GPU cuts now on: fog, half, 2d");
    // Bits 0, 10 and 11 are 0x1 + 0x400 + 0x800 = 0xC01. The new cuts are stored along with the
    // returned line, which is why the same value gives nothing on the next call.
    EXPECT_EQ(copy, 0xC01u);
    EXPECT_EQ(cuts_change(copy, 0xC01u), std::nullopt);
    EXPECT_EQ(cuts_change(copy, 0), "render: GPU cuts now on: none");
}

}  // namespace
}  // namespace zelk::render::gles
