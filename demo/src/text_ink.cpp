/*
 * Renders strings to 8-bit coverage with FreeType, at the largest whole pixel size where every
 * string of a set fits one box. The search renders the whole set at each size, going down one
 * pixel at a time, and keeps the first set that fits. Each result is cropped to its own ink, so
 * its width and height leave out side bearings and blank rows.
 */
#include "zelk/demo/text_ink.hpp"

#include <algorithm>
#include <climits>

#include "freetype_handles.hpp"

namespace zelk::demo {
namespace {

// The text's ink at one pixel size: each glyph rendered where its pen position and bearings put
// it, the box the tight one round all their ink.
TextInk text_at_size(FT_Face face, std::string_view text, FT_UInt pixels) {
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0) return {};
    struct Placed {
        long left, top;
        std::uint32_t width, rows;
        std::vector<std::uint8_t> ink;
    };
    std::vector<Placed> glyphs;
    // The bounds start inside out, so the first glyph with ink sets all four.
    long pen = 0, x0 = LONG_MAX, y0 = LONG_MAX, x1 = LONG_MIN, y1 = LONG_MIN;
    for (const char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // FreeType counts bitmap_top upwards from the baseline, while rows here grow downwards,
        // hence the minus.
        Placed placed{pen + slot->bitmap_left, -static_cast<long>(slot->bitmap_top), bitmap.width, bitmap.rows, {}};
        for (unsigned r = 0; r < bitmap.rows; ++r)
            for (unsigned k = 0; k < bitmap.width; ++k)
                placed.ink.push_back(bitmap.buffer[static_cast<long>(r) * bitmap.pitch + k]);
        // A space has no bitmap: it leaves the box alone but still moves the pen below.
        if (bitmap.width > 0 && bitmap.rows > 0) {
            x0 = std::min(x0, placed.left), y0 = std::min(y0, placed.top);
            x1 = std::max(x1, placed.left + static_cast<long>(bitmap.width));
            y1 = std::max(y1, placed.top + static_cast<long>(bitmap.rows));
            glyphs.push_back(std::move(placed));
        }
        // The advance is in 64ths of a pixel, rounded to the nearest whole: 350 gives 382 >> 6 =
        // 5, 360 gives 392 >> 6 = 6.
        pen += (slot->advance.x + 32) >> 6;
    }
    if (glyphs.empty()) return {};
    TextInk out;
    out.width = static_cast<std::uint32_t>(x1 - x0), out.height = static_cast<std::uint32_t>(y1 - y0);
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    for (const Placed& g : glyphs)
        for (std::uint32_t r = 0; r < g.rows; ++r)
            for (std::uint32_t k = 0; k < g.width; ++k) {
                std::uint8_t& to = out.coverage[static_cast<std::size_t>(g.top - y0 + r) * out.width +
                                                static_cast<std::size_t>(g.left - x0 + k)];
                // Neighbouring glyph boxes may overlap; the maximum keeps a later glyph's empty
                // pixels from erasing earlier ink.
                to = std::max(to, g.ink[r * g.width + k]);
            }
    return out;
}

}  // namespace

std::vector<TextInk> fitted_texts(Typeface face, std::span<const std::string> texts, std::uint32_t width,
                                  std::uint32_t height) {
    const FreeTypeLibrary library;
    const FaceHandle handle(library.library, typeface_path(face));
    constexpr FT_UInt smallest = 6;
    const auto at_size = [&](FT_UInt pixels) {
        std::vector<TextInk> inks;
        for (const std::string& text : texts) inks.push_back(text_at_size(handle.face, text, pixels));
        return inks;
    };
    // Glyphs' ink is a little shorter than their pixel size: start above the box's height.
    for (FT_UInt pixels = height * 3 / 2 + 2; pixels > smallest; --pixels) {
        // A height of 20 tries 32 down to 7.
        std::vector<TextInk> inks = at_size(pixels);
        if (std::ranges::all_of(inks, [&](const TextInk& ink) { return ink.width <= width && ink.height <= height; }))
            return inks;
    }
    // The smallest size is returned unmeasured, so this ink may exceed the box.
    return at_size(smallest);
}

TextInk fitted_text(Typeface face, std::string_view text, std::uint32_t width, std::uint32_t height) {
    const std::string one(text);
    return fitted_texts(face, std::span(&one, 1), width, height).front();
}

}  // namespace zelk::demo
