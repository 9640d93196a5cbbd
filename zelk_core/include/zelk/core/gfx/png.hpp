// The PNG reader's format pieces: the chunk walk, inflating the one data chunk and undoing the
// row filters. The reader takes only what the picture buffer can show; CRCs are not checked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// What the chunk walk found. Offsets are byte offsets into the file.
struct PngChunks {
    bool has_palette = false;
    std::size_t palette_offset = 0;
    bool has_data = false;
    std::size_t data_offset = 0;
    std::size_t data_length = 0;
    bool has_header = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colour_type = 0;  // low 3 bits of the header's byte 9
    std::uint8_t byte10 = 0;
};

// Bytes a pixel of a colour type: 0 -> 1, 2 -> 3, 3 -> 1, 4 -> 2, 6 -> 4; none for 1, 5 and 7.
std::optional<std::uint32_t> png_bytes_per_pixel(std::uint32_t colour_type);

// Walks the chunks: none when the signature differs, else the picture or a refusal. Exactly one
// data chunk is taken, after the header; a later header replaces an earlier one; the palette is
// always 768 bytes from the last PLTE's data start.
Result<std::optional<PngChunks>> png_chunks(std::span<const std::uint8_t> file);

// Inflates one zlib stream into the whole output buffer. A full buffer with input left, and a
// wrong Adler-32 check value, both count as success.
Status png_inflate(std::span<const std::uint8_t> data, std::span<std::uint8_t> out);

// Undoes the filters of rows of row_bytes + 1 bytes (filter byte first), packing the unfiltered
// rows at i x row_bytes in the same buffer. The row above the first row is prior_row, or zeros
// when it is empty (no_prior_row).
inline constexpr std::span<const std::uint8_t> no_prior_row{};
Status png_unfilter(std::span<std::uint8_t> rows, std::size_t row_bytes, std::size_t row_count,
                    std::size_t bytes_per_pixel, std::span<const std::uint8_t> prior_row = no_prior_row);

// The window icon: a 512 x 512 8-bit RGB PNG whose data may lie in several IDAT chunks, joined
// and inflated without a size limit. Gives the packed 786,432 RGB bytes (rows of 1,536), or
// none when the file does not decode; it never refuses.
inline constexpr std::uint32_t icon_size = 512;
std::optional<std::vector<std::uint8_t>> decode_icon_png(std::span<const std::uint8_t> png);

}  // namespace zelk::gfx
