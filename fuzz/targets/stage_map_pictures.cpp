// Any bytes as a stage map's two pictures (srcmaps\key07.pcx and srcmaps\map07.pcx; the first
// four bytes give the key's length, the rest after the key is the map) loaded as the map step
// loads them: the key's drawn pixels pick the tiles, which are cut from the map picture's
// colours. Loaded, refused or left without tiles, never a fault, and the lent picture slot is
// given back.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "../support/level_input.hpp"
#include "gfx/owner.hpp"
#include "race/level/stage_map/game_map.hpp"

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
    std::uint32_t key_length = 0;
    if (size >= 4) std::memcpy(&key_length, data, 4);
    const std::size_t body = size >= 4 ? size - 4 : 0;
    const std::size_t key = std::min<std::size_t>(key_length, body);
    folder.write("srcmaps/key07.pcx", std::span<const std::uint8_t>(data + (size - body), key));
    const fuzz::LevelInput input(folder, "srcmaps/map07.pcx", data + (size - body) + key, body - key);
    (void)race::game_map::load(*input.session, "srcmaps\\map07.pcx", "srcmaps\\key07.pcx", *store, 0xCC000004);
    if (store->buffers[2].bytes) std::abort();  // the map's lent slot outlived the step
    return 0;
}
