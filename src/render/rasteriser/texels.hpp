// Texels as the software rasteriser samples them: a texture's bytes with its shape and channel
// masks, read at a clamped place, and the stream of its texels converted to four bytes each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "zelk/core/gfx/texture_levels.hpp"

namespace zelk::render::rasteriser::texels {

struct TexelSource {
    const std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    const gfx::TextureLevel* levels = nullptr;  // the base texture's smaller levels; none for a level
    std::size_t level_count = 0;
    std::uint64_t width = 0, height = 0;
    std::uint64_t row_pitch = 0;  // bytes
    std::uint64_t bytes_per_texel = 0;
    std::array<std::uint32_t, 4> masks{};  // channel 0, channel 1, channel 2, alpha
};

// The source of one level: 32-bit texels in the standard masks, an alpha mask only when the base
// texture has one.
TexelSource level_source(const gfx::TextureLevel& level, std::uint32_t base_alpha_mask);

// The texel word at (column, row), each clamped to the texture; 0 when its four bytes reach past
// the texel bytes.
std::uint32_t read_texel(const TexelSource& source, std::int32_t column, std::int32_t row);

// Converts a texel word channel by channel through the masks (a zero mask gives 255) into
// channel 0 | channel 1 << 8 | channel 2 << 16 | alpha << 24.
std::uint32_t convert_by_masks(std::uint32_t word, const std::array<std::uint32_t, 4>& masks);

// Whether the masks are the standard 32-bit ones, which need no conversion.
bool standard_masks(const TexelSource& source);

// The texel stream of one texture: its converted texels, rows outer and columns inner, four
// bytes each (byte k = channel k, byte 3 alpha).
class TexelStream {
  public:
    explicit TexelStream(const TexelSource& source) : source_(source) {}
    // The next byte, or none after the last texel.
    std::optional<std::uint8_t> fetch_texel();

  private:
    TexelSource source_;
    std::uint64_t texel_ = 0;
    std::uint32_t word_ = 0;
    unsigned byte_ = 4;
};

// The whole stream as bytes.
std::vector<std::uint8_t> converted_texels(const TexelSource& source);

}  // namespace zelk::render::rasteriser::texels
