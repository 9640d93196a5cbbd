// A screen mode larger than the picture buffer: the stretch is refused instead of ending the game.
#include <gtest/gtest.h>

#include "gfx/scaling/rescale_picture.hpp"
#include "picture_fixture.hpp"

namespace zelk::gfx::test_support {
namespace {

using LargeScreenTest = PictureTest;

TEST_F(LargeScreenTest, AScreenLargerThanTheBufferIsRefusedAndTheListIsReleased) {
    std::vector<Bytes> rows(480, Bytes(640, 4));
    put("files/r.pcx", test::pcx_8bit(640, 480, rows));
    window.screen.width = 1280;
    window.screen.height = 720;
    BufferPathSource path("files\\r.pcx", 64);
    const auto rescaled = rescale_picture(path, owner, window);
    ASSERT_FALSE(rescaled.ok());
    EXPECT_EQ(rescaled.error().text, "a screen larger than the picture buffer");
    EXPECT_EQ(owner.rescale_list.read()->size, 0u);

    // 800 x 600 still fits.
    window.screen.width = 800;
    window.screen.height = 600;
    BufferPathSource again("files\\r.pcx", 64);
    EXPECT_EQ(*rescale_picture(again, owner, window), LoadResult::Loaded);
}

}  // namespace
}  // namespace zelk::gfx::test_support
