// Frames, presents and pictures of the GL thread on Mesa's OpenGL under Xvfb, carried out on the
// test's thread: the retained background and the canvas rows in the frame target, the half cut,
// the frame fitted into the window beside bars or the wash, a picture shown whole, and the
// frame's buffers handed back, and the scene drawn over the 2D with its depth and textures.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "gl_window.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_frame.hpp"
#include "zelk/platform/render/gl_mirror.hpp"
#include "zelk/platform/render/gl_present.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gl_targets.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/test/panic_text.hpp"

namespace zelk::render::gles {
namespace {

using Bytes = std::array<std::uint8_t, 4>;
constexpr std::uint32_t side = 32;

// A picture of one colour (its bytes as stored, blue first).
std::vector<std::uint8_t> solid(std::uint32_t width, std::uint32_t height, Bytes bgra) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < width * height; ++i) bytes.insert(bytes.end(), bgra.begin(), bgra.end());
    return bytes;
}

command::Frame frame_with_background(Bytes bgra) {
    command::Frame frame;
    frame.frame.width = frame.frame.height = side;
    frame.frame.background.change = 2;
    frame.frame.background.picture = std::make_shared<const std::vector<std::uint8_t>>(solid(side, side, bgra));
    frame.frame.background.bytes = side * side * 4;
    return frame;
}

