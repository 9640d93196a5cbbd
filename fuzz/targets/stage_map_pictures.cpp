// Any bytes as a stage map's two pictures (srcmaps\key07.pcx and srcmaps\map07.pcx; the first
// four bytes give the key's length, the rest after the key is the map) loaded as the map step
// loads them: the key's drawn pixels pick the tiles, which are cut from the map picture's
// colours. Loaded, refused or left without tiles, never a fault, and the lent picture slot is
// given back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "../support/argb_store.hpp"
#include "../support/level_input.hpp"
#include "race/level/stage_map/game_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    std::uint32_t key_length = 0;
    if (size >= 4) std::memcpy(&key_length, data, 4);
    const std::size_t body = size >= 4 ? size - 4 : 0;
    const std::size_t key = std::min<std::size_t>(key_length, body);
    folder.write("srcmaps/key07.pcx", std::span<const std::uint8_t>(data + (size - body), key));
    const fuzz::LevelInput input(folder, "srcmaps/map07.pcx", data + (size - body) + key, body - key);
    (void)race::game_map::load(*input.session, "srcmaps\\map07.pcx", "srcmaps\\key07.pcx", fuzz::argb_store(), 0xCC000004);
    if (fuzz::argb_store().buffers[2].bytes) std::abort();  // the map's lent slot outlived the step
    return 0;
}
