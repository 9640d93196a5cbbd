/*
 * Converts between 32-bit colours and the packed pixels of a layout given by four channel masks.
 * layout_of_masks sorts a layout into one of two forms: a key of rotations when each mask is one
 * unbroken run of bits, or else the number of the highest bit used. Packing and unpacking follow
 * that choice, by rotating and masking or by walking the bits one at a time, and convert_pixel_row
 * does the same for a whole row. Two helpers widen pixels in place, and camera_frame splits a
 * buffer into rows.
 */
#include "zelk/core/gfx/pixels.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace zelk::gfx {

void expand_rgb_bytes(std::span<std::uint8_t> words, std::size_t count) {
    // Goes from the last pixel to the first because source and result share the buffer. Word k
    // starts at byte 4k, beyond all sources still to be read, which end at 3k - 1. The buffer must
    // hold 4 * count bytes.
    for (std::size_t k = count; k-- > 0;) {
        const std::uint8_t* rgb = words.data() + 3 * k;
        const std::uint32_t colour = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        store_colour(words.data() + 4 * k, colour);
    }
}

void expand_palette_bytes(std::span<std::uint8_t> words, std::size_t count, const PaletteColours& palette) {
    // Runs backwards for the same reason: one index byte grows to four, and going forwards the
    // first store would overwrite indices 1 to 3.
    for (std::size_t k = count; k-- > 0;) store_colour(words.data() + 4 * k, palette[words[k]]);
}

}  // namespace zelk::gfx

