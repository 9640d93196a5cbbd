// Any bytes as the name a player types on a name page, looked up in the game's cheat list as the
// page does (turned by 13, compared through the menus' case folding): found or not, never a fault.
#include <cstdint>
#include <string_view>

#include "zelk/core/saves/cheats.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::cheats;
    const std::string typed = turned_13(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)find_cheat(game_cheat_list(), typed, case_folding_table());
    return 0;
}
