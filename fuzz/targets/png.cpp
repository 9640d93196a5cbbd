// Any bytes as a PNG: the chunk walk, then the data inflated into a buffer of the picture's rows
// and the filters undone, as the picture loader does; and the same bytes as the window icon.
#include <cstdint>
#include <span>
#include <vector>

#include "zelk/core/gfx/png.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::gfx;
    const std::span<const std::uint8_t> file(data, size);
    (void)decode_icon_png(file);
    const auto chunks = png_chunks(file);
    if (!chunks || !*chunks || !(*chunks)->has_data) return 0;
    const PngChunks& found = **chunks;
    const auto bytes_per_pixel = png_bytes_per_pixel(found.colour_type);
    // The loader takes only what the picture buffer shows; a small cap keeps each run quick.
    if (!bytes_per_pixel || found.width == 0 || found.height == 0 || found.width > 1024 || found.height > 1024)
        return 0;
    const std::size_t row_bytes = std::size_t{found.width} * *bytes_per_pixel;
    std::vector<std::uint8_t> rows((row_bytes + 1) * found.height);
    if (!png_inflate(file.subspan(found.data_offset, found.data_length), rows)) return 0;
    (void)png_unfilter(rows, row_bytes, found.height, *bytes_per_pixel);
    return 0;
}
