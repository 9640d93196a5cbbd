/*
 * Checks the GPU page's text and rate helpers by themselves, then the whole page drawn and clicked
 * in a PageFrame window. The cuts are bits of one shared word, render::gpu_cuts(), which the page
 * shows and its items change, so the fixture zeroes it around each test. The flush rate comes from
 * the reading that the frame before left in GpuPageState, which makes the order of frames matter.
 */
#include "dev_window/gpu_page.hpp"

#include <gtest/gtest.h>

#include "page_frame.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::dev_window {
namespace {

using render::RendererKind;

// Names are joined from the lowest bit up: bits 0 and 11 give "fog,2d". A bit without a name, such
// as 20, adds nothing, so alone it reads "none" like zero.
TEST(GpuPage, CutsTextNamesTheCutsInBitOrder) {
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {0, "none"}, {0b101, "fog,tex"}, {1u << 14, "solid"}, {(1u << 11) | 1u, "fog,2d"}, {1u << 20, "none"}};
    for (const auto& [cuts, text] : cases) EXPECT_EQ(cuts_text(cuts), text) << cuts;
}

TEST(GpuPage, TheBackendLine) {
    EXPECT_EQ(backend_text(RendererKind::Software, 0), "software rasteriser (--renderer or ZELK_RENDERER)");
    EXPECT_EQ(backend_text(RendererKind::Gpu, 0), "SDL GPU wanted, nothing drawn by it yet");
    EXPECT_EQ(backend_text(RendererKind::Gpu, 1), "SDL GPU");
}

// Each call compares its count and time (seconds, then nanoseconds) with those of the call before.
// A call that gives no rate still leaves its reading for the next.
TEST(GpuPage, TheFlushRateNeedsTheClockToMove) {
    GpuPageState state;
    EXPECT_FALSE(flush_rate(state, 10, 5, 0));      // the first frame
    EXPECT_FALSE(flush_rate(state, 20, 5, 0));      // the clock did not move
    EXPECT_FALSE(flush_rate(state, 30, 4, 0));      // it went back
    // Measured from 30 flushes at 4 s: 30 more in half a second make 60 a second. The reading at 5
    // s was replaced although that call gave nothing.
    const auto rate = flush_rate(state, 60, 4, 500'000'000);
    ASSERT_TRUE(rate);
    EXPECT_DOUBLE_EQ(*rate, 60.0);
    // The clock moves on half a second but the count falls from 60 to 10: the rate is zero, not
    // negative or wrapped.
    const auto back = flush_rate(state, 10, 5, 0);  // the count went back
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(*back, 0.0);
}

class GpuPageFrames : public ::testing::Test {
  protected:
    // A failed ASSERT here makes GoogleTest skip the test's body, so nothing is drawn without a
    // context.
    void SetUp() override { ASSERT_TRUE(page.made()); render::gpu_cuts().store(0); }
    void TearDown() override { render::gpu_cuts().store(0); }
    void draw() { draw_gpu_page(state, inputs); }

    PageFrame page;
    GpuPageState state;
    GpuPageInputs inputs{RendererKind::Gpu, 30.0f, 0, 1, 0};
};

TEST_F(GpuPageFrames, NoneClearsEveryCutInTheSameFrame) {
    render::gpu_cuts().store(0b101);
    std::string text = page.frame([&] { draw(); });
    EXPECT_NE(text.find("Backend: SDL GPU wanted, nothing drawn by it yet"), std::string::npos) << text;
    // The line break right after 30.0 shows that no flush rate follows yet: the first frame has no
    // earlier reading.
    EXPECT_NE(text.find("Frame rate (the game's, over 16 frames): 30.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("On: fog,tex"), std::string::npos) << text;
    EXPECT_NE(text.find("[x] fog"), std::string::npos) << text;
    EXPECT_NE(text.find("[ ] alpha"), std::string::npos) << text;
    EXPECT_NE(text.find("[x] tex"), std::string::npos) << text;
    EXPECT_NE(text.find("the fog mix skipped"), std::string::npos) << text;

    // The "none" button: the first item under the backend, frame rate and note lines.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line = ImGui::GetTextLineHeight() + style.ItemSpacing.y;
    // Eight pixels into the button and half its height down, below three lines of text.
    const ImVec2 button(page.start().x + 8, page.start().y + 3 * line + ImGui::GetFrameHeight() / 2);
    // A second later, thirty hand-overs on.
    inputs.flushes = 30;
    inputs.seconds = 2;
    const std::string moved = page.frame([&] { draw(); });
    EXPECT_NE(moved.find("Backend: SDL GPU\n"), std::string::npos) << moved;
    EXPECT_NE(moved.find("over 16 frames): 30.0, GPU flushes: 30.0 a second"), std::string::npos) << moved;
    // The click draws four frames with the clock still at 2 s, so the last has no rate to show.
    const std::string after = page.click(button, [&] { draw(); });
    EXPECT_EQ(render::gpu_cuts().load(), 0u);
    EXPECT_NE(after.find("On: none"), std::string::npos) << after;
    EXPECT_NE(after.find("[ ] fog"), std::string::npos) << after;
    EXPECT_NE(after.find("[ ] tex"), std::string::npos) << after;
    // The clock stood still since: no rate.
    EXPECT_EQ(after.find("GPU flushes"), std::string::npos) << after;
}

TEST_F(GpuPageFrames, TickingABoxStoresItsBit) {
    // A frame must run first: it makes the context current for GetStyle and sets page.start().
    page.frame([&] { draw(); });
    const ImGuiStyle& style = ImGui::GetStyle();
    const float line = ImGui::GetTextLineHeight() + style.ItemSpacing.y;
    // The third box (tex): under the three lines, the button's row and the separator.
    const float boxes = page.start().y + 3 * line + ImGui::GetFrameHeight() + style.ItemSpacing.y +
                        style.ItemSpacing.y + 1;
    // Two rows of boxes below the first, at half a box's height; the third box is bit 2, so the
    // word becomes 4.
    const ImVec2 tex(page.start().x + 6, boxes + 2 * (ImGui::GetFrameHeight() + style.ItemSpacing.y) +
                                             ImGui::GetFrameHeight() / 2);
    const std::string text = page.click(tex, [&] { draw(); });
    EXPECT_EQ(render::gpu_cuts().load(), 1u << 2) << text;
    EXPECT_NE(text.find("On: tex"), std::string::npos) << text;
}

}  // namespace
}  // namespace zelk::dev_window
