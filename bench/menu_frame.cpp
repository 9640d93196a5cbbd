// One menu of 20 items (labels, texts, the lit one blended) drawn onto an 800 x 600 screen, set
// against copying the frame's bytes once: the drawing's `frame_copies` is the ratio of the two.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "frame_copies.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menu_shape.hpp"
#include "menu_state/menu_texts.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "strings/language_owner.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"

namespace zelk::screens {
namespace {

// Draws a fixed menu into a pixel buffer in memory and times it against a plain copy of as many
// bytes. MenuScreen holds all that outlives a drawing, and its draw() builds the short-lived
// contexts anew each time. The constructor must finish the surface, typefaces, lexicon and items
// before the first draw.
constexpr std::uint32_t width = bench::frame_width, height = bench::frame_height;

// Item k and definition k describe the same row, so both vectors must keep the same length and
// order.
struct MenuScreen {
    std::unique_ptr<gfx::GfxOwner> owner = std::make_unique<gfx::GfxOwner>();
    gfx::SharedPixels pixels;
    std::unique_ptr<menu::MenuOwner> menus = menu::build_menu_owner();
    strings::StringsOwner strings;
    std::vector<menu::ItemDef> definitions;
    std::vector<InlineSection<menu::MenuItem>> items = std::vector<InlineSection<menu::MenuItem>>(20);

    MenuScreen() {
        // Four bytes a pixel, with width * 4 as the row's length. The lock's size, depth and pitch
        // below have to describe this same buffer, or drawing would land in the wrong place.
        pixels = std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(width * height * 4, width * 4));
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        gfx::SurfaceLock& lock = owner->surface.lock;
        lock.width = width, lock.height = height, lock.bits = 32, lock.bytes_per_pixel = 4;
        lock.pitch = lock.stride = width * 4;
        lock.pixels_handle = gfx::screen_pixels_handle;
        // Comes after the lock's width and height are set, since the clip is to cover the whole
        // surface.
        gfx::clip_to_whole_surface(owner->surface);
        (void)test::make_sink_typefaces(owner->glyph_store, {42, 45});
        (void)string_table::write_lexicon_room(strings, test::numbered_lexicon(100));
        // Publishing follows the writing of the 100 numbered texts. The items use texts 10 to 29,
        // well inside them.
        string_table::publish_lexicon(strings);
        for (std::uint32_t k = 0; k < 20; ++k) {
            menu::ItemDef def;
            def.value = k + 1;
            def.box_x = 260;
            // Rows stand 27 pixels apart, from 40 for the first to 553 for the last, so all 20
            // start on the 600-line screen.
            def.box_y = 40 + 27 * static_cast<std::int32_t>(k);
            def.text_x = 284;
            def.text_y = def.box_y;
            definitions.push_back(def);
            auto item = items[k].write();
            item->typeface = 42;
            item->lit_typeface = 45;
            item->text = 10 + k;
            item->index = static_cast<std::uint16_t>(k);
        }
        // Values start at 1, so 3 is the item with k = 2, whose box is at y = 94.
        menus->loop_store.write()->current_value = 3;
    }
    // The locals refer to one another and to the members, so they are declared in order of use and
    // live until the drawing returns. Building them is part of the measured cost.
    Status draw() {
        menu::MenuTexts places(*menus);
        const string_table::TextContext texts{strings, &places};
        gfx::GameTextBuffer game_text;
        gfx::OwnerSink sink(*owner);
        DrawContext context{texts, game_text, menus->text_buffers.text, sink, 0};
        MenuDrawing drawing{context, *menus, 500, gfx::PixelLayout{-1, {0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u}}};
        return draw_menu_items(drawing, {items, definitions, 0});
    }
};

// The menu's drawing, and as `frame_copies` what one drawing costs in copies of the frame's bytes.
void BM_MenuOfTwentyItems(benchmark::State& state) {
    MenuScreen screen;
    // One drawing before the clock starts shows whether the menu draws at all, and keeps any
    // first-time work out of the measurement.
    if (!screen.draw()) {
        state.SkipWithError("the menu did not draw");
        return;
    }
    std::size_t drawn = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(screen.draw());
        ++drawn;
    }
    // The max keeps the divisor above zero when the loop did not run. A drawing of 2 ms against a
    // copy of 0.5 ms reports 4.
    const double drawing = bench::seconds_since(start) / static_cast<double>(std::max<std::size_t>(drawn, 1));
    state.counters["frame_copies"] = drawing / bench::frame_copy_seconds();
}
BENCHMARK(BM_MenuOfTwentyItems);

// Both buffers are filled before the loop, so their allocation and first writes are not timed.
void BM_FrameBytesCopied(benchmark::State& state) {
    std::vector<std::uint8_t> from(width * height * 4, 1), to(width * height * 4);
    for (auto _ : state) bench::copy_frame(from, to);
}
BENCHMARK(BM_FrameBytesCopied);

}  // namespace
}  // namespace zelk::screens
