// A graphics owner with a 32-bit screen registered as the screen's locked pixels, a held glyph
// table and a palette, glyph records built from pictures of cells, and the 2D switches and lists
// started afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/draw2d/draw_list.hpp"
#include "gfx/owner.hpp"
#include "render/quads/switches.hpp"
#include "zelk/demo/files/glyph_records.hpp"

namespace zelk::gfx::test_support {

using Bytes = std::vector<std::uint8_t>;

using test::glyph_table;
using test::long_glyph;
using test::short_glyph;

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A width x height screen, every pixel holding `fill`, locked as the surface with the clip
    // over the whole of it.
    void screen(std::uint32_t width, std::uint32_t height, std::uint32_t bits = 32, std::uint32_t fill = 0);
    // The screen (or the picture buffer) becomes picture buffer 1 of width x height at 32 bits.
    void picture_buffer_surface(std::uint32_t width, std::uint32_t height);
    // Holds a new glyph table with these records; gives its address.
    std::uint32_t hold_table(const std::vector<Bytes>& records);
    // Holds a palette whose word i is words[i]; gives its address.
    std::uint32_t hold_palette_words(const std::vector<std::uint32_t>& words);
    void set_palette_word(std::uint32_t palette, std::uint32_t index, std::uint32_t word);

    std::uint32_t screen_word(std::size_t x, std::size_t y) const;
    Bytes screen_bytes() const;
    // Checks that every byte of the canvas copy that is not 0xAA equals the screen's; gives how
    // many there are.
    std::size_t canvas_bytes_written(const Bytes& canvas) const;
    void switches(bool noting, bool quads_on = false, bool quad_check = false);

    std::unique_ptr<GfxOwner> owner_box = std::make_unique<GfxOwner>();
    GfxOwner& owner = *owner_box;
    SharedPixels pixels;
    ListFields list{0, 1 << 20, 0, 1 << 20};
};

}  // namespace zelk::gfx::test_support
