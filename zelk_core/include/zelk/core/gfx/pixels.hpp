// Pixels of pictures, screens and textures. Decoded picture bytes widen into the 32-bit colour
// words of a picture buffer (0xAARRGGBB, little-endian); pixel layouts, made from four channel
// masks, pack such colours into the pixels of a screen or texture and unpack them again.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

#include "zelk/core/gfx/pcx.hpp"

namespace zelk::gfx {

// Widening works from the last pixel to the first, so the bytes may be widened in place.

// Bytes 3k, 3k + 1, 3k + 2 (red, green, blue) become word k. words must hold count x 4 bytes.
void expand_rgb_bytes(std::span<std::uint8_t> words, std::size_t count);

// Byte k becomes the palette colour of its value. words must hold count x 4 bytes.
void expand_palette_bytes(std::span<std::uint8_t> words, std::size_t count, const PaletteColours& palette);

// Stores a colour word little-endian at a byte position. On a little-endian machine that is the
// word's own bytes: one store, where the bytes one by one take four.
inline void store_colour(std::uint8_t* at, std::uint32_t colour) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &colour, 4);
    } else {
        at[0] = static_cast<std::uint8_t>(colour);
        at[1] = static_cast<std::uint8_t>(colour >> 8);
        at[2] = static_cast<std::uint8_t>(colour >> 16);
        at[3] = static_cast<std::uint8_t>(colour >> 24);
    }
}

inline std::uint32_t load_colour(const std::uint8_t* at) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t colour;
        std::memcpy(&colour, at, 4);
        return colour;
    } else {
        return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
               std::uint32_t{at[3]} << 24;
    }
}

// A pixel layout: channel k of a colour (0 blue, 1 green, 2 red, 3 alpha; the colour's byte k)
// lands on mask k. A negative form is the layout key: bit 31 set, byte k the left rotation
// (mod 32) that brings channel k onto mask k. A form of 0..31 is the bit form, taken when a
// mask is not contiguous: the index of the highest bit of all the masks.
struct PixelLayout {
    std::int32_t form = 0;
    std::array<std::uint32_t, 4> masks{};  // blue, green, red, alpha

    bool bit_form() const { return form >= 0; }
    friend bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

// The known layouts by number, and the remainder word of the last bit-form row.
struct KnownLayouts {
    struct Entry {
        std::uint32_t number;
        std::uint32_t key;
    };
    std::array<Entry, 6> entries{{{1, 0xE0F8FBFD},    // 16-bit 5-6-5
                                  {2, 0xE0F7FAFD},    // 16-bit 5-5-5
                                  {3, 0xF0F7FAFD},    // 16-bit 1-5-5-5 with alpha
                                  {4, 0xF0F4F8FC},    // 16-bit 4-4-4-4
                                  {5, 0xE0000000},    // 32-bit without alpha
                                  {6, 0x80000000}}};  // 32-bit with alpha
    std::uint32_t remainder = 0;
};

struct LayoutOfMasks {
    PixelLayout layout;
    std::uint32_t number = 0;  // 0: not a known layout
};
LayoutOfMasks layout_of_masks(const std::array<std::uint32_t, 4>& masks, const KnownLayouts& known);

struct PackedColour {
    std::uint32_t pixel = 0;
    bool bit_form = false;        // the bit form was walked
    std::uint32_t remainder = 0;  // with the bit form: the channel bytes as the walk left them
};
PackedColour pack_colour_with_remainder(const PixelLayout& layout, std::uint32_t colour);
inline std::uint32_t pack_colour(const PixelLayout& layout, std::uint32_t colour) {
    return pack_colour_with_remainder(layout, colour).pixel;
}
// The low bits a narrow mask does not carry come out 0.
std::uint32_t unpack_colour(const PixelLayout& layout, std::uint32_t pixel);

inline constexpr std::string_view row_too_long = "a row longer than its picture or its surface";

// The remainder word of the last pixel that took the bit form, when one did.
using RowRemainder = std::optional<std::uint32_t>;
// Packs count colours (4 bytes each) into count pixels of 2 bytes (sixteen_bits) or 4 bytes,
// little-endian.
Result<RowRemainder> convert_pixel_row(std::span<const std::uint8_t> colours,
                                       std::span<std::uint8_t> destination, std::size_t count,
                                       const PixelLayout& layout, bool sixteen_bits);

// The rows of a camera frame: row i is bytes [i x stride, i x stride + row_length). None when the
// stride is shorter than a row or the rows do not fit in the bytes.
std::optional<std::vector<std::span<const std::uint8_t>>> camera_frame(std::span<const std::uint8_t> bytes,
                                                                       std::size_t row_length,
                                                                       std::size_t stride, std::size_t rows);

}  // namespace zelk::gfx
