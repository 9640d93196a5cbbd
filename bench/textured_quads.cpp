// Full-screen textured quads drawn by the software rasteriser at 800 x 600, four over each other
// (bilinear, blended, with depth), against a memcpy of the same pixel bytes: the ratio is the
// rasteriser's cost a pixel written. The same noted frame drawn by the OpenGL backend (batched,
// uploaded and drawn into its frame target on Mesa under Xvfb, waited for) against the
// software rasteriser's time for it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/states/states.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gl_side.hpp"
#include "gfx/owner.hpp"

#include <chrono>

namespace zelk::draw_calls {
namespace {

constexpr std::uint32_t width = 800, height = 600, overdraw = 4;

// Sets up the target, one texture and the drawing states once, so that an iteration only notes and
// draws quads. It works through the handles and the thread recorder set here, which is why
// draw_noted_frame needs no arguments.
struct Scene {
    std::unique_ptr<gfx::GfxOwner> frame = std::make_unique<gfx::GfxOwner>();
    std::unique_ptr<DrawRecorders> recorders = std::make_unique<DrawRecorders>();
    gfx::SharedPixels pixels;
    std::int32_t texture = 0;

    Scene() {
        frame->surface.texture_layouts[3] = {{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 1, 4, 6};
        handles::set_platform_handles(*frame, *recorders);
        fans::set_thread_recorder(&recorders->slots[0]);
        // One 32-bit word per pixel: 800 * 600 * 4 = 1,920,000 bytes in rows of 3,200. The screen
        // handle and stride set below have to describe this same buffer.
        pixels = std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(width * height * 4, width * 4, false));
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        frame->surface.screen_handle = gfx::screen_pixels_handle;
        frame->surface.screen_stride = width * 4;
        handles::set_target_size(width, height, 32);
        const auto n = texture_store::allocate_texture(*frame, gfx::TexturePoolId::Card, 0xCC000003, 256, 256, 1);
        texture = static_cast<std::int32_t>(*n);
        // The pixels of a level are looked up by the value stored in the texture's level entry
        // plus one.
        gfx::SharedPixels level = gfx::find_locked_pixels(frame->textures.card.textures[*n].levels[0] + 1);
        // The forced top bit keeps the byte under the 0xFF000000 mask at 0x80 or more, while the
        // multiplication scatters the rest. Texel 0 is 0x80000000 and texel 1 is 0x809E3779.
        for (std::size_t i = 0; i < 256 * 256; ++i) level->words[i] = 0x80000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        DrawRecorder& r = recorders->slots[0];
        states::DisplayStates display;
        states::set_3d_states(r, false, display);
        // These two follow set_3d_states so that the values given here are the last ones written
        // for fog and cull.
        states::set_state(r, 0, state::fog);
        states::set_state(r, 1, state::cull);
    }

    void frame_of_quads() {
        note_quads();
        fans::draw_noted_frame();
    }
    // Noting is separate from drawing so that the OpenGL comparison can copy the noted frame
    // before the software rasteriser draws it.
    void note_quads() {
        DrawRecorder& r = recorders->slots[0];
        states::set_texture(r, texture);
        for (std::uint32_t k = 0; k < overdraw; ++k) {
            // Depth falls from 0.9 through 0.8 and 0.7 to 0.6, so each quad has a smaller depth
            // than the ones noted before it.
            const float z = 0.9f - 0.1f * static_cast<float>(k);
            const auto v = [&](float x, float y, float u, float t) {
                return ScreenVertex{x, y, z, 1.0f, 0xFFFFFFFF, 0xFF000000, u, t};
            };
            // The corners run round the screen's edge in fan order. Texture coordinates reach 3
            // across and 2 down, so the 256-texel side spans 768 texels over 800 pixels and 512
            // over 600.
            const std::array<ScreenVertex, 4> quad{v(0, 0, 0, 0), v(width, 0, 3, 0), v(width, height, 3, 2), v(0, height, 0, 2)};
            states::note_fan(r, quad);
        }
    }
};

void TexturedQuads(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.frame_of_quads();
    // Counts 7,680,000 bytes an iteration, the same as MemcpyOfTheSameBytes, so the two
    // throughputs compare directly. The cast comes first so that the whole product is computed in
    // 64 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4 * overdraw);
}
BENCHMARK(TexturedQuads)->Unit(benchmark::kMillisecond);

void TexturedQuadsGlOverSoftware(benchmark::State& state) {
    Scene scene;
    test::GlSide gl_side(width, height);
    // Without a usable GL side the benchmark reports the reason and returns before its loop.
    if (!gl_side.state) {
        state.SkipWithError(gl_side.why.c_str());
        return;
    }
    double software = 0, on_gl = 0;
    bool first = true;
    for (auto _ : state) {
        scene.note_quads();
        // A copy taken before draw_noted_frame runs, so the GL side gets the same frame whatever
        // that call does to the recorder. Noting and copying both stay outside the two timed
        // spans.
        const NotedDrawing drawing = scene.recorders->slots[0].drawing;
        auto start = std::chrono::steady_clock::now();
        fans::draw_noted_frame();
        software += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        gl_side.draw(drawing, first);
        on_gl += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        first = false;
    }
    // The sums cover every iteration, including the first GL draw. 2 ms on GL against 8 ms in
    // software gives 0.25, so a value below 1 means GL was faster.
    state.counters["gl_over_software"] = on_gl / software;
}
BENCHMARK(TexturedQuadsGlOverSoftware)->Unit(benchmark::kMillisecond);

void MemcpyOfTheSameBytes(benchmark::State& state) {
    // Both vectors are filled on construction, so their memory has already been written once
    // before the timed copies.
    std::vector<std::uint32_t> from(width * height, 1), to(width * height);
    for (auto _ : state) {
        // One full-screen copy for each of the four quads, matching the pixels that the overdraw
        // covers.
        for (std::uint32_t k = 0; k < overdraw; ++k) std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4 * overdraw);
}
BENCHMARK(MemcpyOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelk::draw_calls