class GlFrameTest : public test::GlWindowTest<64, 48> {
  protected:
    void TearDown() override {
        gpu_cuts().store(0);
        present_words().window_size.store(-1);
        set_frame_buffers_return(nullptr);
    }
    // The frame target's pixel, red first, counted from the top-left.
    Bytes frame_pixel(std::int32_t x, std::int32_t y) {
        Bytes pixel{};
        state->gl.glBindFramebuffer(gl::FRAMEBUFFER, state->objects.frame_buffers[0]);
        state->gl.glReadPixels(x, static_cast<std::int32_t>(side) - 1 - y, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE,
                               pixel.data());
        return pixel;
    }
    // The window's pixel before the swap, red first, counted from the top-left.
    Bytes window_pixel(std::int32_t x, std::int32_t y) {
        Bytes pixel{};
        state->gl.glBindFramebuffer(gl::FRAMEBUFFER, 0);
        state->gl.glReadPixels(x, window_height - 1 - y, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
    static void expect_near(Bytes got, Bytes want) {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1) << "channel " << i;
    }
};

TEST_F(GlFrameTest, CanvasRowsGoOverTheBackgroundExceptTheUnwrittenMark) {
    command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
    CanvasRun run;
    run.first_row = 4;
    run.last_row = 7;
    run.bytes = solid(side, 4, {0x00, 0x00, 0xFF, 0xFF});
    const std::size_t marked = (std::size_t{1} * side + 3) * 4;  // row 5, x 3
    std::copy_n(Bytes{0xFF, 0x00, 0xFF, 0xA5}.begin(), 4, run.bytes.begin() + static_cast<std::ptrdiff_t>(marked));
    frame.frame.runs.push_back(run);
    draw_frame(*state, frame);

    expect_near(frame_pixel(10, 2), {0x30, 0x20, 0x10, 0xFF});
    expect_near(frame_pixel(10, 5), {0xFF, 0x00, 0x00, 0xFF});
    expect_near(frame_pixel(3, 5), {0x30, 0x20, 0x10, 0xFF});
    expect_near(frame_pixel(10, 8), {0x30, 0x20, 0x10, 0xFF});
}

TEST_F(GlFrameTest, TheHalfCutDrawsIntoTheLowerLeftQuarterAndIsLogged) {
    command::Frame first = frame_with_background({0x00, 0xFF, 0x00, 0xFF});
    draw_frame(*state, first);
    log->clear();
    gpu_cuts().store(1u << static_cast<unsigned>(GpuCut::half));
    command::Frame halved = frame_with_background({0xFF, 0x00, 0x00, 0xFF});
    draw_frame(*state, halved);

    expect_near(frame_pixel(4, 28), {0x00, 0x00, 0xFF, 0xFF});
    expect_near(frame_pixel(28, 4), {0x00, 0xFF, 0x00, 0xFF});
    expect_near(frame_pixel(4, 4), {0x00, 0xFF, 0x00, 0xFF});
    EXPECT_EQ(log->lines(), std::vector<std::string>{"render: GPU cuts now on: half"});
}

TEST_F(GlFrameTest, PresentFitsTheFrameBesideBarsOrTheWash) {
    present_words().window_size.store(window_size_word(window_width, window_height));
    command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
    draw_frame(*state, frame);
    // A 32 x 32 frame in a 64 x 48 window: 48 x 48 from x 8.
    present_onto_window(*state, {false});
    expect_near(window_pixel(4, 24), {0, 0, 0, 0xFF});
    expect_near(window_pixel(32, 24), {0x30, 0x20, 0x10, 0xFF});
    expect_near(window_pixel(60, 24), {0, 0, 0, 0xFF});

    command::SetWash wash{solid(8, 8, {0x00, 0x80, 0x00, 0xFF}), 8, 8};
    set_wash(*state, wash);
    present(*state, {true});
    EXPECT_TRUE(state->keep.depth_clear_due);
    present_onto_window(*state, {true});
    expect_near(window_pixel(4, 24), {0x00, 0x80, 0x00, 0xFF});
    expect_near(window_pixel(32, 24), {0x30, 0x20, 0x10, 0xFF});
    EXPECT_EQ(present_words().menu_larger_percent.load(), 150u);
}

TEST_F(GlFrameTest, APictureIsShownWholeWithoutTheFrame) {
    present_words().window_size.store(window_size_word(window_width, window_height));
    command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
    draw_frame(*state, frame);
    command::ShowPicture picture{solid(16, 16, {0xFF, 0x00, 0x00, 0xFF}), 16, 16, false};
    picture_onto_window(*state, picture);
    expect_near(window_pixel(32, 24), {0x00, 0x00, 0xFF, 0xFF});
    expect_near(window_pixel(2, 24), {0, 0, 0, 0xFF});
    expect_near(frame_pixel(10, 10), {0x30, 0x20, 0x10, 0xFF});  // the frame target untouched
}

TEST_F(GlFrameTest, TheFramesBuffersGoBackAndABackgroundOfAnotherSizeIsRefused) {
    static int given_back = 0;
    given_back = 0;
    set_frame_buffers_return([](draw_calls::NotedDrawing) { ++given_back; });
    command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
    draw_frame(*state, frame);
    EXPECT_EQ(given_back, 1);

    command::Frame larger;
    larger.frame.width = larger.frame.height = side * 2;
    larger.frame.background.change = 1;  // the one shown stays, but it is of the old size
    EXPECT_EQ(test::panic_text([&] { draw_frame(*state, larger); }),
              "the retained background is not of the screen's size");
}

// A triangle over the whole frame in one colour (its diffuse word 0xAARRGGBB), at depth z.
batches::BatchPlan covering_triangle(std::uint32_t diffuse, float z) {
    batches::BatchPlan plan;
    plan.vertices = {{-1, -1, z, 1, diffuse, 0xFF000000u, 0, 0},
                     {200, -1, z, 1, diffuse, 0xFF000000u, 4, 0},
                     {-1, 200, z, 1, diffuse, 0xFF000000u, 0, 4}};
    batches::Batch batch;
    batch.vertex_count = 3;
    batch.second.textured = batches::no_second_pass;
    batch.depth_write = 1;
    batch.depth_compare = 4;  // less or equal
    plan.batches = {batch};
    return plan;
}

TEST_F(GlFrameTest, TheSceneIsDrawnOverThe2DWithItsDepthAndTextures) {
    command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
    frame.plan = covering_triangle(0xFF405060u, 0.5f);
    draw_frame(*state, frame);
    expect_near(frame_pixel(16, 16), {0x40, 0x50, 0x60, 0xFF});

    // Behind what is drawn: hidden; the depth is cleared after a present.
    command::Frame behind;
    behind.frame.width = behind.frame.height = side;
    behind.plan = covering_triangle(0xFF00FF00u, 0.75f);
    draw_frame(*state, behind);
    expect_near(frame_pixel(16, 16), {0x40, 0x50, 0x60, 0xFF});

    // A textured pass (a product with white) shows the 64 x 64 texture uploaded with the frame.
    present(*state, {false});
    command::Frame textured;
    textured.frame.width = textured.frame.height = side;
    GlTextureUpload upload;
    upload.item.texture_id = 5;
    upload.item.generation = 1;
    upload.item.width = upload.item.height = 64;
    upload.rgba = solid(64, 64, {0x20, 0x40, 0x80, 0xFF});
    textured.frame.uploads.push_back(upload);
    textured.plan = covering_triangle(0xFFFFFFFFu, 0.75f);
    textured.plan.textures = {upload.item};
    textured.plan.texture_ids.assign(3, 0xFFFF0000u);
    textured.plan.batches[0].flags = batches::flag_textured;
    textured.plan.batches[0].texture_blend = 4;
    draw_frame(*state, textured);
    expect_near(frame_pixel(16, 16), {0x80, 0x40, 0x20, 0xFF});
}


// A triangle over the frame left of x = edge (its diffuse word 0xAARRGGBB), at depth z.
batches::BatchPlan left_of(float edge, std::uint32_t diffuse, float z) {
    batches::BatchPlan plan = covering_triangle(diffuse, z);
    plan.vertices[0].x = edge;
    plan.vertices[0].y = -100;
    plan.vertices[1].x = edge;
    plan.vertices[1].y = 500;
    plan.vertices[2].x = -300;
    plan.vertices[2].y = 200;
    return plan;
}

TEST_F(GlFrameTest, RenderScale50DrawsTheSceneSmallAndCopiesItBack) {
    command::Frame frame;
    frame.frame.width = 640;
    frame.frame.height = 480;
    frame.frame.render_scale = 50;
    frame.plan = covering_triangle(0xFF405060u, 0.5f);
    for (draw_calls::ScreenVertex& vertex : frame.plan.vertices) {
        vertex.x *= 10;
        vertex.y *= 10;
    }
    draw_frame(*state, frame);
    EXPECT_EQ(state->small.width, 640u);
    EXPECT_EQ(state->small.height, 480u);
    EXPECT_EQ(state->small.drawn_width, 320u);
    EXPECT_EQ(state->small.drawn_height, 240u);
    // The small target holds the 3D in its lower-left 320 x 240 only.
    Bytes inside{}, outside{};
    state->gl.glBindFramebuffer(gl::FRAMEBUFFER, state->small.frame_buffer);
    state->gl.glReadPixels(300, 200, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, inside.data());
    state->gl.glReadPixels(400, 300, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, outside.data());
    expect_near(inside, {0x40, 0x50, 0x60, 0xFF});
    EXPECT_NE(outside[0], 0x40);
    // Copied back over the whole frame.
    Bytes corner{};
    state->gl.glBindFramebuffer(gl::FRAMEBUFFER, state->objects.frame_buffers[0]);
    state->gl.glReadPixels(630, 470, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, corner.data());
    expect_near(corner, {0x40, 0x50, 0x60, 0xFF});
    EXPECT_EQ(state->later.sharp.program, 0u);
}

TEST_F(GlFrameTest, SharpScalingBlendsOnlyAcrossASmallTexelsEdge) {
    // The frame's red at x (row 10) for a 64 x 48 frame at render scale 75 with a red 3D left of
    // the small target's column 25 over a blue background.
    auto red_at_scale_75 = [&](std::int32_t x, bool sharp) {
        command::Frame frame;
        frame.frame.width = 64;
        frame.frame.height = 48;
        frame.frame.background.change = 2;
        frame.frame.background.picture =
            std::make_shared<const std::vector<std::uint8_t>>(solid(64, 48, {0xFF, 0, 0, 0xFF}));
        frame.frame.background.bytes = 64 * 48 * 4;
        frame.frame.render_scale = 75;
        frame.frame.sharp_scaling = sharp;
        frame.plan = left_of(25.0f / 0.75f, 0xFFFF0000u, 0.5f);
        draw_frame(*state, frame);
        Bytes pixel{};
        state->gl.glBindFramebuffer(gl::FRAMEBUFFER, state->objects.frame_buffers[0]);
        state->gl.glReadPixels(x, 48 - 1 - 10, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, pixel.data());
        return pixel[0];
    };
    // Column 33 of the frame straddles the small target's columns 24 and 25.
    EXPECT_EQ(red_at_scale_75(33, false), 0);
    const std::uint8_t blended = red_at_scale_75(33, true);
    EXPECT_GT(blended, 40);
    EXPECT_LT(blended, 215);
    EXPECT_NE(state->later.sharp.program, 0u);
    EXPECT_EQ(red_at_scale_75(20, true), 0xFF);
    EXPECT_EQ(red_at_scale_75(40, true), 0);
}

TEST_F(GlFrameTest, APresentAfterAKeepStepShowsTheLarger3DWhereTheFrameEqualsTheKeptCopy) {
    present_words().window_size.store(window_size_word(window_width, window_height));
    // The scene's edge at x 15.9 (16.4 with the half pixel the scene adds): the frame's column 16
    // stays background, the larger one's (48 wide) column 24 is covered.
    command::Frame frame = frame_with_background({0xFF, 0x00, 0x00, 0xFF});
    frame.frame.present_scale = 150;
    frame.frame.enlarged_2d = true;
    frame.plan = left_of(15.9f, 0xFFFF0000u, 0.5f);
    draw_frame(*state, frame);
    EXPECT_EQ(state->larger.width, 48u);
    ASSERT_TRUE(state->pending_composite.has_value());
    expect_near(frame_pixel(16, 16), {0x00, 0x00, 0xFF, 0xFF});

    // 48 x 48 from x 8 in the window: window column 32 is the larger column 24.
    present_onto_window(*state, {false});
    EXPECT_FALSE(state->pending_composite.has_value());
    EXPECT_GT(window_pixel(32, 24)[0], 0xF0);
    EXPECT_LT(window_pixel(32, 24)[2], 0x10);
    // Without the composite the same column shows the frame's own.
    present_onto_window(*state, {false});
    EXPECT_LT(window_pixel(32, 24)[0], 0x80);
}

TEST_F(GlFrameTest, TheMirrorIsCapturedFlippedAndAttachedToAKeysLayer) {
    // Top half one colour, bottom half another (blue first, as stored).
    command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
    auto picture = solid(side, side, {0x10, 0x20, 0x30, 0xFF});
    std::fill(picture.begin() + side * side * 2, picture.end(), 0x80);
    frame.frame.background.picture = std::make_shared<const std::vector<std::uint8_t>>(picture);
    draw_frame(*state, frame);

    const TextureKeyPair key{9, 1};
    const request::Attach attach{key, 16, 16};
    capture_mirror(*state, {16, 16});
    attach_mirror(*state, attach);
    EXPECT_FALSE(state->key_places.contains(key));  // no Flip yet
    flip_mirror(*state);
    attach_mirror(*state, attach);
    ASSERT_TRUE(state->key_places.contains(key));
    EXPECT_FALSE(state->mirror.captured);
    attach_mirror(*state, {{10, 1}, 8, 8});  // another size: nothing
    EXPECT_FALSE(state->key_places.contains(TextureKeyPair{10, 1}));

    // The key's layer holds the frame's top at its first row, blue first again.
    const gl::KeyPlace place = state->key_places.at(key);
    auto& gl = state->gl;
    gl.glBindFramebuffer(gl::READ_FRAMEBUFFER, state->objects.frame_buffers[1]);
    gl.glFramebufferTextureLayer(gl::READ_FRAMEBUFFER, gl::COLOR_ATTACHMENT0,
                                 state->texture_groups.at({16, 16}).texture, 0, static_cast<gl::GLint>(place.layer));
    Bytes first{}, last{};
    gl.glReadPixels(4, 0, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, first.data());
    gl.glReadPixels(4, 15, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, last.data());
    expect_near(first, {0x10, 0x20, 0x30, 0xFF});
    expect_near(last, {0x80, 0x80, 0x80, 0xFF});
}


TEST_F(GlFrameTest, EveryNthPresentIsMeasuredFromItsFramesArrival) {
    GlStats& stats = gl_stats();
    state->present_timing = 2;
    const std::uint64_t measured = stats.measured_presents.load(), frames = stats.frames.load();
    for (int i = 0; i < 4; ++i) {
        command::Frame frame = frame_with_background({0x10, 0x20, 0x30, 0xFF});
        draw_frame(*state, frame);
        EXPECT_TRUE(state->frame_opened.has_value());
        present(*state, {false});
        EXPECT_FALSE(state->frame_opened.has_value());
    }
    EXPECT_EQ(stats.frames.load() - frames, 4u);
    EXPECT_EQ(stats.measured_presents.load() - measured, 2u);
    // A present with no frame since the last is counted but has no frame time to measure.
    present(*state, {false});
    present(*state, {false});
    EXPECT_EQ(stats.measured_presents.load() - measured, 2u);
}


TEST_F(GlFrameTest, MultisamplingDrawsTheSceneOverWhatTheTargetHoldsAndSmoothsItsEdge) {
    command::Frame frame = frame_with_background({0xFF, 0x00, 0x00, 0xFF});
    frame.frame.multisampling = 4;
    frame.plan = left_of(15.9f, 0xFFFF0000u, 0.5f);  // the edge at 16.4 in the frame
    draw_frame(*state, frame);
    ASSERT_GE(render::renderer_limits().samples.load(), 4u) << "llvmpipe offers multisampling";
    EXPECT_EQ(state->multisample_sets[0].samples, 4u);
    expect_near(frame_pixel(4, 10), {0xFF, 0x00, 0x00, 0xFF});
    expect_near(frame_pixel(28, 10), {0x00, 0x00, 0xFF, 0xFF});
    const Bytes edge = frame_pixel(16, 10);
    EXPECT_GT(edge[0], 40);
    EXPECT_LT(edge[0], 215);
    // A present marks the set's depth to be cleared at its next use.
    present(*state, {false});
    EXPECT_EQ(state->multisample_sets[0].state, gl::TargetState::clear_due);
}


TEST_F(GlFrameTest, TheMenuCompositeOfATargetNeverMadeOrPastAAndBIsFatal) {
    EXPECT_EQ(test::panic_text([&] { bind_menu_composite(*state, 0); }), "made before");
    command::Frame frame = frame_with_background({0xFF, 0x00, 0x00, 0xFF});
    frame.frame.present_scale = 200;
    frame.frame.enlarged_2d = true;
    frame.plan = covering_triangle(0xFF405060u, 0.5f);
    draw_frame(*state, frame);
    EXPECT_EQ(state->larger.width, 64u);
    EXPECT_EQ(test::panic_text([&] { bind_menu_composite(*state, 2); }), "a menu composite past A and B");
    // The next frame starts from the kept copy: its steps compose the kept picture first.
    EXPECT_EQ(state->larger.kept, std::optional<std::uint32_t>(0));
    command::Frame next = frame_with_background({0xFF, 0x00, 0x00, 0xFF});
    next.frame.present_scale = 200;
    next.frame.enlarged_2d = true;
    next.plan = covering_triangle(0xFF405060u, 0.5f);
    draw_frame(*state, next);
    EXPECT_EQ(state->pending_composite, std::optional<std::uint32_t>(1));
}

}  // namespace
}  // namespace zelk::render::gles
