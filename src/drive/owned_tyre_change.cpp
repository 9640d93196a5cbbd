#include "drive/owned_tyre_change.hpp"

#include <algorithm>
#include <utility>

#include "game_data/names_store.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

namespace tc = race::tyre_change;
using record = race::owner_shared::tyre_change;

void use_owned_tyre_change(RaceHooks& hooks, Owners& owners) {
    hooks.tyre_change = [&owners, game = std::move(hooks.tyre_change)](RaceContext& c,
                                                                        bool start) -> Result<std::uint32_t> {
        auto& words = c.race.tyre_change;
        {
            const auto held = record::read(c.session);
            words.best.time = held->u32(tc::time);
            const auto holder = held->bytes(tc::holder, words.best.holder.size());
            std::copy(holder.begin(), holder.end(), words.best.holder.begin());
        }
        const auto name = names_store::name_entry(owners.players->names, 0);
        const auto bytes = name.bytes(0, words.first_player_name.size());
        std::copy(bytes.begin(), bytes.end(), words.first_player_name.begin());
        const Result<std::uint32_t> turn = game(c, start);
        auto held = record::write(c.session);
        held->set_u32(tc::time, words.best.time);
        held->put_bytes(tc::holder, words.best.holder);
        return turn;
    };
}

}  // namespace zelk::drive
