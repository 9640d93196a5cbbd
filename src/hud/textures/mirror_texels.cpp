#include "hud/textures/mirror_texels.hpp"

#include <cstring>

#include "fatal/refuse.hpp"

namespace zelk::race {
namespace {

void outside() {
    fatal::refuse("a surface's pixel", "a read or write past a lent block");
}

}  // namespace

void copy_surface_texels(const TexelCopy& c) {
    const std::size_t size = c.dest_16 ? 2 : 4;
    for (std::uint32_t y = 0; y < c.height; ++y)
        for (std::uint32_t x = 0; x < c.width; ++x) {
            const std::size_t from = std::size_t{y} * c.source_pitch + 4 * std::size_t{x};
            if (from + 4 > c.source_bytes.size()) outside();
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, c.source_bytes.data() + from, 4);
            const std::uint32_t colour = gfx::unpack_colour(c.source, pixel) | 0xFF000000u;
            const std::uint32_t packed = gfx::pack_colour(c.dest, colour);
            const std::size_t to = std::size_t{y} * c.dest_pitch + size * std::size_t{x};
            if (to + size > c.dest_bytes.size()) outside();
            std::memcpy(c.dest_bytes.data() + to, &packed, size);
        }
}

}  // namespace zelk::race
