/*
 * Fills the owners with the game's data in a fixed order, where later steps build on what earlier
 * ones left. Options come first, because the settings text must override them and the run count
 * and tyre-change holder are changes to the loaded values. Names already present are kept, and
 * gaps are filled from the system or from the language's numbered texts. Changes to the options
 * work on a model built from the owners, edited and handed back whole.
 */
#include "system/start/load_game_data.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "game_data/cheats_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/secret_cars.hpp"
#include "net/store.hpp"
#include "owners/access.hpp"
#include "owners/id_text.hpp"
#include "saves/auto_slots.hpp"
#include "saves/best_times_file.hpp"
#include "saves/options_file.hpp"
#include "saves/options_state.hpp"
#include "saves/replay_slots.hpp"
#include "saves/slot_names.hpp"
#include "settings/default_names.hpp"
#include "owners/owners.hpp"
#include "system/start/name_parts.hpp"
#include "system/start/settings_step.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/physics/patches.hpp"
#include "zelk/core/strings/names.hpp"

namespace zelk::system {

namespace {

constexpr std::uint32_t computer_default_text = 333;
constexpr std::uint32_t player_default_text = 396;  // players 1..4: 396..399
constexpr std::uint32_t first_driver_text = 1445;
constexpr std::uint32_t driver_count = 180;
constexpr std::uint32_t holder_draws = 10'000;
constexpr std::uint32_t holder_time = 21000;
constexpr std::uint32_t unlocked_by_switch = 0x1FBC;

// The text and its NUL into a room of fixed size, the rest zero.
template <std::size_t N>
Status put_name(PlainBuffer<N>& room, std::string_view text) {
    // N counts the closing NUL, so the longest text that fits has N - 1 bytes.
    if (text.size() + 1 > N) return Error::bad_input("a default name longer than its place");
    std::string whole(text);
    whole.resize(N, '\0');
    return room.write_at(0, whole, "a default name");
}

// Drops at most one closing NUL. The name writers count and add their own, so a kept one would
// make a full-length name look a byte too long.
std::string without_nul(std::string text) {
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// Player n's 32 bytes: the text, then zeros.
Status write_name(NameStore& names, std::uint32_t n, std::string_view text, std::string_view what) {
    if (text.size() + 1 > 32) return Error::bad_input("a default name longer than its place");
    std::string room(text);
    room.resize(32, '\0');
    return names_store::write_names(names, std::size_t{n} * 32, room, what);
}

// Player 1 has two chances before the default: the user name is stored, cleaned and stored again,
// and if nothing is left the default text is used. The other players go straight to theirs; for n
// = 2 that is text 396 + 2 = 398.
Status fill_player_names(Owners& owners) {
    NameStore& names = owners.players->names;
    for (std::uint32_t n = 0; n < 4; ++n) {
        // A zero first byte means no name. The lambda looks in the store again at each call, so
        // the second test sees what cleaning left.
        auto is_empty = [&] { return names_store::byte_at(names, std::size_t{n} * 32) == 0; };
        if (!is_empty()) continue;
        if (n == 0) {
            ZELK_TRY(read_user_name(owners));
            // Copied out of the store first, because write_name then overwrites the same 32 bytes.
            // With no usable user name this is still empty.
            const std::string entry(names_store::name_entry(names, 0).text(0));
            ZELK_TRY(write_name(names, 0, without_nul(strings::clean_name(entry, 32, true)), "a printable name"));
            if (!is_empty()) continue;
        }
        const std::string name = ZELK_TRY(owners::id_text(owners, player_default_text + n));
        ZELK_TRY(write_name(names, n, name, "a default name"));
    }
    return ok();
}

Status fill_machine_name(Owners& owners) {
    // The machine's name is the net store's session name.
    auto& room = net::store::session_name(*owners.network);
    if (room.read_byte(0) != 0) return ok();
    ZELK_TRY(read_machine_name(owners));
    const auto all = room.read()->all();
    const std::string cleaned =
        without_nul(strings::clean_name({reinterpret_cast<const char*>(all.data()), all.size()}, all.size(), true));
    ZELK_TRY(put_name(room, cleaned));
    // Cleaning can leave nothing of the host name, and there may have been none; the default text
    // then takes its place.
    if (room.read_byte(0) != 0) return ok();
    return put_name(room, ZELK_TRY(owners::id_text(owners, computer_default_text)));
}

Status fill_tyre_change_holder(Owners& owners) {
    auto model = ZELK_TRY(saves::options_from_pieces(owners));
    // A holder already in the loaded options is kept, and the random word is not stepped.
    if (model.records.tyre_change_holder.u8(0) != 0) return ok();
    for (std::uint32_t draw = 0; draw < holder_draws; ++draw) {
        // r runs from 0 to 179, so the text number runs from 1445 to 1624. A draw that is passed
        // over still steps the session's random word, so the number of tries affects later random
        // values.
        const std::uint32_t r = ZELK_TRY(random_below(owners.session->race.random_state[0], driver_count));
        const std::string name = ZELK_TRY(owners::id_text(owners, first_driver_text + r));
        // 31 bytes and a NUL make 32. A longer name ends the step with an error and is not
        // redrawn.
        if (name.size() > 31) return Error::bad_input("a driver's name longer than its place");
        if (name.substr(0, 4) == "andr") continue;
        // The test above looked at the first byte alone, so the rest is zeroed to keep old bytes
        // from following the new name.
        std::ranges::fill(model.records.tyre_change_holder.all_mut(), std::uint8_t{0});
        model.records.tyre_change_holder.put_text(0, name);
        model.records.tyre_change_time = holder_time;
        return saves::options_state::read_option_bytes(owners, model);
    }
    return Error::bad_input("no driver's name that can be taken");
}

Status apply_physics_patches(Owners& owners) {
    // Both borrows stay alive until the patches are done, since the images passed on belong to
    // them.
    auto record = session::physics_record_mut(*owners.session);
    auto store = race::blocks_store::borrow_blocks_store_mut(*owners.session);
    physics::patches(record.image(), store.image(), 100.0f);
    return ok();
}

}  // namespace

Status secret_cars_step(Owners& owners) {
    PlayersOwner& players = *owners.players;
    if (players.state == 0) return game_data::remove_secret_cars(*players.car_lists, players.flags);
    if (players.state == 1) {
        // The OR keeps bits already set, so 0x0001 becomes 0x1FBD. It comes before the cheats,
        // which therefore run with the new mask.
        players.flags |= unlocked_by_switch;
        return cheats_store::apply_cheats(owners);
    }
    return ok();
}

Status fill_names(Owners& owners) {
    ZELK_TRY(fill_player_names(owners));
    ZELK_TRY(fill_machine_name(owners));
    return fill_tyre_change_holder(owners);
}

Status read_slot_names(Owners& owners) {
    saves::SlotStore& slots = owners.saves->slots;
    // The three default texts are fetched before the slots are read, so a failing lookup ends the
    // step early.
    const std::string savegame_text = ZELK_TRY(owners::id_text(owners, settings::savegame_default_text));
    const std::string replay_text = ZELK_TRY(owners::id_text(owners, settings::replay_default_text));
    const std::string setup_text = ZELK_TRY(owners::id_text(owners, settings::setup_default_text));
    for (std::uint32_t slot = 0; slot < 100; ++slot) ZELK_TRY(saves::savegame_slot_name(slots, slot));
    ZELK_TRY(settings::default_names(slots.savegame_names, savegame_text, 0, 100));
    ZELK_TRY(saves::auto_slots::refresh_rows(slots, savegame_text));
    for (std::uint32_t slot = 0; slot < 100; ++slot) ZELK_TRY(saves::read_replay_slot(slots, slot));
    ZELK_TRY(settings::default_names(slots.replay_names, replay_text, 0, 100));
    ZELK_TRY(saves::auto_slots::refresh_replay_rows(slots, replay_text));
    for (std::uint32_t slot = 0; slot < 100; ++slot) ZELK_TRY(saves::carsetup_slot_name(slots, slot));
    return settings::default_names(slots.setup_names, setup_text, 0, 100);
}

Status load_game_data(Owners& owners) {
    // The options: var/zelk.toml (or var\tov.dat) into the game's option variables.
    ZELK_TRY(options::load_options_part(owners));
    // The best times: the tables created, then var\hst.dat read into them when it is good.
    ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& tables) {
        // One block of records is split in two: the first championship_size bytes, then the rest.
        // The block must be at least that long, and as a local it outlives the spans passed to the
        // reader.
        const std::vector<std::uint8_t> championship = records::stages_store::read_stage_records(tables, 0, 0);
        return saves::read_best_times_file(*owners.saves->best_times_store,
                                           {std::span(championship).first(records::championship_size),
                                            std::span(championship).subspan(records::championship_size)});
    }));
    // var\tov.cfg again, so that its keys override the options.
    ZELK_TRY(settings::read_settings(owners));
    // The kept option `runs` counts this start, after the options were loaded.
    {
        // The model is a snapshot of the options, so it is built, changed and handed back at once;
        // one kept for longer could put old values over later changes.
        auto model = ZELK_TRY(saves::options_from_pieces(owners));
        ++model.kept.runs;
        ZELK_TRY(saves::options_state::read_option_bytes(owners, model));
    }
    ZELK_TRY(settings::read_driver_names(owners));
    ZELK_TRY(apply_physics_patches(owners));
    // Tests the word behind the allsecretcars and secretcar keys, hence its place after the
    // settings text.
    ZELK_TRY(secret_cars_step(owners));
    ZELK_TRY(fill_names(owners));
    return read_slot_names(owners);
}

}  // namespace zelk::system
