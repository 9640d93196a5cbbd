// A locked screen of the test's own with the page typeface (slot 41) made, for the save-code
// pages' drawing: its pixels can be read back and compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/owner.hpp"
#include "save_code/page_text.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/locked_screen.hpp"
#include "zelk/test/plain_typeface.hpp"

namespace zelk::save_code {

// Makes the typeface in a new graphics owner before each test, then leaves the screen to the test.
// screen() locks a filled picture and keeps its size, so it must run before the read helpers.
// Calling it again gives a newly filled picture to compare with bytes read earlier.
class PageScreen : public ::testing::Test {
protected:
    std::unique_ptr<gfx::GfxOwner> owner = std::make_unique<gfx::GfxOwner>();
    gfx::SharedPixels pixels;
    std::uint32_t width = 0, height = 0, bytes = 0;

    void SetUp() override { ASSERT_TRUE(test::make_plain_typeface(*owner, page_typeface).ok()); }
    // The registration lives outside the fixture, so it is cleared while owner and pixels still
    // exist.
    void TearDown() override { gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr); }

    void screen(std::uint32_t w, std::uint32_t h, std::uint32_t bits = 32, std::uint32_t fill = 0x12345678) {
        width = w;
        height = h;
        bytes = bits / 8;
        pixels = test::lock_filled_screen(*owner, w, h, bits, fill);
    }
    std::vector<std::uint8_t> screen_bytes() const {
        return pool::read_lent_bytes(*pixels, 0, pixels->length, "the test's screen").value();
    }
    // Copies the whole screen on each call.
    std::uint32_t pixel(std::uint32_t x, std::uint32_t y) const {
        const std::vector<std::uint8_t> all = screen_bytes();
        std::uint32_t value = 0;
        // Rows follow without padding, lowest byte first: at width 200 and 4 bytes, pixel (3, 1)
        // starts at byte 812.
        for (std::uint32_t b = 0; b < bytes; ++b) value |= std::uint32_t{all[(std::size_t{y} * width + x) * bytes + b]} << (8 * b);
        return value;
    }
};

}  // namespace zelk::save_code
