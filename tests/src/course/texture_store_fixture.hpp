// A texture store of 32-bit textures for the steps that allocate in it; its textures are released
// when the store goes.
#pragma once

#include <memory>

#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "gfx/owner.hpp"

namespace zelk::test {

struct TextureStore {
    std::unique_ptr<gfx::GfxOwner> owner = [] {
        auto made = std::make_unique<gfx::GfxOwner>();
        const gfx::TextureLayout argb{
            {static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0, 4, 6};
        made->surface.texture_layouts = {argb, argb, argb, argb, argb};
        return made;
    }();
    std::unique_ptr<draw_calls::DrawRecorders> recorders = std::make_unique<draw_calls::DrawRecorders>();
    TextureStore() { draw_calls::handles::set_platform_handles(*owner, *recorders); }
    ~TextureStore() {
        draw_calls::texture_store::release_all_textures(*owner);
        draw_calls::handles::clear_platform_handles();  // the process's handles go with their records
    }
};

}  // namespace zelk::test
