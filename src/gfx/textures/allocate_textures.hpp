// One texture of the texture store for the scene's catalogue.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::gfx {

struct GfxOwner;

// A card texture when video is 1, else a system one, of the level's size code and the kind, with
// size further levels when mip-mapping is on; its place in its pool. A store failure is logged as
// "gfx::allocate_textures: raises fatal error …" and goes to the fatal report.
Result<std::uint32_t> allocate_textures(GfxOwner& store, std::uint32_t mipmapping, std::uint32_t video,
                                        std::uint32_t system, std::uint32_t level, std::uint32_t format,
                                        std::uint32_t size);

}  // namespace zelk::gfx
