#include "zelk/platform/render/frame_view.hpp"

#include <gtest/gtest.h>

#include "panic_text.hpp"
#include "zelk/platform/ffi/sdl_renderer_end.hpp"
#include "zelk/test/fresh_program.hpp"

namespace zelk::platform {
namespace {

class FrameView : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sdl::init_video());
        window_ = sdl::create_window("frame view", 64, 48, false);
        ASSERT_NE(window_, nullptr);
        drop_frame_view();
    }
    void TearDown() override {
        drop_frame_view();
        sdl::close_window(window_, nullptr, 0);
    }
    sdl::RendererHandle renderer() {
        auto made = sdl::create_renderer(window_);
        EXPECT_TRUE(made);
        return made.value_or(sdl::RendererHandle{});
    }
    static FrameViewCounts since(const FrameViewCounts& before) {
        const FrameViewCounts now = frame_view_counts();
        return {now.made - before.made, now.destroyed - before.destroyed};
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(FrameView, OneTextureAPictureAndANewOneForANewPicture) {
    const sdl::RendererHandle first = renderer();
    const FrameViewCounts before = frame_view_counts();
    view_of(first, {nullptr, 7, 64, 32});
    const auto made = frame_view_texture();
    ASSERT_TRUE(made);
    view_of(first, {nullptr, 7, 64, 32});
    EXPECT_EQ(frame_view_texture()->texture, made->texture);
    EXPECT_EQ(since(before).made, 1u);

    view_of(first, {nullptr, 8, 40, 30});
    ASSERT_TRUE(frame_view_texture());
    EXPECT_EQ(frame_view_texture()->width, 40u);
    EXPECT_EQ(frame_view_texture()->height, 30u);
    EXPECT_EQ(frame_view_texture()->token, first.token);
    EXPECT_EQ(since(before).made, 2u);
    EXPECT_EQ(since(before).destroyed, 1u);

    // The renderer goes: the same picture on the next renderer gets a texture of its own, and the
    // old one is forgotten, not destroyed again.
    sdl::destroy_renderer(first);
    const sdl::RendererHandle second = renderer();
    view_of(second, {nullptr, 8, 40, 30});
    EXPECT_EQ(frame_view_texture()->token, second.token);
    EXPECT_EQ(since(before).made, 3u);
    EXPECT_EQ(since(before).destroyed, 1u);

    drop_frame_view();
    EXPECT_FALSE(frame_view_texture());
    EXPECT_EQ(since(before).destroyed, 2u);
    sdl::destroy_renderer(second);
}

// A fault inside the record's lock poisons it, and a poisoned record stops every later use: the
// program is ending. The record stays poisoned for the process: the others' record stays sound.
TEST(FrameViewFault, ADestroyedRendererStopsTheProgram) {
    zelk::test::in_fresh_program([] {
        ASSERT_TRUE(sdl::init_video());
        SDL_Window* window = sdl::create_window("frame view", 64, 48, false);
        ASSERT_NE(window, nullptr);
        auto gone = sdl::create_renderer(window);
        ASSERT_TRUE(gone);
        sdl::destroy_renderer(*gone);
        EXPECT_EQ(test::panic_text([&] { view_of(*gone, {nullptr, 1, 16, 16}); }), sdl::dead_renderer);
        EXPECT_EQ(test::panic_text([] { (void)frame_view_texture(); }), "the frame view record is poisoned");
        sdl::close_window(window, nullptr, 0);
    });
}

}  // namespace
}  // namespace zelk::platform
