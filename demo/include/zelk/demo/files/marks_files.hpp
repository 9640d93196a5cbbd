// The pictures a level load's marks set-up reads, for a stage of a given marks kind: the stage
// picture (files\m\edgeNN.pcx), the two ground mask pictures (maskNN.pcx, bmaskNN.pcx), the
// ground picture of ground 0, the stage surface's two pictures and the splines' blend table. Header-only, over the PCX
// builders of pictures.hpp.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelk/demo/files/pictures.hpp"

namespace zelk::test {

// A 24-bit PCX of one colour.
inline Bytes one_colour_pcx(std::uint16_t width, std::uint16_t height, std::uint8_t r, std::uint8_t g,
                            std::uint8_t b) {
    return pcx_24bit(width, height,
                     std::vector<std::array<Bytes, 3>>(height, {Bytes(width, r), Bytes(width, g), Bytes(width, b)}));
}

struct MarksFile {
    std::string path;  // in the game folder, with forward slashes
    Bytes bytes;
};

// The stage picture's number of a marks kind (0 .. 22) and the ground masks' number.
inline std::uint32_t marks_picture_number(std::uint32_t kind) {
    return std::min<std::uint32_t>(kind, 22);
}

// The splines' blend table, files\m\spline.dat: 256 entries of three f32 weights (w0, w1, w2);
// entry i weighs the bend's far point by i / 255 and its own point by the rest.
inline Bytes spline_blend_file() {
    Bytes bytes;
    for (int i = 0; i < 256; ++i) {
        const float t = static_cast<float>(i) / 255.0f;
        for (const float w : {t, 0.0f, 1.0f - t})
            for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(w) >> (8 * k)));
    }
    return bytes;
}

inline std::vector<MarksFile> marks_files(std::uint32_t kind) {
    const std::uint32_t n = marks_picture_number(kind);
    return {
        {fmt::format("files/m/edge{:02}.pcx", n), one_colour_pcx(256, 128, 0, 0, 0)},
        {fmt::format("files/m/mask{:02}.pcx", n), one_colour_pcx(256, 128, 0x40, 0x80, 0xC0)},
        {fmt::format("files/m/bmask{:02}.pcx", n), one_colour_pcx(256, 128, 0x10, 0x20, 0x30)},
        {"files/m/ground0.pcx", one_colour_pcx(256, 128, 0x55, 0x55, 0x55)},
        {"files/m/surfmask.pcx", one_colour_pcx(256, 256, 0, 0, 0)},
        {"files/m/surfdata.pcx", one_colour_pcx(256, 256, 0x60, 0x90, 0x30)},
        {"files/m/spline.dat", spline_blend_file()},
    };
}

}  // namespace zelk::test
