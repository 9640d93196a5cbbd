// Any bytes as a saved game read into the menus (the save buffer's first 32,768 bytes, the rest
// zero): its head words and modes, the four saved cars with their names, the drivers and what is
// left to continue. Each input starts from the same four players, each with its name; a damaged
// saved game is refused or judged corrupt, never a fault, and every player keeps a name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "../support/work_folder.hpp"
#include "error_dialog/notices.hpp"
#include "game_data/players_store.hpp"
#include "menu/actions/load_savegame.hpp"
#include "owners/owners.hpp"
#include "zelk/core/saves/slot_store.hpp"

namespace {

namespace players_store = zelk::players_store;

struct MenuPlayers {
    MenuPlayers() {
        for (std::uint32_t n = 0; n < 4; ++n) {
            zelk::PlayerRecord record = players_store::record(owners, n);
            record.set_u32(zelk::player_field::name_slot, n + 1);
            players_store::set_record(owners, n, record);
        }
        players = players_store::snapshot(owners);
    }
    zelk::fuzz::WorkFolder folder;
    zelk::Owners& owners = zelk::build_owners();
    players_store::PlayersSnapshot players;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MenuPlayers start;
    zelk::Owners& owners = start.owners;
    zelk::error_dialog::forget_notices();
    players_store::restore(owners, start.players);
    {
        auto block = owners.saves->slots.savegame_block.write();
        *block = {};
        block->put_bytes(0, std::span<const std::uint8_t>(data, std::min(size, zelk::saves::savegame_size)));
    }
    (void)zelk::menu::pages::load_savegame(owners);
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t slot = players_store::record(owners, n).u32(zelk::player_field::name_slot);
        if (slot < 1 || slot > 4) std::abort();
    }
    return 0;
}
