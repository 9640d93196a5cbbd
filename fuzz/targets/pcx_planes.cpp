// Any bytes as a three-plane PCX: the header's geometry, then the runs decoded into 32-bit
// pixels. Every byte written must lie in the picture buffer, and the decoding ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "zelk/core/gfx/pcx.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    PcxHeader header{};
    if (size != 0) std::memcpy(header.data(), data, std::min(size, header.size()));
    const PcxHeaderFields fields = pcx_header_fields(header);
    const PictureDescription picture = pcx_geometry(fields, PictureRequest{kind_32bit, 640, 480, -3, 1});
    const Pcx24Layout layout{fields.line_length, picture.width, picture.height, picture.width * 4};
    std::vector<std::uint8_t> buffer(std::size_t{layout.pitch} * layout.height);
    const std::size_t start = std::min(size, pcx_header_size);
    (void)pcx(std::span<const std::uint8_t>(data, size).subspan(start), layout, buffer);
    return 0;
}
