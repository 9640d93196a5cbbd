// Writes RGB and greyscale pictures as PNG files: one IHDR, one IDAT compressed at zlib level 6, IEND. Safe
// to call from any thread; it shares no state.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zelk::gfx {

// The complete PNG file. pixels must hold exactly width x 3 x height bytes; any other count is a
// programming error and panics.
std::vector<std::uint8_t> png_write(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint8_t> pixels);
// The same for 8-bit greyscale pictures (colour type 0): width x height bytes.
std::vector<std::uint8_t> png_write_grey(std::uint32_t width, std::uint32_t height,
                                         std::span<const std::uint8_t> pixels);

// Appends one chunk: length (big-endian), type, data, CRC-32 of type and data (big-endian).
void png_write_chunk(std::vector<std::uint8_t>& out, std::string_view type,
                     std::span<const std::uint8_t> data);

}  // namespace zelk::gfx
