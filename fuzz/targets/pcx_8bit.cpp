// A one-plane PCX file: its header's geometry, then its runs decoded into a buffer of the
// picture's size. Every pixel put must lie inside, and the decoding ends.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zelk/core/gfx/pcx.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    PcxHeader header{};
    if (size != 0) std::memcpy(header.data(), data, std::min(size, header.size()));
    const PictureDescription picture = pcx_geometry(pcx_header_fields(header), PictureRequest{kind_8bit, 800, 600, -3, 1});
    std::vector<std::uint8_t> pixels(std::size_t{picture.width} * picture.height);
    std::size_t at = std::min(size, pcx_header_size), put_at = 0;
    decode_pcx_8bit(
        picture.width, picture.height, pcx_header_fields(header).line_length,
        [&]() -> int { return at < size ? data[at++] : -1; },
        [&](std::uint8_t value) {
            if (put_at >= pixels.size()) std::abort();
            pixels[put_at++] = value;
        },
        [] {});
    return 0;
}
