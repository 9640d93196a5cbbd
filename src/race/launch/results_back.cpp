#include "race/launch/results_back.hpp"

#include "game_data/players_store.hpp"

namespace zelk::race {

namespace {

namespace fe = state_cell;

constexpr std::uint32_t slot_raced = 2;
constexpr std::size_t time_word = 2 * 4;

}  // namespace

Status player_results_back(PlayerRecord& record, const StateRecord& state, std::uint32_t slot) {
    if (slot >= 4) return Error::bad_input("a race slot past the four");
    const std::size_t at = fe::race_records + std::size_t{slot} * fe::race_record_size;
    if (state.u32(at) != slot_raced) {
        record.set_u32(player_field::time, players_store::time_out);
        record.set_u32(player_field::entry, players_store::entry_stood_down);
        return ok();
    }
    record.set_u32(player_field::time, state.u32(at + time_word));
    return ok();
}

}  // namespace zelk::race
