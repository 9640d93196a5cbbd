// The pictures a level load's marks set-up reads, for a stage of a given marks kind: the stage
// picture (files\m\edgeNN.pcx), the two ground mask pictures (maskNN.pcx, bmaskNN.pcx), the
// ground picture of ground 0 and the stage surface's two pictures. Header-only, over the PCX
// builders of pictures.hpp.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelk/test/pictures.hpp"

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

inline std::vector<MarksFile> marks_files(std::uint32_t kind) {
    const std::uint32_t n = marks_picture_number(kind);
    return {
        {fmt::format("files/m/edge{:02}.pcx", n), one_colour_pcx(256, 128, 0, 0, 0)},
        {fmt::format("files/m/mask{:02}.pcx", n), one_colour_pcx(256, 128, 0x40, 0x80, 0xC0)},
        {fmt::format("files/m/bmask{:02}.pcx", n), one_colour_pcx(256, 128, 0x10, 0x20, 0x30)},
        {"files/m/ground0.pcx", one_colour_pcx(256, 128, 0x55, 0x55, 0x55)},
        {"files/m/surfmask.pcx", one_colour_pcx(256, 256, 0, 0, 0)},
        {"files/m/surfdata.pcx", one_colour_pcx(256, 256, 0x60, 0x90, 0x30)},
    };
}

}  // namespace zelk::test
