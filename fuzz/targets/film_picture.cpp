// Any bytes as a film decoder's picture turned into the screen's pixels: the width and height
// (at most 255 each), the colour planes' two divisors (1 to 4), then for luma, blue and red a
// pitch and a length as 16-bit words and that many bytes, each plane ending where a closed page
// begins. Any pitch reads only the plane's own bytes (the neutral value past them), and every
// pixel is 0x00RRGGBB.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../support/guarded_bytes.hpp"
#include "../support/input_bytes.hpp"
#include "shell/film/film_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelk::fuzz::InputBytes input(data, size);
    zelk::gfx::YuvPicture picture;
    picture.width = input.byte();
    picture.height = input.byte();
    picture.horizontal_divisor = 1 + input.byte() % 4;
    picture.vertical_divisor = 1 + input.byte() % 4;
    std::unique_ptr<zelk::fuzz::GuardedBytes> planes[3];
    zelk::gfx::YuvPlane* const fields[3] = {&picture.luma, &picture.blue, &picture.red};
    for (int k = 0; k < 3; ++k) {
        fields[k]->pitch = input.word16();
        planes[k] = std::make_unique<zelk::fuzz::GuardedBytes>(input.bytes(input.word16()));
        fields[k]->bytes = planes[k]->bytes();
    }
    const auto pixels = zelk::gfx::convert_yuv_picture(picture);
    if (pixels.size() != std::size_t{picture.width} * picture.height) std::abort();
    for (const std::uint32_t pixel : pixels)
        if (pixel > 0xFFFFFF) std::abort();
    return 0;
}
