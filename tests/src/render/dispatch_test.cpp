// Frame dispatch: unset targets, the pool of buffer sets, the depth buffer kept between frames
// and cleared as a scene frame starts,
// the skipped-frame line, and the mip levels made once per texture and generation.
#include <gtest/gtest.h>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "render/draw.hpp"
#include "render/quads/quads.hpp"
#include "render/textures/mip_cache.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render {
namespace {

namespace st = draw_calls::states;
namespace sn = draw_calls::state;
using test::DrawScene;

class DispatchTest : public ::testing::Test {
  protected:
    DrawScene scene{8, 8};
    draw_calls::DrawRecorder& r = scene.recorder();
    void SetUp() override { test::plain_states(r); }
};

TEST_F(DispatchTest, AnUnsetTargetGivesTheDrawingBackUndrawn) {
    scene.fan({{0, 0}, {8, 0}, {8, 8}});
    r.target.set = 0;
    const std::uint64_t frames = render_stats().flushes.load();
    scene.draw();
    EXPECT_TRUE(r.drawing.draws.empty());
    EXPECT_EQ(scene.pixel(7, 1), test::untouched_pixel);
    EXPECT_EQ(render_stats().flushes.load(), frames);
}

// A drawing tells the 2D layer whether the running backend draws quads: the layer set up for a
// hardware renderer makes no more quads once the software rasteriser draws the frames.
TEST_F(DispatchTest, TheSoftwareRasteriserTurnsTheQuadsOffWhenItDraws) {
    gfx::draw2d::prepare_quads(true);
    ASSERT_TRUE(gfx::draw2d::quads_in_use());
    scene.fan({{0, 0}, {8, 0}, {8, 8}});
    scene.draw();
    EXPECT_FALSE(gfx::draw2d::quads_in_use());
    gfx::draw2d::prepare_quads(false);
}

TEST_F(DispatchTest, ThePoolKeepsAtMostEightBufferSets) {
    std::vector<draw_calls::NotedDrawing> sets(10);
    for (auto& set : sets) set.draws.reserve(4);
    for (auto& set : sets) give_back_frame_buffers(std::move(set));
    EXPECT_EQ(pooled_frame_buffers(), pooled_buffer_sets);
    draw_calls::NotedDrawing empty;
    give_back_frame_buffers(std::move(empty));  // no capacity: not kept
    const draw_calls::NotedDrawing taken = take_frame_buffers({});
    EXPECT_GE(taken.draws.capacity(), 4u);
    EXPECT_EQ(pooled_frame_buffers(), pooled_buffer_sets - 1);
}

TEST_F(DispatchTest, DepthIsKeptBetweenFramesAndMadeAnewOnASizeChange) {
    st::set_state(r, 1, sn::depth_write);
    scene.fan({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    scene.draw();
    EXPECT_EQ(depth_buffer_copy().values[9], 0.5f);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    scene.draw();
    EXPECT_EQ(depth_buffer_copy().values[9], 0.5f) << "a frame of the same size keeps the depth";
    draw_calls::fans::note_clear(r, 0, 0, 2, 2);
    scene.draw();
    EXPECT_EQ(depth_buffer_copy().values[9], 1.0f) << "a clear resets its rectangle";
    EXPECT_EQ(depth_buffer_copy().values[10], 0.5f);
    scene.screen(4, 4);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});  // writes the depth of pixel 0 only
    scene.draw();
    std::vector<float> want(16, 1.0f);
    want[0] = 0.5f;
    const DepthBufferView depth = depth_buffer_copy();
    EXPECT_EQ(depth.width, 4u);
    EXPECT_EQ(depth.values, want);
}

// A scene frame starts from the far depth, whatever the frame before it (or a race before it)
// left: its first drawing clears the depth, its later drawings (a flush among the views) keep it.
TEST_F(DispatchTest, ASceneFrameStartsFromTheFarDepthAndKeepsItsOwn) {
    st::set_state(r, 1, sn::depth_write);
    scene.fan({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
    scene.draw();
    ASSERT_EQ(depth_buffer_copy().values[9], 0.5f);
    draw_calls::fans::mark_scene_frame(r);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});  // writes the depth of pixel 0 only
    scene.draw();
    std::vector<float> want(64, 1.0f);
    want[0] = 0.5f;
    EXPECT_EQ(depth_buffer_copy().values, want) << "the scene frame's first drawing";
    scene.fan({{6, 6}, {8, 6}, {8, 8}, {6, 8}});  // pixels 54, 55, 62 and 63
    scene.draw();
    for (const std::size_t k : {54u, 55u, 62u, 63u}) want[k] = 0.5f;
    EXPECT_EQ(depth_buffer_copy().values, want) << "a later drawing of the same frame";
    r.scene_frame = 0;
}

// A scene frame's clear reaches each band of rows only when a draw does: a band drawn on later
// in the frame still tests against the far depth, and one no draw reached reads as the far depth.
TEST_F(DispatchTest, BandsTheClearedFrameReachesLateStartFromTheFarDepth) {
    scene.screen(8, 40);  // bands of rows 0-15, 16-31 and 32-39
    st::set_state(r, 1, sn::depth_write);
    scene.fan({{0, 0}, {8, 0}, {8, 40}, {0, 40}});
    scene.draw();
    draw_calls::fans::mark_scene_frame(r);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});  // pixel 0 of the first band only
    scene.draw();
    st::set_state(r, 1, sn::depth_test);
    st::set_state(r, 2, sn::depth_compare);  // nearer than the stored depth
    scene.fan({{0, 32}, {8, 32}, {8, 40}, {0, 40}}, 0xFF00FF00);  // the last band, at depth 0.5
    scene.draw();
    EXPECT_EQ(scene.pixel(3, 35), 0x00FF00u) << "the last band tested against the far depth";
    std::vector<float> want(8 * 40, 1.0f);
    want[0] = 0.5f;
    for (std::size_t k = 32 * 8; k < want.size(); ++k) want[k] = 0.5f;
    EXPECT_EQ(depth_buffer_copy().values, want) << "the middle band, never reached, reads as the far depth";
    r.scene_frame = 0;
}

