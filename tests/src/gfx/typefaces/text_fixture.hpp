// A synthetic font drawn from little pictures of characters, and a gfx owner whose surface is
// an 8-bit picture buffer, for the text drawing tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/owner.hpp"

namespace zelk::test {

// One glyph: its offsets and rows, '.' blank, a hex digit the palette index of an ink pixel.
// The cell width is the longest row unless given.
struct GlyphArt {
    std::vector<std::string> rows;
    std::uint8_t xo = 0, yo = 0;
    int width = -1;
};

inline constexpr std::uint8_t font_first = 32;
inline constexpr std::uint8_t font_last = 90;     // ' ' .. 'Z'
inline constexpr std::uint32_t font_glyphs = 64;  // the single-byte range and five two-byte glyphs

// The record bytes of a glyph (short header, rows of runs {count, skip, pixels}, each row ended
// by a 0).
std::vector<std::uint8_t> glyph_record_bytes(const GlyphArt& art);
// A table of font_glyphs glyphs: the characters given, a space of x-offset 3 and no width, and
// every other glyph one 2-pixel-wide mark.
std::vector<std::uint8_t> font_table(const std::map<std::uint32_t, GlyphArt>& glyphs);
// The test font: 'A' 'B' 'C' 'H' 'I' and two-byte glyph 61, all 5 rows high.
std::map<std::uint32_t, GlyphArt> test_glyphs();

struct TextScene {
    std::unique_ptr<gfx::GfxOwner> owner = std::make_unique<gfx::GfxOwner>();
    gfx::ListFields list{0, 1u << 20, 64, 1u << 20};
    std::uint32_t table = 0;
    gfx::SharedPixels pixels;

    TextScene();
    ~TextScene();
    TextScene(const TextScene&) = delete;
    TextScene& operator=(const TextScene&) = delete;
    // Puts a table into the store and names it in every slot (kerning off, spacing 1).
    std::uint32_t add_font(const std::vector<std::uint8_t>& bytes);
    // An 8-bit picture buffer as the surface, clipped to all of it.
    void picture(std::uint32_t width, std::uint32_t height);
    // A 32-bit screen registered as the screen's locked pixels, as the surface (2D quads off).
    void screen(std::uint32_t width, std::uint32_t height);
    std::uint32_t screen_word(std::uint32_t x, std::uint32_t y) const;
    // A palette whose first words are these; gives its address.
    std::uint32_t add_palette(const std::vector<std::uint32_t>& words);
    // The picture as rows of '.' and hex digits.
    std::vector<std::string> picture_art() const;
    gfx::Typeface& slot(std::size_t n) { return owner->glyph_store.typefaces[n]; }
};

}  // namespace zelk::test
