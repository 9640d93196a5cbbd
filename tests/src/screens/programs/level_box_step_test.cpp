// The arcade level choice's step over the owners (opcode 66): the box over a locked level on an
// 800 x 600 screen of the graphics owner, none over an open one or under the all-levels cheat.
#include <gtest/gtest.h>

#include <memory>

#include "game_data/cheats_store.hpp"
#include "gfx/draw2d/switches.hpp"
#include "gfx/screen/screen.hpp"
#include "owners/access.hpp"
#include "screens/players/message_box.hpp"
#include "screens/steps/level_box_step.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/menu_screen.hpp"

namespace zelk::screens {
namespace level_box_step_test {

constexpr std::uint32_t width = 800, height = 600;

// The harness's screen as a zeroed 32-bit picture of its own, put back when the test ends.
struct LevelBoxScreen {
    explicit LevelBoxScreen(Owners& owners) : gfx(owners.picture->gfx), kept_lock(gfx.surface.lock), kept_clip(gfx.surface.clip) {
        gfx::draw2d::set_switches({false, false, false});
        EXPECT_TRUE(test::make_sink_typefaces(gfx.glyph_store, {box_measure_typeface, box_text_typeface}));
        gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
        gfx::SurfaceLock& lock = gfx.surface.lock;
        lock.width = width, lock.height = height, lock.bits = 32, lock.bytes_per_pixel = 4;
        lock.pitch = lock.stride = width * 4;
        lock.pixels_handle = gfx::screen_pixels_handle;
        gfx::clip_to_whole_surface(gfx.surface);
        gfx.surface.locked = 1;
    }
    ~LevelBoxScreen() {
        gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
        gfx.surface.locked = 0;
        gfx.surface.lock = kept_lock;
        gfx.surface.clip = kept_clip;
    }
    // Whether any pixel of the screen is lit, then the screen cleared.
    bool drawn_and_cleared() {
        std::vector<std::uint8_t> bytes = *pool::read_lent_bytes(*pixels, 0, width * height * 4, "the screen");
        bool lit = false;
        for (const std::uint8_t b : bytes) lit = lit || b != 0;
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        EXPECT_TRUE(pool::write_lent_bytes(*pixels, 0, bytes, "the screen"));
        return lit;
    }

    gfx::GfxOwner& gfx;
    gfx::SurfaceLock kept_lock;
    gfx::ClipRect kept_clip;
    std::shared_ptr<gfx::LockedPixels> pixels =
        std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(width * height * 4, width * 4));
};

void set_cheats(Owners& owners, std::uint32_t bits) {
    system::owner::write(owners.players->cheats, [&](CheatWords& words) { words.bits = bits; });
}

TEST(LockedLevelBoxStep, TheBoxShowsOverALockedLevelOnly) {
    test::MenuScreenHarness h;
    Owners& owners = h.owners;
    LevelBoxScreen screen(owners);
    set_cheats(owners, 0);
    // Levels 1..7 won, the eighth not: highlighted 9 stands for the eighth lock byte.
    owners.screens->arcade_store.write()->levels_won = {1, 1, 1, 1, 1, 1, 1, 0};
    struct Case {
        std::uint32_t highlighted;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{7, false}, Case{8, false}, Case{9, true}}) {
        SCOPED_TRACE(c.highlighted);
        owners.screens->loop_store.write()->current_value = c.highlighted;
        const Status drawn = draw_locked_level_box(owners);
        ASSERT_TRUE(drawn) << drawn.error().text;
        EXPECT_EQ(screen.drawn_and_cleared(), c.shown);
    }
    // Highlighted 7 never shows it, whatever its lock byte.
    owners.screens->arcade_store.write()->levels_won = {};
    owners.screens->loop_store.write()->current_value = 7;
    ASSERT_TRUE(draw_locked_level_box(owners));
    EXPECT_FALSE(screen.drawn_and_cleared());
    owners.screens->loop_store.write()->current_value = 10;
    const Status past = draw_locked_level_box(owners);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, lock_past_table);
    EXPECT_FALSE(screen.drawn_and_cleared());
    // The all-levels cheat shows none, not even past the locks.
    set_cheats(owners, 1);
    for (const std::uint32_t highlighted : {0u, 3u, 9u, 10u}) {
        SCOPED_TRACE(highlighted);
        owners.screens->loop_store.write()->current_value = highlighted;
        ASSERT_TRUE(draw_locked_level_box(owners));
        EXPECT_FALSE(screen.drawn_and_cleared());
    }
}

}  // namespace level_box_step_test
}  // namespace zelk::screens
