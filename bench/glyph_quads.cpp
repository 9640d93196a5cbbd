// Glyphs drawn onto a 640 x 480 screen by the blitter and as quads gathered into the pixels, and
// the screen's write hook with no quad pending (one atomic read).
#include <benchmark/benchmark.h>

#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/owner.hpp"
#include "render/quads/quads.hpp"
#include "render/quads/switches.hpp"

namespace zelk::gfx {
namespace {

struct Screen {
    std::unique_ptr<GfxOwner> owner = std::make_unique<GfxOwner>();
    SharedPixels pixels;
    std::uint32_t table = 0, palette = 0;
    ListFields list{0, 1 << 20, 0, 1 << 20};

    Screen() {
        pixels = std::make_shared<LockedPixels>(pool::zero_pool_bytes(640 * 480 * 4, 640 * 4));
        pixels->write_hook = draw2d::gather_before_write;
        register_locked_pixels(screen_pixels_handle, pixels);
        SurfaceLock& lock = owner->surface.lock;
        lock.width = 640, lock.height = 480, lock.bits = 32, lock.bytes_per_pixel = 4;
        lock.pitch = lock.stride = 640 * 4;
        lock.pixels_handle = screen_pixels_handle;
        clip_to_whole_surface(owner->surface);
        // An 8 x 12 glyph: every row one run of 6 cells after a gap of 1.
        std::vector<std::uint8_t> record{0, 0, 8, 12};
        for (int r = 0; r < 12; ++r) {
            record.insert(record.end(), {6, 1, 1, 2, 3, 1, 2, 3, 0});
        }
        std::vector<std::uint8_t> bytes(4 + record.size());
        bytes[0] = 4;  // the index: one glyph, its record right after
        std::copy(record.begin(), record.end(), bytes.begin() + 4);
        table = hold_glyph_table(owner->glyph_store, list).value();
        (void)write_glyph_source(owner->glyph_store, table, 0, bytes);
        palette = hold_palette(owner->glyph_store, list).value();
        (void)write_glyph_source(owner->glyph_store, palette, 0, std::vector<std::uint8_t>(16, 0x40));
    }
    void line() {
        for (std::int32_t x = 0; x < 640; x += 8)
            (void)draw2d::draw_glyph(0, table, x, 100, 1, palette, *owner);
    }
};

void BM_LineBlitted(benchmark::State& state) {
    draw2d::set_switches({false, false, false});
    Screen screen;
    for (auto _ : state) screen.line();
}
BENCHMARK(BM_LineBlitted);

void BM_LineAsQuadsGathered(benchmark::State& state) {
    draw2d::set_switches({false, true, false});
    draw2d::prepare_quads(true);
    Screen screen;
    for (auto _ : state) {
        screen.line();
        draw2d::gather_quad_pixels();
    }
    draw2d::prepare_quads(false);
}
BENCHMARK(BM_LineAsQuadsGathered);

void BM_IdleWriteHook(benchmark::State& state) {
    for (auto _ : state) draw2d::gather_before_write(0, {}, "bench");
}
BENCHMARK(BM_IdleWriteHook);

}  // namespace
}  // namespace zelk::gfx
