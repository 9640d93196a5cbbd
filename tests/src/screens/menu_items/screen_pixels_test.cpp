// A synthetic menu drawn onto a screen's pixels through the graphics owner, and the screenshot
// key writing those pixels to the next screenshot file.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/screen/screen.hpp"
#include "gfx/screenshots/write_screen_pcx.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu/screen/item_navigation.hpp"
#include "menu_drawing_rig.hpp"
#include "owners/owners.hpp"
#include "render/quads/switches.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::screens {
namespace {

// The x of every lit pixel of row y (RGB rows of a width-wide screen).
std::vector<std::int32_t> lit_in_row(const std::vector<std::uint8_t>& rgb, std::uint32_t width, std::uint32_t y) {
    // A pixel counts as lit when one of its three colour bytes is not 0, so the background must be
    // pure black. A row without lit pixels gives an empty list. The index is widened to `size_t`
    // before the multiplication.
    std::vector<std::int32_t> xs;
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::size_t at = (std::size_t{y} * width + x) * 3;
        if (rgb[at] != 0 || rgb[at + 1] != 0 || rgb[at + 2] != 0) xs.push_back(static_cast<std::int32_t>(x));
    }
    return xs;
}

TEST(MenuOnScreen, TheItemsPixelsAndTheScreenshotOfThem) {
    constexpr std::uint32_t width = 64, height = 32;
    test::MenuScreenHarness h;
    gfx::GfxOwner& gfx = h.owners.picture->gfx;
    shell::WindowRecord& window = h.owners.system->window_record;
    // The lock, the clip and the screen description are overwritten below. These copies go back at
    // the end, so the owners hold afterwards what they held before.
    const gfx::SurfaceLock kept_lock = gfx.surface.lock;
    const auto kept_clip = gfx.surface.clip;
    const shell::ScreenDescription kept_screen = window.screen;
    gfx::draw2d::set_switches({false, false, false});
    ASSERT_TRUE(test::make_sink_typefaces(gfx.glyph_store, {16, 42}));
    // 64 * 32 pixels of 4 bytes make 8192 bytes, 256 to a row. They start as zeros, which is the
    // black that `lit_in_row` relies on.
    auto pixels = std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(width * height * 4, width * 4));
    gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
    gfx::SurfaceLock& lock = gfx.surface.lock;
    lock.width = width, lock.height = height, lock.bits = 32, lock.bytes_per_pixel = 4;
    lock.pitch = lock.stride = width * 4;
    lock.pixels_handle = gfx::screen_pixels_handle;
    // Comes after the width and height are set, because the clip is to cover the whole of the
    // surface they describe.
    gfx::clip_to_whole_surface(gfx.surface);
    gfx.surface.locked = 1;
    window.screen.width = width;
    window.screen.height = height;
    window.screen.layout_key = 0xE0000000;
    window.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};

    test::MenuDrawingRig rig;
    rig.add_item(0, 0, 0, 5, 10, 1);
    gfx::OwnerSink sink(gfx);
    DrawContext context{rig.texts, *rig.game_text, rig.menus->text_buffers.text, sink, 0};
    MenuDrawing drawing{context, *rig.menus, 0, rig.drawing.screen};
    rig.menus->loop_store.write()->current_value = 0;
    ASSERT_TRUE(draw_menu_items(drawing, rig.shape()));

    gfx.surface.lock.pixel_handle = gfx::screen_layout_handle;
    const Result<std::vector<std::uint8_t>> rows = gfx::screen_rgb_rows(gfx, window);
    ASSERT_TRUE(rows) << rows.error().text;
    std::optional<std::uint32_t> text_row;
    // Stops at the first row with a lit pixel, so the test pins down the text's x but not the
    // exact row the glyphs fall on. If nothing was drawn, `text_row` stays empty and the next line
    // ends the test.
    for (std::uint32_t y = 0; y < height && !text_row; ++y)
        if (!lit_in_row(*rows, width, y).empty()) text_row = y;
    ASSERT_TRUE(text_row);
    // "T1": two one-pixel glyphs a pixel apart from the item's text x, in typeface 42's colour.
    EXPECT_EQ(lit_in_row(*rows, width, *text_row), (std::vector<std::int32_t>{5, 7}));
    // Three bytes make a pixel, so this index is the first colour byte of pixel 5 in the text's
    // row.
    EXPECT_EQ((*rows)[(std::size_t{*text_row} * width + 5) * 3], 43);

    // The screenshot key with a screen open writes the next file, the screen left locked.
    test::TempDir dir;
    const std::filesystem::path kept_path = std::filesystem::current_path();
    // The screenshot goes to a path relative to the current folder. The move into the temporary
    // folder keeps it out of the real one and makes 001 the first free number.
    std::filesystem::current_path(dir.path());
    const std::uint8_t kept_state = shell::screen_slot().record.state;
    shell::screen_slot().record.state = 0;
    const Status shot = menu::menu_screenshot(h.owners);
    shell::screen_slot().record.state = kept_state;
    // Asked before the folder is changed back, since the path is relative. The results are checked
    // only once the folder and the slot's state are restored.
    const bool written = std::filesystem::exists("savedata/snapshot/001.png");
    std::filesystem::current_path(kept_path);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(written);
    EXPECT_EQ(gfx.surface.locked, 1);

    // Takes this test's pixels out from under the handle, so that a later lookup does not find
    // them.
    gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
    gfx.surface.locked = 0;
    gfx.surface.lock = kept_lock;
    gfx.surface.clip = kept_clip;
    window.screen = kept_screen;
}

}  // namespace
}  // namespace zelk::screens
