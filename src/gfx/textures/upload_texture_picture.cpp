/*
 * Works out the picture and mask file names of a texture number, and keys, masks and halves 32-bit
 * pixels held in memory. Nothing is kept between calls: keying and masking change the caller's
 * pixels, while halving returns a new picture. Keying or masking belongs before halving, which
 * weighs each pixel by the alpha byte they set.
 */
#include "gfx/textures/upload_texture_picture.hpp"

#include <fmt/format.h>

#include <array>

namespace zelk::gfx {
namespace {

struct KindFolder {
    std::string_view folder;
};
// Indexed by the result of kind_of, so the order must follow its return values.
constexpr std::array<KindFolder, 6> kind_folders{{{"files\\a\\"}, {"files\\m\\"}, {"files\\b\\"},
                                                  {"files\\b\\gravel\\"}, {"files\\g\\frnt\\"},
                                                  {"files\\s\\extr\\"}}};

std::uint32_t kind_of(std::uint32_t number, bool gravel) {
    // Has to come before the test for 1000, which would take both numbers as kind 0.
    if (number == 900 || number == 901) return 1;
    if (number < 1000) return 0;
    if (number < 2000) return gravel ? 3 : 2;
    if (number < 3000) return 4;
    return 5;
}

std::string numbered(std::uint32_t kind, std::uint32_t number) {
    // 23 gives tx0023.pcx; only the last four digits count, so 12345 gives tx2345.pcx.
    return fmt::format("{}tx{:04}.pcx", kind_folders[kind].folder, number % 10000);
}

// ~mask + 1 is the two's complement negative: 0xF800 gives 0x0800, and 0 stays 0.
std::uint32_t lowest_bit(std::uint32_t mask) { return mask & (~mask + 1); }

}  // namespace

TexturePicturePaths texture_picture_paths(std::uint32_t number, bool gravel) {
    TexturePicturePaths paths;
    paths.kind = kind_of(number, gravel);
    // The last digit is replaced by the tens digit, so 901 becomes 900; the mask's name still
    // counts from the number itself.
    const std::uint32_t shown = paths.kind == 1 ? number - number % 10 + (number / 10) % 10 : number;
    paths.picture = numbered(paths.kind, shown);
    paths.mask = paths.kind == 5 ? fmt::format("{}txxxxx.pcx", kind_folders[5].folder) : numbered(paths.kind, number + 1);
    return paths;
}

std::uint32_t smallest_colour(const PixelLayout& layout) {
    std::uint32_t word = 0;
    // Masks 0xF800, 0x07E0 and 0x001F give the word 0x0821.
    for (const std::uint32_t mask : layout.masks) word |= lowest_bit(mask);
    return unpack_colour(layout, word);
}

void key_texture_pixels(std::span<std::uint8_t> pixels, std::uint32_t replacement) {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        const std::uint32_t pixel = load_colour(pixels.data() + at);
        // Dropping the low three bits lets near colours match: 0x070707 counts as black and
        // 0xFF07F8 as magenta.
        const std::uint32_t keyed = pixel & 0xF8F8F8;
        const std::uint32_t out = keyed == 0 ? replacement | 0xFF000000 : keyed == 0xF800F8 ? 0 : pixel | 0xFF000000;
        store_colour(pixels.data() + at, out);
    }
}

void mask_texture_pixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> mask) {
    for (std::size_t at = 0; at + 4 <= pixels.size() && at < mask.size(); at += 4) {
        // A mask byte of 0 gives alpha 255, and 0xFF gives 0. Pixels past a shorter mask keep
        // their alpha.
        pixels[at + 3] = static_cast<std::uint8_t>(~mask[at]);
    }
}

Result<HalvedPicture> halve_texture_picture(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                            std::uint32_t height, std::uint32_t halvings) {
    if (std::uint64_t{width} * height * 4 > pixels.size()) return Error::bad_input("a read past the picture buffer");
    HalvedPicture picture{{pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{width} * height * 4)},
                          width, height};
    for (std::uint32_t n = 0; n < halvings; ++n) {
        const std::uint32_t w = picture.width, h = picture.height;
        // An odd last column or row is dropped: 5 becomes 2.
        const std::uint32_t nw = w / 2, nh = h / 2;
        std::vector<std::uint8_t> out(std::size_t{nw} * nh * 4, 0);
        if (w > 1 && h > 1) {
            for (std::uint32_t y = 0; y < nh; ++y) {
                for (std::uint32_t x = 0; x < nw; ++x) {
                    std::array<std::uint32_t, 3> sums{};
                    std::uint32_t alpha = 0, counted = 0;
                    for (const auto& [dx, dy] : {std::pair{0u, 0u}, {1u, 0u}, {0u, 1u}, {1u, 1u}}) {
                        const std::size_t at = (std::size_t{2 * y + dy} * w + 2 * x + dx) * 4;
                        if (at + 4 > picture.pixels.size()) return Error::bad_input("a texture that is not its picture");
                        const std::uint8_t* p = picture.pixels.data() + at;
                        alpha += p[3];
                        // A transparent pixel's colour must not bleed into the edge, yet it still
                        // lowers the block's alpha.
                        if (p[3] == 0) continue;
                        ++counted;
                        for (std::size_t k = 0; k < 3; ++k) sums[k] += p[k];
                    }
                    // Also keeps the division below from meeting a count of 0.
                    if (alpha < 4) continue;
                    std::uint8_t* o = out.data() + (std::size_t{y} * nw + x) * 4;
                    for (std::size_t k = 0; k < 3; ++k) {
                        // 21846 / 65536 stands for a third: 300 gives 100, and sums up to 765 come
                        // out as dividing by 3 would.
                        o[k] = static_cast<std::uint8_t>(counted == 3 ? (sums[k] * 21846) >> 16 : sums[k] / counted);
                    }
                    o[3] = static_cast<std::uint8_t>(alpha >> 2);
                }
            }
        }
        picture = {std::move(out), nw, nh};
    }
    return picture;
}

}  // namespace zelk::gfx
