// Builders of small synthetic PCX and PNG files for picture tests. Header-only: the programs
// that use it link zlib through the library under test.
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::test {

using Bytes = std::vector<std::uint8_t>;

// A PCX header of the given size (stored as Xmin 0, Xmax width - 1, ...), planes and line length.
inline Bytes pcx_header(std::uint16_t width, std::uint16_t height, std::uint8_t planes, std::uint16_t line_length) {
    Bytes header(128, 0);
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        header[at] = static_cast<std::uint8_t>(v);
        header[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(8, static_cast<std::uint16_t>(width - 1));
    put16(10, static_cast<std::uint16_t>(height - 1));
    header[65] = planes;
    put16(66, line_length);
    return header;
}

// Run-length codes a row of values the plain way: every value at 0xC0 or above, and every run,
// as a count byte and a value.
inline void pcx_code_row(Bytes& out, const Bytes& values) {
    for (std::size_t i = 0; i < values.size();) {
        std::size_t run = 1;
        while (i + run < values.size() && values[i + run] == values[i] && run < 63) ++run;
        if (run == 1 && values[i] < 0xC0) {
            out.push_back(values[i]);
        } else {
            out.push_back(static_cast<std::uint8_t>(0xC0 + run));
            out.push_back(values[i]);
        }
        i += run;
    }
}

// A palette of 256 colours where colour i is (i, 255 - i, i / 2), unless given.
inline Bytes pcx_palette() {
    Bytes palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(static_cast<std::uint8_t>(i));
        palette.push_back(static_cast<std::uint8_t>(255 - i));
        palette.push_back(static_cast<std::uint8_t>(i / 2));
    }
    return palette;
}

// An 8-bit PCX: header, coded rows of line_length values (rows padded with 0), marker 0x0C and
// the palette.
inline Bytes pcx_8bit(std::uint16_t width, std::uint16_t height, const std::vector<Bytes>& rows,
                      std::uint16_t line_length = 0, const Bytes& palette = pcx_palette()) {
    if (line_length == 0) line_length = width;
    Bytes file = pcx_header(width, height, 1, line_length);
    for (Bytes row : rows) {
        row.resize(line_length, 0);
        pcx_code_row(file, row);
    }
    file.push_back(0x0C);
    file.insert(file.end(), palette.begin(), palette.end());
    return file;
}

// A 24-bit PCX: rows given as red, green and blue planes of line_length values each.
inline Bytes pcx_24bit(std::uint16_t width, std::uint16_t height, const std::vector<std::array<Bytes, 3>>& rows,
                       std::uint16_t line_length = 0) {
    if (line_length == 0) line_length = width;
    Bytes file = pcx_header(width, height, 3, line_length);
    for (const auto& planes : rows) {
        for (Bytes plane : planes) {
            plane.resize(line_length, 0);
            pcx_code_row(file, plane);
        }
    }
    return file;
}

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