namespace zelk::gfx {

namespace {

constexpr int top_bit(std::uint32_t value) {
    // An empty mask gives -1, so it stays distinct from a mask whose top bit is 0.
    return value == 0 ? -1 : 31 - std::countl_zero(value);
}

// Shifted down past its lowest set bit the mask is all ones (or it is 0).
constexpr bool contiguous(std::uint32_t mask) {
    if (mask == 0) return true;
    const std::uint32_t down = mask >> std::countr_zero(mask);
    // Adding 1 to a solid run carries past all of it: 0x7E0 shifts down to 0x3F, and 0x3F & 0x40
    // is 0. A full mask wraps to 0 and passes as well.
    return (down & (down + 1)) == 0;
}

constexpr std::uint32_t layout_key(const std::array<std::uint32_t, 4>& masks) {
    std::uint32_t key = 0;
    for (int k = 0; k < 3; ++k) {
        // The distance from the top bit of channel k in a colour to the top bit of its mask, kept
        // as a signed byte. For masks 0x1F, 0x7E0 and 0xF800 these are -3, -5 and -8, stored as
        // 0xFD, 0xFB and 0xF8.
        const auto byte = static_cast<std::uint8_t>(top_bit(masks[k]) - (8 * k + 7));
        key |= std::uint32_t{byte} << (8 * k);
    }
    const auto alpha = static_cast<std::uint32_t>(top_bit(masks[3]) - 31) & 0x7F;
    // Bit 31 is set in each key, so a key is negative as a signed form, while a highest bit number
    // is not. With an empty alpha mask the example above gives 0xE0F8FBFD.
    return key | (0x80 | alpha) << 24;
}

constexpr unsigned rotation(const PixelLayout& layout, int k) {
    // The low five bits turn a negative distance into the equal left rotation: 0xFD gives 29, the
    // same as 3 to the right. They also leave out the marker bit in the alpha byte.
    return (static_cast<std::uint32_t>(layout.form) >> (8 * k)) & 31;
}

}  // namespace

LayoutOfMasks layout_of_masks(const std::array<std::uint32_t, 4>& masks, const KnownLayouts& known) {
    const std::uint32_t all = masks[0] | masks[1] | masks[2] | masks[3];
    for (std::uint32_t mask : masks) {
        // One broken mask is enough to put the whole layout in the bit form, as a single rotation
        // can't place a channel with gaps.
        if (!contiguous(mask)) return {{top_bit(all), masks}, 0};
    }
    const std::uint32_t key = layout_key(masks);
    LayoutOfMasks result{{static_cast<std::int32_t>(key), masks}, 0};
    // The known numbers are looked up only when the masks together leave no gap. Otherwise the
    // layout keeps its key with number 0.
    if (!contiguous(all)) return result;
    for (const auto& entry : known.entries) {
        if (entry.key == key) {
            result.number = entry.number;
            break;
        }
    }
    return result;
}

namespace {

// The left rotations of a layout key that bring each channel onto its mask.
std::array<int, 4> turns_of(const PixelLayout& layout) {
    std::array<int, 4> turn{};
    for (int k = 0; k < 4; ++k) turn[k] = static_cast<int>(rotation(layout, k));
    return turn;
}

// A colour packed by a layout key's rotations and masks.
std::uint32_t turned(std::uint32_t colour, const std::array<int, 4>& turn, const std::array<std::uint32_t, 4>& masks) {
    std::uint32_t pixel = 0;
    // The rotation lines up the top bits, so the mask keeps the highest bits of each channel. With
    // the masks 0x1F, 0x7E0 and 0xF800, colour 0x00FF8040 becomes 0xFC08.
    for (int k = 0; k < 4; ++k) pixel |= std::rotl(colour, turn[k]) & masks[k];
    return pixel;
}

}  // namespace

PackedColour pack_colour_with_remainder(const PixelLayout& layout, std::uint32_t colour) {
    if (colour == 0) return {};
    if (!layout.bit_form()) return {turned(colour, turns_of(layout), layout.masks), false, 0};
    std::array<std::uint8_t, 4> channel{};
    for (int k = 0; k < 4; ++k) channel[k] = static_cast<std::uint8_t>(colour >> (8 * k));
    std::uint32_t pixel = 0;
    // Builds the pixel from its highest bit down, and each masked bit takes the next highest bit
    // of its channel. A bit in no mask becomes 0, and one in several masks goes to the first
    // channel only.
    for (int bit = layout.form; bit >= 0; --bit) {
        std::uint32_t next = 0;
        for (int k = 0; k < 4; ++k) {
            if (layout.masks[k] >> bit & 1) {
                next = channel[k] >> 7;
                channel[k] = static_cast<std::uint8_t>(channel[k] << 1);
                break;
            }
        }
        pixel = pixel << 1 | next;
    }
    // What is left of each channel, moved to the top of its byte: 0xFF after five bits taken
    // leaves 0xE0.
    const std::uint32_t remainder = std::uint32_t{channel[0]} | std::uint32_t{channel[1]} << 8 |
                                    std::uint32_t{channel[2]} << 16 | std::uint32_t{channel[3]} << 24;
    return {pixel, true, remainder};
}

std::uint32_t unpack_colour(const PixelLayout& layout, std::uint32_t pixel) {
    if (pixel == 0) return 0;
    std::uint32_t colour = 0;
    if (!layout.bit_form()) {
        // The bits return to the top of their byte and the lower ones stay 0, so a full five-bit
        // channel gives 0xF8, not 0xFF.
        for (int k = 0; k < 4; ++k)
            colour |= std::rotr(pixel & layout.masks[k], static_cast<int>(rotation(layout, k)));
        return colour;
    }
    for (int k = 0; k < 4; ++k) {
        std::uint32_t byte = 0;
        int taken = 0;
        for (int bit = layout.form; bit >= 0 && taken < 8; --bit) {
            if (layout.masks[k] >> bit & 1) {
                // The highest bit of the mask goes to bit 7, and so on down. Bits of a mask after
                // the eighth are ignored.
                byte |= (pixel >> bit & 1) << (7 - taken);
                ++taken;
            }
        }
        colour |= byte << (8 * k);
    }
    return colour;
}

namespace {

// Each colour packed by `pack` into a pixel of Width bytes, little-endian: the width known to the
// loop, so that a pixel is one store.
template <std::size_t Width, typename Pack>
void pack_pixels(const std::uint8_t* colours, std::uint8_t* destination, std::size_t count, const Pack& pack) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = pack(load_colour(colours + 4 * i));
        std::uint8_t* at = destination + Width * i;
        if constexpr (Width == 4) {
            store_colour(at, pixel);
        } else {
            at[0] = static_cast<std::uint8_t>(pixel);
            at[1] = static_cast<std::uint8_t>(pixel >> 8);
        }
    }
}

