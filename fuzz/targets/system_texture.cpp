// Any bytes as a system texture's picture (files\a\tx0012.pcx) reloaded into a 64 x 64 texture of
// two levels as the level load's plate step reloads it: the picture loaded whatever size it says,
// keyed, halved to the texture's levels and written into the store. Loaded or refused, never a
// fault, and nothing is read or written past the picture buffer or the texture.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "../support/argb_store.hpp"
#include "../support/work_folder.hpp"
#include "draw_calls/frame_record/texture_records.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "files/paths/directories.hpp"
#include "gfx/textures/reload_system_textures.hpp"
#include "zelk/base/memory/session.hpp"

namespace {

constexpr std::uint32_t picture = 12;

zelk::gfx::GfxOwner& store_with_texture() {
    using namespace zelk;
    static gfx::GfxOwner& store = []() -> gfx::GfxOwner& {
        gfx::GfxOwner& made = fuzz::argb_store();
        if (!gfx::allocate_picture_buffer(made).ok()) std::abort();
        made.room_width = 800;
        made.room_height = 600;
        made.pitch_code = -3;
        made.textures.system.count = 0;
        if (!draw_calls::texture_store::allocate_texture(made, gfx::TexturePoolId::System, gfx::texture_kind_base, 64, 64, 2))
            std::abort();
        made.textures.system.textures[0].after_mask = 1;
        return made;
    }();
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    gfx::GfxOwner& store = store_with_texture();
    folder.write("files/a/tx0012.pcx", std::span<const std::uint8_t>(data, size));
    install::reset_directories();
    // Fresh slot tables each time, so that the picture is never taken as loaded already.
    scene::TextureSlots slots;
    slots.report.system_count = 1;
    slots.system_places[5] = 0;
    slots.slot_pictures[5] = picture;
    scene::SystemTextureTables tables;
    static const std::unique_ptr<Session> race = session::build_session();
    shell::WindowRecord window;
    scene::LoadProgress progress{0, 100, 0};
    scene::SystemTextureHandles handles{store, window, tables, slots, *race, {}, {}};
    (void)scene::reload_system_textures(handles, progress);
    return 0;
}
