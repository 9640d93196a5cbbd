// The on-screen keyboard's canvas over a real locked screen: its lines in the screen's pixel
// form, and the button row's pictures and labels placed by the labels' typeface and the real
// button pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "font_fixture.hpp"
#include "gfx/buttons/button_pictures.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"
#include "surface_fixture.hpp"

namespace zelk::shell {
namespace {

using gfx::test_support::LockedScreen;

TEST(KeyboardCanvas, LinesTakeTheScreensPixelForm) {
    struct Case {
        std::uint32_t bits;
        std::uint32_t rgb, pixel;
    };
    const Case cases[] = {
        {16, panel_colour, 0x0887},
        {16, field_colour, 0x0044},
        {16, selected_colour, 0xC905},
        {32, panel_colour, 0x0C1238},
        {32, selected_colour, 0xC8202A},
    };
    for (const Case& c : cases) {
        LockedScreen screen(16, 4, c.bits, 0);
        ScreenCanvas canvas(*screen.owner);
        canvas.hline(2, 1, 5, c.rgb);
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 16; ++x) {
                const bool on = y == 1 && x >= 2 && x <= 6;
                ASSERT_EQ(screen.at(x, y), on ? c.pixel : 0u) << c.bits << " bits at " << x << "," << y;
            }
        }
    }
}

// The row's centre line runs through the middle of the labels' capital H (two rows down, four
// high, in the tiny font); each picture's ink is centred on it.
TEST(KeyboardCanvas, TheButtonRowDrawsPicturesAndLabelsOnTheScreen) {
    constexpr std::uint32_t ink = 0x00123456;
    LockedScreen screen(200, 80, 32, 0);
    gfx::GfxOwner& owner = *screen.owner;
    const auto font = gfx::test_support::add_tiny_font(owner, ink);
    gfx::typeface_slot(owner.glyph_store.typefaces, keyboard_label_slot) = font.face;
    ScreenCanvas canvas(owner);
    const std::vector<ButtonHint> hints = {{"AB", 0}, {"C", 3}};
    const std::int32_t y = 20, centre = 2 + (y + 4) + 4 / 2;
    draw_button_row(owner, 0, hints, 10, y);

    std::int32_t x = 10;
    for (const ButtonHint& hint : hints) {
        const auto metrics = gfx::button_pictures::picture_start(0, hint.control);
        ASSERT_TRUE(metrics);
        const auto half = static_cast<std::int32_t>(std::lround((metrics->top + metrics->bottom) * 16.0));
        const gfx::ScaledButtonPicture picture = gfx::scale_button_pictures(0, hint.control, 32);
        ASSERT_TRUE(picture);
        for (std::int32_t row = 0; row < 32; ++row) {
            for (std::int32_t column = 0; column < 32; ++column) {
                const std::uint8_t n = (*picture)[static_cast<std::size_t>(row * 32 + column)];
                ASSERT_EQ(screen.at(static_cast<std::uint32_t>(x + column),
                                    static_cast<std::uint32_t>(centre - half + row)),
                          gfx::button_pictures::blend_white_32(0, n))
                    << hint.label << " at " << column << "," << row;
            }
        }
        // The label's first glyph is one pixel of ink at its place, 34 right of the picture.
        EXPECT_EQ(screen.at(static_cast<std::uint32_t>(x + 34), static_cast<std::uint32_t>(y + 4)), ink)
            << hint.label;
        x += canvas.text_width(hint.label) + 54;
    }
}

TEST(KeyboardCanvas, LabelsDrawWithAnyAlignment) {
    // Labels come as plain texts without their end byte: every alignment draws them whole.
    constexpr std::uint32_t ink = 0x00123456;
    for (const std::uint8_t alignment : {gfx::align_left, gfx::align_right, gfx::align_centre}) {
        LockedScreen screen(64, 16, 32, 0);
        gfx::GfxOwner& owner = *screen.owner;
        auto font = gfx::test_support::add_tiny_font(owner, ink);
        font.face.alignment = alignment;
        gfx::typeface_slot(owner.glyph_store.typefaces, keyboard_label_slot) = font.face;
        ScreenCanvas canvas(owner);
        const Status drawn = canvas.draw_text(keyboard_label_slot, 30, 4, "AB");
        ASSERT_TRUE(drawn.ok()) << int{alignment} << ": " << drawn.error().text;
        std::uint32_t inked = 0;
        for (std::uint32_t y = 0; y < 16; ++y) {
            for (std::uint32_t x = 0; x < 64; ++x) inked += screen.at(x, y) == ink ? 1 : 0;
        }
        EXPECT_GT(inked, 0u) << int{alignment};
    }
}

}  // namespace
}  // namespace zelk::shell
