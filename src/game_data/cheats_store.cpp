#include "game_data/cheats_store.hpp"

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::cheats_store {

namespace {
constexpr std::size_t patch_damages_word = 1254;  // the blocks store's word that marks a patched time
}  // namespace

Result<bool> enter_cheat(Owners& owners, std::span<const std::uint8_t> list, std::string_view typed,
                         const cheats::CharTable& table) {
    const std::optional<std::uint8_t> bit = ZELK_TRY(cheats::find_cheat(list, typed, table));
    if (!bit) return false;
    system::owner::write(owners.players->cheats, [&](CheatWords& words) { words.bits |= 1u << *bit; });
    return true;
}

std::uint32_t cheat_bits(Owners& owners) {
    return system::owner::read(owners.players->cheats, [](const CheatWords& words) { return words.bits; });
}

std::uint32_t loop_mode_value(Owners& owners, std::uint8_t mode_byte) {
    return cheats::loop_mode_value(cheat_bits(owners), mode_byte);
}

Result<std::uint64_t> time_code(Owners& owners, std::uint8_t place, std::uint64_t key) {
    const std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (current > 3) return Error::bad_input("a current player past 3 or missing");
    const PlayerRecord record = players_store::record(owners, current);
    const std::uint32_t patch = race::blocks_store::blocks_store_ref(*owners.session)->u32(patch_damages_word * 4);
    const std::uint32_t course = owners.session->race.state.read()->u32(race::state_cell::track);
    const cheats::TimeCodeFields fields{
        cheats::time_word(record.u32(player_field::time), cheat_bits(owners), patch),
        static_cast<std::uint8_t>(record.u32(player_field::car_number)), static_cast<std::uint8_t>(course), place};
    return cheats::time_code(fields, key);
}

}  // namespace zelk::cheats_store