TEST_F(DispatchTest, AFrameOfAnotherSizeIsSkippedWithOneLinePerNewSizes) {
    test::ProgramLog log;
    const auto skipped_frame = [&](std::uint32_t screen_width) {
        draw_calls::handles::set_target_size(screen_width, 8, 32);
        scene.fan({{0, 0}, {8, 0}, {8, 8}});
        r.target.width = 8;  // the target as noted, against the screen's new size
        draw_calls::handles::set_target_size(screen_width, 8, 32);
        scene.draw();
    };
    skipped_frame(6);
    skipped_frame(6);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"render: frame skipped: the target is 8 x 8 but the screen 6 x 8"});
    EXPECT_EQ(scene.pixel(7, 1), test::untouched_pixel);
    draw_calls::handles::set_target_size(8, 8, 32);
    scene.fan({{0, 0}, {8, 0}, {8, 8}});
    scene.draw();
    skipped_frame(6);
    EXPECT_EQ(log.lines().size(), 1u) << "a matching frame between keeps the memory";
    skipped_frame(5);
    EXPECT_EQ(log.last(), "render: frame skipped: the target is 8 x 8 but the screen 5 x 8");
}

TEST_F(DispatchTest, MipLevelsAreMadeOncePerTextureAndGeneration) {
    {
        // The cache is the process's: the lists an earlier test left would be dropped in the
        // middle of this one's count.
        textures::MipCache& cache = textures::mip_cache();
        std::lock_guard guard(cache.lock);
        cache.map.clear();
    }
    const std::uint32_t n = scene.texture(1024, 1, std::vector<std::uint32_t>(1024, 0xFF808080));
    st::set_state(r, 2, sn::mag_filter);
    st::set_state(r, 6, sn::min_filter);
    st::set_texture(r, static_cast<std::int32_t>(n));
    const auto textured_frame = [&] {
        // u runs over the whole texture across one pixel row: a stretch far past one level.
        std::array<draw_calls::ScreenVertex, 3> vs{DrawScene::vertex(0, 0, 0xFFFFFFFF, 0, 0),
                                                  DrawScene::vertex(8, 0, 0xFFFFFFFF, 1, 0),
                                                  DrawScene::vertex(0, 8, 0xFFFFFFFF, 0, 0)};
        st::note_fan(r, vs);
        scene.draw();
    };
    const std::size_t before = cached_mip_lists();
    textured_frame();
    textured_frame();
    EXPECT_EQ(cached_mip_lists(), before + 1);
    const std::uint32_t slot = scene.frame->textures.card.textures[n].levels[0] - 1;
    const std::uint32_t generation = draw_calls::texture_store::slot_entry(slot)->generation;
    {
        textures::MipCache& cache = textures::mip_cache();
        std::lock_guard guard(cache.lock);
        EXPECT_EQ(cache.map.at({slot, generation})->size(), textures::kept_levels) << "10 levels, 8 kept";
    }
    EXPECT_EQ(scene.pixel(1, 1), 0x808080u);
    // The texture goes: its list is dropped by the next frame that needs levels.
    draw_calls::texture_store::release_all_textures(*scene.frame);
    const std::uint32_t again = scene.texture(1024, 1, std::vector<std::uint32_t>(1024, 0xFF808080));
    st::set_texture(r, static_cast<std::int32_t>(again));
    textured_frame();
    EXPECT_EQ(cached_mip_lists(), before + 1);
}

}  // namespace
}  // namespace zelk::render
