// Builders of small synthetic PNG files for picture tests. Header-only: the programs that use it
// link zlib through the library under test.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string_view>

#include "zelk/demo/files/pictures.hpp"

namespace zelk::test {

inline void put_be32(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// One PNG chunk with its CRC (or a wrong one when asked).
inline void png_chunk(Bytes& out, std::string_view type, const Bytes& data, bool wrong_crc = false) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    const auto crc = static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size())));
    put_be32(out, wrong_crc ? crc ^ 1u : crc);
}

inline Bytes png_signature_bytes() { return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}; }

inline Bytes png_ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colour_type,
                      std::uint8_t interlace = 0) {
    Bytes data;
    put_be32(data, width);
    put_be32(data, height);
    data.insert(data.end(), {depth, colour_type, 0, 0, interlace});
    return data;
}

inline Bytes zlib_compress(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

inline Bytes zlib_uncompress(const Bytes& packed, std::size_t size) {
    Bytes out(size);
    uLongf got = static_cast<uLongf>(size);
    if (uncompress(out.data(), &got, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) return {};
    out.resize(got);
    return out;
}

// Rows with a filter byte 0 before each; row_bytes per row.
inline Bytes png_raw_rows(const Bytes& pixels, std::size_t row_bytes) {
    Bytes raw;
    for (std::size_t at = 0; at < pixels.size(); at += row_bytes) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at),
                   pixels.begin() + static_cast<std::ptrdiff_t>(at + row_bytes));
    }
    return raw;
}

// A whole PNG: signature, IHDR, a text chunk that pads the file past the reader's 128-byte
// look (when pad is set), an optional PLTE, one IDAT of the rows (filter 0), IEND.
inline Bytes png_file(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type, const Bytes& pixels,
                      const Bytes& palette = {}, bool pad = true) {
    const std::size_t per_pixel = colour_type == 2 ? 3 : colour_type == 6 ? 4 : colour_type == 4 ? 2 : 1;
    Bytes file = png_signature_bytes();
    png_chunk(file, "IHDR", png_ihdr(width, height, 8, colour_type));
    if (pad) png_chunk(file, "tEXt", Bytes(100, 'x'));
    if (!palette.empty()) png_chunk(file, "PLTE", palette);
    png_chunk(file, "IDAT", zlib_compress(png_raw_rows(pixels, width * per_pixel)));
    png_chunk(file, "IEND", {});
    return file;
}

}  // namespace zelk::test
