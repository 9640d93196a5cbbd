// The picture store of the targets that load into textures or a lent picture slot: a graphics
// owner whose five texture kinds are 32-bit with alpha, made once for the program's life.
#pragma once

#include <memory>

#include "gfx/owner.hpp"

namespace zelk::fuzz {

inline gfx::GfxOwner& argb_store() {
    static const std::unique_ptr<gfx::GfxOwner> store = [] {
        auto made = std::make_unique<gfx::GfxOwner>();
        const gfx::TextureLayout argb{
            {static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0, 4, 6};
        made->surface.texture_layouts = {argb, argb, argb, argb, argb};
        return made;
    }();
    return *store;
}

}  // namespace zelk::fuzz
