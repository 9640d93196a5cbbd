/*
 * Builds the locked test screen and moves single pixels between its packed bytes and whole words,
 * lowest byte first.
 */
#include "surface_fixture.hpp"

#include "zelk/platform/pool/pool_bytes.hpp"
#include "zelk/test/locked_screen.hpp"

namespace zelk::gfx::test_support {

// The owner is created by its member initialiser before this body runs, so it can be dereferenced
// here.
LockedScreen::LockedScreen(std::uint32_t width, std::uint32_t height, std::uint32_t bits, std::uint32_t fill,
                           std::size_t lent_bytes)
    : width(width), height(height), bytes(bits / 8) {
    pixels = test::lock_filled_screen(*owner, width, height, bits, fill, lent_bytes);
}

// Rows have no padding, and x is not checked against the width: x = width reads the next row's
// first pixel.
std::uint32_t LockedScreen::at(std::uint32_t x, std::uint32_t y) const {
    const auto read = pool::read_lent_bytes(*pixels, (y * width + x) * bytes, bytes, "test");
    std::uint32_t word = 0;
    for (std::uint32_t b = 0; b < bytes; ++b) word |= std::uint32_t{read.value()[b]} << (8 * b);
    return word;
}

// On a 16-bit screen the word's upper half is dropped.
void LockedScreen::set(std::uint32_t x, std::uint32_t y, std::uint32_t word) {
    std::vector<std::uint8_t> raw(bytes);
    for (std::uint32_t b = 0; b < bytes; ++b) raw[b] = static_cast<std::uint8_t>(word >> (8 * b));
    (void)pool::store_lent_bytes(*pixels, (y * width + x) * bytes, raw);
}

}  // namespace zelk::gfx::test_support
