// The first symbol of a code on the screen: which part list is shown first for the screen's
// room, and the symbol drawn whole with its quiet zone on 8-, 16- and 32-bit pictures or not at
// all.
#include "save_code/qr_draw.hpp"

#include <gtest/gtest.h>

#include "page_fixture.hpp"
#include "save_code/code_qr.hpp"
#include "zelk/core/saves/code/parts.hpp"

namespace zelk::save_code {
namespace {

namespace code = saves::code;

std::string code_like_text(std::size_t length) {
    std::string text = "ZELK:";
    for (std::size_t k = 0; text.size() < length; ++k) text.push_back("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[(k * 11) % 36]);
    return text;
}

TEST(CodeQrLayout, TheNormalListIsShownWhileItsSymbolGetsThreePixelsAModule) {
    // 1,819 letters: one normal symbol of at most 117 modules, or small parts.
    const std::string code = code_like_text(1'819);
    const std::vector<std::string> normal = code::split_code_parts(code, false).value();
    const std::vector<std::string> small = code::split_code_parts(code, true).value();
    ASSERT_EQ(normal.size(), 1u);
    ASSERT_GT(small.size(), 1u);
    struct Case {
        std::int32_t width, height;
        bool touch;
        bool small_shown;
    };
    for (const Case& c : {Case{800, 600, false, false}, Case{640, 480, false, true}, Case{1280, 720, true, false},
                          Case{297, 2000, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const SaveCodeQr qr = lay_out_code_qr(code, normal, small, c.width, c.height, c.touch, true);
        EXPECT_EQ(qr.small_parts, c.small_shown);
        EXPECT_EQ(qr.shown_parts, c.small_shown ? small : normal);
        EXPECT_EQ(qr.other_parts, c.small_shown ? normal : small);
        ASSERT_TRUE(qr.has_symbol);
        EXPECT_EQ(qr.symbol, code::encode_qr_symbol(qr.shown_parts.front()));
        EXPECT_EQ(qr.symbol_width, qr.symbol.width);
        EXPECT_LE(qr.symbol_width, c.small_shown ? 61u : 117u);
        EXPECT_EQ(qr.code_text, code);
        EXPECT_TRUE(qr.camera_present);
        EXPECT_EQ(qr.selected_button, 4u);
    }
}

TEST(CodeQrLayout, TwoPixelsAModuleChooseTheSmallListAndThreeTheNormal) {
    const std::string code = code_like_text(30);  // a 21- or 25-module symbol
    const std::vector<std::string> normal{code}, small{"ZELP:SMALL"};
    const std::size_t side = code::encode_qr_symbol(code)->width + 8;
    // The room is the height less 184 while the width leaves more.
    const auto height_for = [](std::size_t room) { return static_cast<std::int32_t>(room + 184); };
    EXPECT_TRUE(lay_out_code_qr(code, normal, small, 2000, height_for(3 * side - 1), false, false).small_parts);
    EXPECT_FALSE(lay_out_code_qr(code, normal, small, 2000, height_for(3 * side), false, false).small_parts);
    // No small list: the normal one all the same.
    EXPECT_FALSE(lay_out_code_qr(code, normal, {}, 2000, height_for(side), false, false).small_parts);
    const SaveCodeQr none = lay_out_code_qr(code, {}, {}, 800, 600, false, false);
    EXPECT_FALSE(none.has_symbol);
    EXPECT_TRUE(none.shown_parts.empty());
}

class QrDraw : public PageScreen {};

TEST_F(QrDraw, LightAndDarkPixelsByDepthWithFourQuietModules) {
    const code::QrSymbol symbol = code::encode_qr_symbol("ZELK:AB:").value();
    const std::uint32_t scale = 2, size = (static_cast<std::uint32_t>(symbol.width) + 8) * scale;
    struct Case {
        std::uint32_t bits, light;
    };
    for (const Case& c : {Case{8, 0xFF}, Case{16, 0xFFFF}, Case{32, 0x00FFFFFF}}) {
        SCOPED_TRACE(c.bits);
        screen(80, 90, c.bits, 0x5A5A5A5A);
        const std::uint32_t fill = 0x5A5A5A5A & (c.bits == 32 ? 0xFFFFFFFF : (1u << c.bits) - 1);
        draw_qr_symbol(*owner, symbol, scale, 6, 3, 80, 90);
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const bool inside = x >= 6 && x < 6 + size && y >= 3 && y < 3 + size;
                if (!inside) {
                    ASSERT_EQ(pixel(x, y), fill) << x << ", " << y;
                    continue;
                }
                const std::uint32_t mx = (x - 6) / scale, my = (y - 3) / scale;
                const bool quiet = mx < 4 || my < 4 || mx >= symbol.width + 4 || my >= symbol.width + 4;
                const bool dark = !quiet && symbol.modules[(my - 4) * symbol.width + (mx - 4)] != 0;
                ASSERT_EQ(pixel(x, y), dark ? 0u : c.light) << x << ", " << y;
            }
        }
    }
}

TEST_F(QrDraw, ASymbolPastAnEdgeIsNotDrawnAtAll) {
    const code::QrSymbol symbol = code::encode_qr_symbol("ZELK:AB:").value();
    const std::int32_t size = static_cast<std::int32_t>(symbol.width) + 8;
    screen(60, 60);
    const std::vector<std::uint8_t> before = screen_bytes();
    struct Case {
        std::int32_t x, y;
    };
    for (const Case& c : {Case{60 - size + 1, 0}, Case{0, 60 - size + 1}, Case{-1, 0}, Case{0, -1}}) {
        draw_qr_symbol(*owner, symbol, 1, c.x, c.y, 60, 60);
        EXPECT_EQ(screen_bytes(), before) << c.x << ", " << c.y;
    }
    draw_qr_symbol(*owner, symbol, 1, 60 - size, 60 - size, 60, 60);
    EXPECT_EQ(pixel(59, 59), 0x00FFFFFFu);
}

}  // namespace
}  // namespace zelk::save_code
