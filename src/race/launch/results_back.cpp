/*
 * Turns a slot's finish into the player's time and either a figure or the stood-down mark.
 * Everything that can fail comes before the first write to the record.
 */
#include "race/launch/results_back.hpp"

#include "game_data/players_store.hpp"
#include "race/rally/player_result.hpp"

namespace zelk::race {

Status player_results_back(PlayerRecord& record, const StateRecord& state, std::uint32_t slot) {
    if (slot >= 4) return Error::bad_input("a race slot past the four");
    const rally::PlayerFinish finish = ZELK_TRY(rally::slot_finish(state, slot));
    rally::ResultEntry entry;
    ZELK_TRY(rally::player_result_entry(entry, state, finish, slot));
    record.set_u32(player_field::time, entry.time);
    // A slot without a result still has its time written above, but its figure keeps the value it
    // had.
    if (finish.result.kind != rally::result_kind) {
        record.set_u32(player_field::entry, players_store::entry_stood_down);
        return ok();
    }
    record.set_i32(player_field::figure, entry.result);
    return ok();
}

}  // namespace zelk::race
