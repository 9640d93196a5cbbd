// STAND-INS: see loop_neighbours.hpp.
#include "menu/loops/loop_neighbours.hpp"

#include "game_data/players_store.hpp"
#include "menu/screen/screen_world.hpp"
#include "owners/access.hpp"

namespace zelk::menu {

void reset_menu_view(LoopContext&) {}
Status set_up_menu_carousel(LoopContext&, std::uint8_t, std::uint8_t) { return ok(); }
void set_carousel_index(LoopContext&, std::uint32_t) {}
Status carousel_entries(LoopContext&) { return ok(); }
void copy_units_word(LoopContext&) {}
void keep_stage_view_word(LoopContext&, std::uint32_t) {}
Status find_stage_view_pages(LoopContext&) { return ok(); }
Status set_result_caption(LoopContext&) { return ok(); }
void clear_no_car_word(LoopContext&) {}

void copy_player_keys(LoopContext& context, std::uint32_t player) {
    std::array<std::uint8_t, 12> keys{};
    system::owner::read(context.owners.players->players[player], [&](const PlayerRecord& record) {
        for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = record.u8(player_field::key_scan_codes + k);
    });
    auto cell = context.menu.owner.write();
    for (std::size_t k = 0; k < keys.size(); ++k) cell->keys[k] = keys[k];
}

std::uint32_t player_gearing(LoopContext& context, std::uint32_t player) {
    return system::owner::read(context.owners.players->players[player],
                               [](const PlayerRecord& record) { return record.u32(player_field::gearing); });
}

std::uint8_t network_guard_byte(Owners& owners) {
    return screen_world().network_game(owners) ? 1 : 0;
}

}  // namespace zelk::menu
