/*
 * Reads texels at clamped places and turns them into four bytes each through their channel masks.
 * converted_texels drains a TexelStream, which takes each word from read_texel and sends it
 * through convert_by_masks unless the masks are standard. A TexelSource only points at its bytes,
 * so the texture must outlive the source and a stream made from it.
 */
#include "render/rasteriser/texels.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zelk::render::rasteriser::texels {

TexelSource level_source(const gfx::TextureLevel& level, std::uint32_t base_alpha_mask) {
    TexelSource s;
    s.bytes = level.bytes.data();
    s.length = level.bytes.size();
    s.width = level.width;
    s.height = level.height;
    s.row_pitch = level.width * 4;
    s.bytes_per_texel = 4;
    s.masks = {0xFF, 0xFF00, 0xFF0000, base_alpha_mask == 0 ? 0u : 0xFF000000u};
    return s;
}

std::uint32_t read_texel(const TexelSource& source, std::int32_t column, std::int32_t row) {
    // An empty side counts as one texel, so the clamp's upper bound never falls below 0.
    const std::int64_t last_column = static_cast<std::int64_t>(std::max<std::uint64_t>(source.width, 1)) - 1;
    const std::int64_t last_row = static_cast<std::int64_t>(std::max<std::uint64_t>(source.height, 1)) - 1;
    const auto c = static_cast<std::uint64_t>(std::clamp<std::int64_t>(column, 0, last_column));
    const auto r = static_cast<std::uint64_t>(std::clamp<std::int64_t>(row, 0, last_row));
    const std::uint64_t at = r * source.row_pitch + c * source.bytes_per_texel;
    // Subtracting after at > length is ruled out keeps the test from wrapping: with 16 bytes, at
    // 12 is read and at 13 gives 0.
    if (source.bytes == nullptr || at > source.length || source.length - at < 4) return 0;
    std::uint32_t word = 0;
    std::memcpy(&word, source.bytes + at, 4);
    return word;
}

std::uint32_t convert_by_masks(std::uint32_t word, const std::array<std::uint32_t, 4>& masks) {
    std::uint32_t out = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const std::uint32_t mask = masks[k];
        std::uint32_t value = 255;
        if (mask != 0) {
            const int shift = std::countr_zero(mask);
            const std::uint32_t n = mask >> shift;
            // Scales 0..n to 0..255, rounded to nearest: mask 0xF800 gives shift 11 and n 31, so a
            // field of 16 becomes (4080 + 15) / 31 = 132. The product is taken in 64 bits because
            // a wide mask would overflow 32.
            value = static_cast<std::uint32_t>(
                (std::uint64_t{(word & mask) >> shift} * 255 + n / 2) / n);
        }
        out |= (value & 0xFF) << (8 * k);
    }
    return out;
}

// A zero alpha mask passes as standard, so the caller must still set byte 3 to 255 itself, as
// fetch_texel does.
bool standard_masks(const TexelSource& source) {
    return source.bytes_per_texel == 4 && source.masks[0] == 0xFF && source.masks[1] == 0xFF00 &&
           source.masks[2] == 0xFF0000 && (source.masks[3] == 0xFF000000 || source.masks[3] == 0);
}

std::optional<std::uint8_t> TexelStream::fetch_texel() {
    if (byte_ == 4) {
        // Tested before the division, so a texture of width 0 ends the stream at once. byte_ stays
        // 4 here, and later calls give none again.
        if (texel_ >= source_.width * source_.height) return std::nullopt;
        const auto column = static_cast<std::int32_t>(texel_ % source_.width);
        const auto row = static_cast<std::int32_t>(texel_ / source_.width);
        const std::uint32_t word = read_texel(source_, column, row);
        word_ = standard_masks(source_) ? word | (source_.masks[3] == 0 ? 0xFF000000u : 0u)
                                        : convert_by_masks(word, source_.masks);
        ++texel_;
        byte_ = 0;
    }
    return static_cast<std::uint8_t>(word_ >> (8 * byte_++));
}

std::vector<std::uint8_t> converted_texels(const TexelSource& source) {
    std::vector<std::uint8_t> out;
    out.reserve(source.width * source.height * 4);
    TexelStream stream(source);
    while (auto byte = stream.fetch_texel()) out.push_back(*byte);
    return out;
}

}  // namespace zelk::render::rasteriser::texels
