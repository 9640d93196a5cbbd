// Any bytes as a packed stage map file (files\maps\*.sq) read into the map's tiles: its head,
// tile words and stored tiles' pixels. Read, refused or kept as far as it was read, never a
// fault, and no tile is taken from past the pixels read.
#include <cstdint>
#include <memory>
#include <span>

#include "../support/work_folder.hpp"
#include "files/paths/directories.hpp"
#include "gfx/owner.hpp"
#include "race/level/stage_map/packed_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    static const std::unique_ptr<gfx::GfxOwner> store = [] {
        auto made = std::make_unique<gfx::GfxOwner>();
        const gfx::TextureLayout argb{
            {static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0, 4, 6};
        made->surface.texture_layouts = {argb, argb, argb, argb, argb};
        return made;
    }();
    folder.write("files/maps/map07.sq", std::span<const std::uint8_t>(data, size));
    install::reset_directories();
    (void)race::game_map::read_packed("files\\maps\\map07.sq", *store, 0xCC000004);
    return 0;
}
