// The mirror's picture copied texel by texel into the mirror texture on the processor, each
// texel unpacked through the picture's pixel layout (alpha made full) and packed into the
// texture's, 2 or 4 bytes a texel.
#pragma once

#include <cstdint>
#include <span>

#include "zelk/base/error.hpp"
#include "zelk/core/gfx/pixels.hpp"

namespace zelk::gfx {
struct GfxOwner;
}

namespace zelk::race {

struct TexelCopy {
    std::uint32_t width = 0, height = 0;
    std::uint32_t source_pitch = 0, dest_pitch = 0;
    bool dest_16 = false;
    gfx::PixelLayout source, dest;
    std::span<const std::uint8_t> source_bytes;
    std::span<std::uint8_t> dest_bytes;
};

// A read or write outside either block is a fatal refusal.
void copy_surface_texels(const TexelCopy& copy);

// The mirror's picture (a pool texture in the screen's pixel layout) copied on the processor into
// the mirror texture, over the texture's size; a texture or picture without pixels copies nothing.
// Both are given back on every way out, the texture first.
Status mirror_into_texture(gfx::GfxOwner& store, std::uint32_t picture, std::uint32_t texture);

}  // namespace zelk::race
