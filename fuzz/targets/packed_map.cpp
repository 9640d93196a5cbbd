// Any bytes as a packed stage map file (files\maps\*.sq) read into the map's tiles: its head,
// tile words and stored tiles' pixels. Read, refused or kept as far as it was read, never a
// fault, and no tile is taken from past the pixels read.
#include <cstdint>
#include <span>

#include "../support/argb_store.hpp"
#include "../support/work_folder.hpp"
#include "files/paths/directories.hpp"
#include "race/level/stage_map/packed_map.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    folder.write("files/maps/map07.sq", std::span<const std::uint8_t>(data, size));
    install::reset_directories();
    (void)race::game_map::read_packed("files\\maps\\map07.sq", fuzz::argb_store(), 0xCC000004);
    return 0;
}
