// The reduced frame of the software path: its size, the draws moved into it, the three ways back
// onto the target (nearest, sharp, area) and a scene frame drawn at half scale through render::draw.
#include <gtest/gtest.h>

#include "render/draw.hpp"
#include "render/frame_flags.hpp"
#include "render/reduced_frame.hpp"
#include "render/sharp_scaling.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::render {
namespace {

// A part of a pixel counts as a whole one: 3 at 50 % is 1.5 and gives 2, and 1 at 75 % stays 1, so
// a frame with pixels never shrinks to nothing in these cases. Scales above 100 enlarge: 640 at
// 125 % is 800.
TEST(ReducedFrame, SizesRoundUp) {
    struct Case {
        std::uint64_t w, h;
        std::uint32_t s;
        std::array<std::uint64_t, 2> size;
    };
    for (const Case& c : {Case{640, 480, 50, {320, 240}}, Case{1, 1, 75, {1, 1}}, Case{640, 480, 125, {800, 600}},
                          Case{3, 3, 50, {2, 2}}, Case{1920, 1080, 75, {1440, 810}}})
        EXPECT_EQ(reduced_size(c.w, c.h, c.s), c.size) << c.w << "x" << c.h << " at " << c.s;
}

// Positions, clear rectangles and the fans' bounds all have to move together, here by a half on
// both axes.
TEST(ReducedFrame, DrawsMoveIntoTheReducedFrame) {
    draw_calls::NotedDrawing drawing;
    drawing.vertices = {{100, 60, 0.5f, 2}, {639, 479, 0.25f, 1}};
    draw_calls::DrawRecord clear;
    clear.kind = draw_calls::DrawKind::Clear;
    // The halved rectangle runs from 0.5 to 1.5. Left and top round down to 0, right and bottom up
    // to 2, so the clear still reaches every reduced pixel it touches.
    clear.left = clear.top = 1;
    clear.right = clear.bottom = 3;
    draw_calls::DrawRecord fan;
    fan.min_x = 10, fan.max_x = 20, fan.min_y = 30, fan.max_y = 40;
    drawing.draws = {clear, fan};
    scale_drawing(drawing, 640, 480, 320, 240);
    EXPECT_EQ(drawing.vertices[0].x, 50.0f);
    EXPECT_EQ(drawing.vertices[0].y, 30.0f);
    EXPECT_EQ(drawing.vertices[0].z, 0.5f) << "depth and the rest unchanged";
    EXPECT_EQ(drawing.vertices[0].rhw, 2.0f);
    const auto& c = drawing.draws[0];
    EXPECT_EQ((std::array<std::uint64_t, 4>{c.left, c.top, c.right, c.bottom}), (std::array<std::uint64_t, 4>{0, 0, 2, 2}));
    EXPECT_EQ(drawing.draws[1].min_x, 5.0f);
    EXPECT_EQ(drawing.draws[1].max_y, 20.0f);
}

// The pixel count decides, not the shape: 320 x 240 and 240 x 320 are both 76800 pixels, so the
// marks at index 5 outlive the change of width.
TEST(ReducedFrame, BuffersAreKeptWhileThePixelCountStays) {
    ReducedFrame frame;
    fit_reduced_frame(frame, 320, 240);
    frame.colour[5] = 7;
    frame.depth[5] = 0.25f;
    fit_reduced_frame(frame, 240, 320);
    EXPECT_EQ(frame.width, 240u);
    EXPECT_EQ(frame.colour[5], 7u);
    EXPECT_EQ(frame.depth[5], 0.25f);
    // 100 pixels is another count, so the buffers are made anew and the 0.25 mark gives way to the
    // far depth.
    fit_reduced_frame(frame, 10, 10);
    EXPECT_EQ(frame.colour.size(), 100u);
    EXPECT_EQ(frame.depth[5], 1.0f) << "new buffers: colour 0, depth 1.0";
}

TEST(ReducedFrame, FillTakesTheTargetPixelNearestEachCentre) {
    std::vector<std::uint32_t> target(8 * 4);
    // Each pixel holds its own index, so an expected value tells its place: 9 is row 1, column 1
    // (1 x 8 + 1), and 25 is row 3, column 1.
    for (std::uint32_t i = 0; i < target.size(); ++i) target[i] = i;
    ReducedFrame frame;
    fit_reduced_frame(frame, 4, 2);
    fill_reduced_frame(frame, 2, target.data(), 8, 8, 4);
    // Columns (8 (2i + 1)) / 8 = 1, 3, 5, 7; rows (4 (2j + 1)) / 4 = 1, 3.
    EXPECT_EQ(frame.colour, (std::vector<std::uint32_t>{9, 11, 13, 15, 25, 27, 29, 31}));
}

TEST(ReducedFrame, ScalingBackByAreaAveragesNeighbours) {
    // 200 %: a 4 x 2 frame onto 2 x 1; each target byte is (a + b + 1) / 2 per pass.
    ReducedFrame frame;
    fit_reduced_frame(frame, 4, 2);
    // The first four values are the upper row, the last four the lower one. Each target pixel
    // takes a block of two by two.
    frame.colour = {0x00000000, 0x01010101, 0x10203040, 0x10203041, 0x00000002, 0x01010101, 0x10203040, 0x10203041};
    std::vector<std::uint32_t> target(2, 0xDEADBEEF);
    // With the last argument false, a frame larger than the target is averaged; a smaller one is
    // taken by nearest pixel, as a later test shows.
    scale_back(frame, 2, target.data(), 2, 2, 1, false);
    // Column pass: (0 + 1 + 1) / 2 = 1 (and (2 + 1 + 1) / 2 = 2 below); row pass: (1 + 2 + 1) / 2 = 2.
    EXPECT_EQ(target[0] & 0xFF, 2u);
    EXPECT_EQ((target[0] >> 8) & 0xFF, 1u);
    // The low byte rounds up, (0x40 + 0x41 + 1) / 2 = 0x41, and equal bytes stay as they are:
    // (0x30 + 0x30 + 1) / 2 = 0x30.
    EXPECT_EQ(target[1], 0x10203041u);
}

// Five target pixels over two source pixels give each source pixel 2.5 of them, so the boundary
// falls inside target pixel 2 and the others lie wholly in one source pixel.
TEST(SharpScaling, OnlyTheBoundaryPixelBlends) {
    std::array<std::uint64_t, 5> first{};
    std::array<float, 5> blend{};
    for (std::uint64_t x = 0; x < 5; ++x) {
        const auto taps = gfx::sharp_scaling::sharp_position(x, 5, 2);
        first[x] = taps.first;
        blend[x] = taps.blend;
        // The second tap stays on the last source pixel even where the first is already there, so
        // it never reads past the row.
        EXPECT_EQ(taps.second, 1u);
    }
    EXPECT_EQ(first, (std::array<std::uint64_t, 5>{0, 0, 0, 1, 1}));
    EXPECT_EQ(blend[0], 0.0f);
    EXPECT_EQ(blend[1], 0.0f);
    EXPECT_GT(blend[2], 0.0f);
    EXPECT_LT(blend[2], 1.0f);
    EXPECT_EQ(blend[3], 0.0f);
    EXPECT_EQ(blend[4], 0.0f);
    for (std::uint64_t x = 0; x < 7; ++x) {
        const auto same = gfx::sharp_scaling::sharp_position(x, 7, 7);
        EXPECT_EQ(same.first, x) << "scale 1 maps every pixel to itself";
        EXPECT_EQ(same.blend, 0.0f);
    }
}

TEST(ReducedFrame, ScalingBackSharpAndNearest) {
    ReducedFrame frame;
    fit_reduced_frame(frame, 2, 1);
    frame.colour = {0x00000000, 0x000000FF};
    std::vector<std::uint32_t> target(5);
    // The same 2 onto 5 as in the sharp position test: pixel 2 mixes 0 and 0xFF and must lie
    // strictly between them.
    scale_back(frame, 1, target.data(), 5, 5, 1, true);
    EXPECT_EQ(target[0], 0u);
    EXPECT_EQ(target[1], 0u);
    EXPECT_GT(target[2], 0u);
    EXPECT_LT(target[2], 0xFFu);
    EXPECT_EQ(target[3], 0xFFu);
    // Nearest has no mixed pixel: x = 2 gives 2 x 2 / 5 = 0 and x = 3 gives 3 x 2 / 5 = 1.
    scale_back(frame, 1, target.data(), 5, 5, 1, false);
    EXPECT_EQ(target, (std::vector<std::uint32_t>{0, 0, 0, 0xFF, 0xFF})) << "nearest: x rw / w";
}

TEST(ReducedFrame, ASceneFrameAtHalfScaleThroughTheDraw) {
    test::DrawScene scene{8, 8};
    draw_calls::DrawRecorder& r = scene.recorder();
    test::plain_states(r);
    r.scene_frame = 1;
    // The render scale outlives the test, so the destructor puts it back to 100 however the test
    // is left; otherwise later tests would draw at half scale.
    struct HalfScale {
        HalfScale() { render_scale_setting().store(50); }
        ~HalfScale() { render_scale_setting().store(100); }
    } half;
    scene.fan({{0, 0}, {4, 0}, {4, 8}, {0, 8}}, 0xFFFFFFFF);
    scene.draw();
    for (std::uint32_t y = 0; y < 8; ++y)
        for (std::uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(scene.pixel(x, y), x < 4 ? 0xFFFFFFu : test::untouched_pixel) << x << ", " << y;
    // The fan's edge at 4 falls on a whole reduced pixel, so the pixels would be the same at full
    // scale. The width of 4 is what shows that the reduced frame was used.
    EXPECT_EQ(reduced_frame().width, 4u);
}

TEST(ReducedFrame, OnlyTheSceneFrameIsDrawnAtTheRenderScaleAndTheHudAfterItStaysSharp) {
    test::DrawScene scene{8, 8};
    draw_calls::DrawRecorder& r = scene.recorder();
    test::plain_states(r);
    struct HalfScale {
        HalfScale() { render_scale_setting().store(50); }
        ~HalfScale() { render_scale_setting().store(100); }
    } half;
    // The 3D: a fan over columns 0 to 2 (1.5 reduced pixels), drawn as a scene frame.
    draw_calls::fans::mark_scene_frame(r);
    // The right edge lands at 1.5 reduced pixels, past the centre of reduced column 1, so that
    // column is filled and comes back as target columns 2 and 3.
    scene.fan({{0, 0}, {3, 0}, {3, 8}, {0, 8}}, 0xFFFFFFFF);
    // Has to come before the HUD is noted: it draws what is noted so far at the reduced scale and
    // ends the scene frame.
    draw_calls::fans::draw_scene_frame(r);
    EXPECT_EQ(r.scene_frame, 0) << "what is noted after the scene is no scene frame";
    EXPECT_EQ(frame_flags().frame_scene_flag.load(), 1);
    EXPECT_EQ(frame_flags().frame_render_scale.load(), 50u);
    // The HUD: one pixel wide, at column 5.
    scene.fan({{5, 0}, {6, 0}, {6, 8}, {5, 8}}, 0xFF0000FF);
    scene.draw();
    // The flags tell of the last drawing, not of the setting, which is still 50 here.
    EXPECT_EQ(frame_flags().frame_scene_flag.load(), 0);
    EXPECT_EQ(frame_flags().frame_render_scale.load(), 100u);
    for (std::uint32_t y = 0; y < 8; ++y) {
        // The 3D in blocks of two: column 3 joins column 2's block.
        EXPECT_EQ(scene.pixel(2, y), scene.pixel(3, y)) << y;
        EXPECT_EQ(scene.pixel(0, y), 0xFFFFFFu) << y;
        EXPECT_EQ(scene.pixel(4, y), test::untouched_pixel) << y;
        // At half scale this fan would span 2.5 to 3, which covers no pixel centre, and it would
        // vanish.
        EXPECT_EQ(scene.pixel(5, y), 0x0000FFu) << "the HUD's own pixel " << y;
        EXPECT_EQ(scene.pixel(6, y), test::untouched_pixel) << y;
    }
}

// Both the mark and the fan go to recorder 1. Its drawing must not reach the target, yet its scene
// flag must still end at 0.
TEST(ReducedFrame, ASceneFrameOfAnotherThreadsRecorderIsNotDrawn) {
    test::DrawScene scene{8, 8};
    draw_calls::fans::mark_scene_frame(scene.recorder(1));
    scene.fan({{0, 0}, {8, 0}, {8, 8}, {0, 8}}, 0xFFFFFFFF, 1);
    draw_calls::fans::draw_scene_frame(scene.recorder(1));
    EXPECT_EQ(scene.pixel(0, 0), test::untouched_pixel);
    EXPECT_EQ(scene.recorder(1).scene_frame, 0);
}

}  // namespace
}  // namespace zelk::render
