// Small 8-bit and 24-bit PCX files written from rows of values: the demo folder's pictures and
// the tests' picture fixtures are all made through these.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::demo {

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

}  // namespace zelk::demo
