// Grey pictures of QR symbols for the reading tests: a symbol drawn with its quiet zone at a
// number of pixels a module, dark 0 and light 255, mirrored or inverted. Header-only:
// only tests that link zelk_core include it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "zelk/core/saves/code/qr.hpp"

namespace zelk::test {

struct GreyPicture {
    std::uint64_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

inline GreyPicture qr_picture(const saves::code::QrSymbol& symbol, std::uint64_t scale = 4) {
    const std::uint64_t quiet = saves::code::quiet_modules;
    const std::uint64_t side = (symbol.width + 2 * quiet) * scale;
    GreyPicture picture{side, side, std::vector<std::uint8_t>(side * side, 255)};
    for (std::uint64_t y = 0; y < side; ++y) {
        for (std::uint64_t x = 0; x < side; ++x) {
            const std::uint64_t my = y / scale, mx = x / scale;
            if (my < quiet || mx < quiet || my >= symbol.width + quiet || mx >= symbol.width + quiet) continue;
            if (symbol.modules[(my - quiet) * symbol.width + (mx - quiet)]) picture.pixels[y * side + x] = 0;
        }
    }
    return picture;
}

// The symbol of the text drawn (an empty picture when the text has no symbol).
inline GreyPicture qr_picture_of(std::string_view text, std::uint64_t scale = 4) {
    const auto symbol = saves::code::encode_qr_symbol(text);
    return symbol ? qr_picture(*symbol, scale) : GreyPicture{};
}

inline saves::code::QrJob qr_job_of(const GreyPicture& picture) {
    return {picture.width, picture.height, picture.pixels};
}

// Each row reversed left to right, as a mirror shows it.
inline GreyPicture mirrored(GreyPicture picture) {
    for (std::uint64_t y = 0; y < picture.height; ++y) {
        auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * picture.width);
        std::reverse(row, row + static_cast<std::ptrdiff_t>(picture.width));
    }
    return picture;
}

inline GreyPicture inverted(GreyPicture picture) {
    for (auto& v : picture.pixels) v = static_cast<std::uint8_t>(255 - v);
    return picture;
}

}  // namespace zelk::test
