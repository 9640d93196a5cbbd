// The stand-in texture store: locking a texture's level as the surface, its refusals and codes,
// and releasing every texture.
#include <gtest/gtest.h>

#include "draw_calls/texture_store.hpp"
#include "gfx/fonts/glyph_record.hpp"
#include "screen_fixture.hpp"

namespace zelk::gfx {
namespace {

namespace store = draw_calls::texture_store;
using test_support::new_log_lines;

// Each test starts with texture 7, 64 x 32 with three levels, in the 16-bit layout put in slot 2.
class TextureStoreTest : public test_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        owner.surface.texture_layouts[2] = {
            {static_cast<std::int32_t>(0xE0F8FBFD), {0x1F, 0x7E0, 0xF800, 0}}, 0, 2, 1};
        ASSERT_TRUE(store::make_texture(owner, 7, 64, 32, 2, 3, 0).ok());
    }
    // The textures go before the base fixture tears down, so none made by one test is left for the
    // next.
    void TearDown() override {
        store::release_all_textures(owner);
        ScreenTest::TearDown();
    }
};

TEST_F(TextureStoreTest, ALockedLevelBecomesTheSurfaceOfItsSizeAndKind) {
    ASSERT_TRUE(store::lock_texture(owner, 7, 2).ok());
    const SurfaceLock& lock = owner.surface.lock;
    // Level 2 halves each side twice: 64 x 32 becomes 16 x 8. At 2 bytes a pixel a row is 32
    // bytes, or 8 dwords.
    EXPECT_EQ(lock.width, 16u);
    EXPECT_EQ(lock.height, 8u);
    EXPECT_EQ(lock.bits, 16u);
    EXPECT_EQ(lock.pitch, 32u);
    EXPECT_EQ(lock.pitch_dwords, 8u);
    // The low digit is the layout slot the texture was made with, 2.
    EXPECT_EQ(lock.pixel_handle, 0xCD000102u);
    EXPECT_EQ(lock.row_end_gap, 0u);
    EXPECT_EQ(lock.picture_buffer_flag, 0u);
    // Handle 1 names the screen's pixels and 0 goes with the picture buffer, so a texture's handle
    // starts at 2.
    EXPECT_GE(lock.pixels_handle, 2u);
    // Clip bounds are inclusive, hence 15 and 7.
    EXPECT_EQ(owner.surface.clip, (ClipRect{0, 15, 0, 7}));
    const SharedPixels pixels = find_locked_pixels(lock.pixels_handle);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->length, 16u * 8 * 2);
    // A second lock has its own code, apart from a lock that fails; unlocking makes the level
    // lockable again.
    EXPECT_EQ(store::lock_texture(owner, 7, 2).error(), game_error(store::texture_locked_code));
    store::unlock_texture(owner, 7, 2);
    EXPECT_TRUE(store::lock_texture(owner, 7, 2).ok());
}

TEST_F(TextureStoreTest, RefusalsAndCodes) {
    // Gives texture 8 a format that names no description, without making the texture; 9 is left as
    // it was.
    owner.textures.records[8].format = 0xCC000005;
    struct Case {
        std::uint32_t n, level;
        Error want;
    };
    // Texture 7 has levels 0 to 2, so 3 is the first one missing. A bad level gives a game code,
    // while a bad texture number or kind is bad input.
    const std::vector<Case> cases = {
        {320, 0, Error::bad_input("a texture past the pool")},
        {8, 0, Error::bad_input("a texture's kind that names no description")},
        {9, 0, Error::bad_input("a texture's kind that names no description")},
        {7, 3, game_error(store::lock_failed_code)},
        {7, 9, game_error(store::lock_failed_code)},
    };
    for (const auto& c : cases) EXPECT_EQ(store::lock_texture(owner, c.n, c.level).error(), c.want) << c.n;

    TextureLockResult result;
    // lock_level takes the level's own handle and not a texture number. Level 1 is 32 pixels wide,
    // so its stride is 64; the handle 0 names no level.
    const std::uint32_t level = owner.textures.records[7].levels[1];
    ASSERT_TRUE(store::lock_level(level, result));
    EXPECT_EQ(result.stride, 64u);
    EXPECT_FALSE(store::lock_level(level, result)) << "already locked";
    EXPECT_FALSE(store::lock_level(0, result));
    store::unlock_level(level);
}

TEST_F(TextureStoreTest, ReleasingEveryTextureLogsAndDropsTheirPixels) {
    ASSERT_TRUE(store::lock_texture(owner, 7, 0).ok());
    // The handle is noted while the level is locked, since the lock is where it can be read.
    const std::uint32_t handle = owner.surface.lock.pixels_handle;
    store::unlock_texture(owner, 7, 0);
    (void)new_log_lines();
    // TearDown releases again after this, so a release with no texture left has to work too.
    store::release_all_textures(owner);
    EXPECT_EQ(new_log_lines(), std::vector<std::string>{"SVM: Release all textures"});
    // The registry keeps no strong reference, so an empty answer shows that the store let go of
    // the pixels.
    EXPECT_FALSE(find_locked_pixels(handle));
    EXPECT_EQ(owner.textures.records[7].format, 0u);
}

}  // namespace
}  // namespace zelk::gfx
