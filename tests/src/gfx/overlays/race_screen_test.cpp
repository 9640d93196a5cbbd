// The race frame's 2D on a real locked screen: a notice scaled into its box at its design row in
// the race's typeface, and the quit question's plate canvas (its line step and the stretch of a
// region in place).
#include <gtest/gtest.h>

#include "drive/screen_hooks.hpp"
#include "font_fixture.hpp"
#include "surface_fixture.hpp"

namespace zelk::drive {
namespace {

using gfx::test_support::LockedScreen;

constexpr std::uint32_t notice_ink = 0x00FFFFFF;

// The pixels of the notice ink in [x0, x1) x [y0, y1).
std::uint32_t inked_count(const LockedScreen& screen, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                          std::uint32_t y1) {
    std::uint32_t inked = 0;
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) inked += screen.at(x, y) == notice_ink ? 1 : 0;
    return inked;
}

TEST(RaceScreen, ANoticeLiesCentredInItsBoxAtItsRowInTheRaceTypeface) {
    struct Case {
        std::array<std::int32_t, 4> box;  // x, y, width, height
        std::int32_t row;
        // Where the H's 3 x 4 ink lands: the stamp is 11 x 14 with the ink at (4..6, 6..9).
        std::uint32_t left, top, scale;
    };
    const Case cases[] = {
        // Scale min(30 / 11, 1200 / 600) = 2: 22 wide at 2 + (30 - 22) / 2 = 6, top 1 + (5 - 4) x 2.
        {{2, 1, 30, 1200}, 5, 6 + 8, 3 + 12, 2},
        // A box of the lower half: scale 1, 11 wide at 20 + (40 - 11) / 2 = 34, top 30 + 8 - 4.
        {{20, 30, 40, 600}, 8, 34 + 4, 34 + 6, 1},
    };
    for (const Case& c : cases) {
        LockedScreen screen(80, 80, 32, 0);
        gfx::GfxOwner& owner = *screen.owner;
        owner.surface.locked = 1;
        auto font = gfx::test_support::add_tiny_font(owner, notice_ink);
        font.face.line_step = 6;
        gfx::typeface_slot(owner.glyph_store.typefaces, race_text_slot) = font.face;
        draw_race_notice(owner, "H", c.box, c.row);
        const std::uint32_t w = 3 * c.scale, h = 4 * c.scale;
        // The ink's middle is wholly inked, and nothing is inked outside the ink's box.
        EXPECT_EQ(inked_count(screen, c.left + 1, c.top + 1, c.left + w - 1, c.top + h - 1), (w - 2) * (h - 2))
            << c.box[0] << "," << c.box[1];
        EXPECT_EQ(inked_count(screen, 0, 0, 80, 80), inked_count(screen, c.left - 1, c.top - 1, c.left + w + 1, c.top + h + 1))
            << c.box[0] << "," << c.box[1];
    }
}

TEST(RaceScreen, NoNoticeWithoutItsTypefaceOrOnAScreenNotLocked) {
    for (const bool in_slot : {false, true}) {
        LockedScreen screen(40, 40, 32, 0);
        gfx::GfxOwner& owner = *screen.owner;
        auto font = gfx::test_support::add_tiny_font(owner, notice_ink);
        font.face.line_step = 6;
        // In the race's slot the screen is left unlocked; else the font is in no slot it reads.
        if (in_slot) gfx::typeface_slot(owner.glyph_store.typefaces, race_text_slot) = font.face;
        else owner.surface.locked = 1;
        draw_race_notice(owner, "H", {0, 0, 40, 600}, 10);
        EXPECT_EQ(inked_count(screen, 0, 0, 40, 40), 0u) << in_slot;
    }
}

TEST(RaceScreen, ThePlateCanvasReadsTheRaceTypefaceAndStretchesInPlace) {
    LockedScreen screen(32, 16, 32, 0);
    gfx::GfxOwner& owner = *screen.owner;
    gfx::typeface_slot(owner.glyph_store.typefaces, race_text_slot).line_step = 13;
    ScreenPlateCanvas canvas(owner);
    EXPECT_EQ(canvas.line_height(), 13);
    // A 4 x 2 block at (2, 3), stretched to 8 x 4 with its corner kept.
    for (std::uint32_t y = 3; y < 5; ++y)
        for (std::uint32_t x = 2; x < 6; ++x) screen.set(x, y, notice_ink);
    canvas.scaled_region(2, 3, 4, 2, 8, 4);
    EXPECT_EQ(inked_count(screen, 3, 4, 9, 6), 12u);
    EXPECT_EQ(screen.at(1, 4), 0u);
    EXPECT_EQ(screen.at(11, 4), 0u);
    EXPECT_EQ(screen.at(4, 8), 0u);
}

}  // namespace
}  // namespace zelk::drive