template <typename Pack>
void pack_row(const std::uint8_t* colours, std::uint8_t* destination, std::size_t count, bool sixteen_bits,
              const Pack& pack) {
    if (sixteen_bits) {
        pack_pixels<2>(colours, destination, count, pack);
    } else {
        pack_pixels<4>(colours, destination, count, pack);
    }
}

}  // namespace

Result<RowRemainder> convert_pixel_row(std::span<const std::uint8_t> colours,
                                       std::span<std::uint8_t> destination, std::size_t count,
                                       const PixelLayout& layout, bool sixteen_bits) {
    const std::size_t width = sixteen_bits ? 2 : 4;
    // Dividing the sizes avoids multiplying count, which could overflow and let too long a row
    // through.
    if (count > colours.size() / 4 || count > destination.size() / width) {
        return Error::bad_input(std::string(row_too_long));
    }
    RowRemainder remainder;
    if (!layout.bit_form()) {
        // The rotations and masks hold for the whole row: taken once, where a pixel's packing
        // would take them again. With no channel turned the pixel is the colour's masked bits,
        // and with every bit kept in 4 bytes the colour itself.
        const std::array<int, 4> turn = turns_of(layout);
        const bool straight = turn == std::array<int, 4>{};
        const std::uint32_t kept = layout.masks[0] | layout.masks[1] | layout.masks[2] | layout.masks[3];
        if (straight && kept == 0xFFFFFFFFu && !sixteen_bits) {
            // memmove allows the two rows to overlap. The test for 0 keeps null pointers of empty
            // spans away from it.
            if (count != 0) std::memmove(destination.data(), colours.data(), 4 * count);
        } else if (straight) {
            pack_row(colours.data(), destination.data(), count, sixteen_bits,
                     [kept](std::uint32_t colour) { return colour & kept; });
        } else {
            pack_row(colours.data(), destination.data(), count, sixteen_bits,
                     [&](std::uint32_t colour) { return turned(colour, turn, layout.masks); });
        }
        return remainder;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const PackedColour packed = pack_colour_with_remainder(layout, load_colour(colours.data() + 4 * i));
        std::uint8_t* at = destination.data() + width * i;
        for (std::size_t b = 0; b < width; ++b) at[b] = static_cast<std::uint8_t>(packed.pixel >> (8 * b));
        // Later pixels overwrite the value, so the row reports the remainder of the last pixel
        // that was packed bit by bit.
        if (packed.bit_form) remainder = packed.remainder;
    }
    return remainder;
}

// The slices are views into bytes, not copies, so the buffer must outlive them. No rows gives an
// empty list, which differs from the nullopt of a frame that doesn't fit.
std::optional<std::vector<std::span<const std::uint8_t>>> camera_frame(std::span<const std::uint8_t> bytes,
                                                                       std::size_t row_length,
                                                                       std::size_t stride, std::size_t rows) {
    if (stride < row_length) return std::nullopt;
    std::vector<std::span<const std::uint8_t>> slices;
    if (rows == 0) return slices;
    const std::size_t before_last = rows - 1;
    // Bounds the product before it is formed below, so before_last * stride can't overflow. The
    // min keeps the subtraction from wrapping when the buffer is shorter than one row, a case the
    // next test refuses.
    if (stride != 0 && before_last > (bytes.size() - std::min(bytes.size(), row_length)) / stride)
        return std::nullopt;
    // The last row needs no padding after it: three rows of 10 bytes at a stride of 16 fit in 42
    // bytes.
    if (row_length > bytes.size() || before_last * stride > bytes.size() - row_length) return std::nullopt;
    slices.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) slices.push_back(bytes.subspan(i * stride, row_length));
    return slices;
}

}  // namespace zelk::gfx
