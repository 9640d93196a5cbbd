/*
 * Builds complete PNG files in memory from tightly packed 8-bit pixels. The two public writers,
 * one for colour and one for grey, differ in pixel size and colour type and share write_rows,
 * which checks the size, puts a filter byte before each row, compresses the result and wraps it in
 * chunks. A wrong pixel count or a failed compression panics instead of returning an error.
 */
#include "zelk/core/gfx/png_write.hpp"

#include <zlib.h>

#include <cstring>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/png.hpp"

namespace zelk::gfx {

namespace {
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
}  // namespace

// Appends one chunk to out: length, type, data, CRC. The type must have at least four characters,
// and the first four are written.
void png_write_chunk(std::vector<std::uint8_t>& out, std::string_view type,
                     std::span<const std::uint8_t> data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t type_at = out.size();
    out.insert(out.end(), type.begin(), type.begin() + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    // The CRC covers type and data but not the length, hence the start at type_at.
    crc = crc32_z(crc, out.data() + type_at, 4 + data.size());
    put_u32(out, static_cast<std::uint32_t>(crc));
}

namespace {

// One IHDR, one IDAT of unfiltered rows at zlib level 6, IEND.
std::vector<std::uint8_t> write_rows(std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> pixels, std::uint32_t bytes_per_pixel,
                                     std::uint8_t colour_type, const char* name) {
    const std::uint64_t row_bytes = std::uint64_t{width} * bytes_per_pixel;
    if (row_bytes * height != pixels.size()) {
        panic(std::string(name) + ": " + std::to_string(pixels.size()) + " pixel bytes for a " +
              std::to_string(width) + " x " + std::to_string(height) + " picture");
    }
    std::vector<std::uint8_t> raw;
    raw.reserve((row_bytes + 1) * height);
    for (std::uint32_t row = 0; row < height; ++row) {
        raw.push_back(0);  // filter none
        const auto* start = pixels.data() + row * row_bytes;
        raw.insert(raw.end(), start, start + row_bytes);
    }
    // This is the worst-case size; compress2 replaces it with the size really used, and the resize
    // below trims the buffer to that.
    uLongf packed_size = compressBound(raw.size());
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), raw.size(), 6) != Z_OK) {
        panic(std::string(name) + ": the picture did not compress");
    }
    packed.resize(packed_size);

    std::vector<std::uint8_t> out(png_signature.begin(), png_signature.end());
    std::vector<std::uint8_t> header;
    put_u32(header, width);
    put_u32(header, height);
    // Bit depth 8, the colour type, then zeros for compression, filter method and no interlacing.
    header.insert(header.end(), {8, colour_type, 0, 0, 0});
    png_write_chunk(out, "IHDR", header);
    png_write_chunk(out, "IDAT", packed);
    png_write_chunk(out, "IEND", {});
    return out;
}

}  // namespace

std::vector<std::uint8_t> png_write(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint8_t> pixels) {
    return write_rows(width, height, pixels, 3, 2, "gfx::png_write");
}

std::vector<std::uint8_t> png_write_grey(std::uint32_t width, std::uint32_t height,
                                         std::span<const std::uint8_t> pixels) {
    return write_rows(width, height, pixels, 1, 0, "gfx::png_write_grey");
}

}  // namespace zelk::gfx
