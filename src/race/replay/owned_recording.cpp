/*
 * Gathers what a recording stores about a race, copying it out of the owners' cells into plain
 * structs. header_kind gives the numbers that replay_header_kind puts in the replay header, and
 * recording_start gives the names, car models, league, settings and patch that save_replay takes,
 * with race_rivals supplying the driver list. No file is opened here. The header_kind values have
 * to be in the cell's header before save_replay runs, because save_replay copies that header into
 * the head it writes.
 */
#include "race/replay/owned_recording.hpp"

#include "game_data/names_store.hpp"
#include "net/owner.hpp"
#include "net/store.hpp"
#include "race/replay/replay_steps.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/physics/patches.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::replay {
namespace {

// Car block fields the header reads: the car model word, the state word and the result word.
constexpr std::size_t model_word = 48, state_word = 8, result_word = 12;

// The state word decides first: 0 gives -1 and 1 gives -2 whatever the result word holds. From 2
// up the result word is passed on, so state 3 with result 7 gives 7.
std::int32_t game_over_flag(std::uint32_t state, std::int32_t result) {
    if (state == 0) return -1;
    if (state == 1) return -2;
    return result;
}

}  // namespace

HeaderKind header_kind(Session& session) {
    HeaderKind kind;
    kind.arcade_random = static_cast<std::int32_t>(session.race.arcade_seed);
    kind.arcade_start = static_cast<std::int32_t>(session.race.arcade_start);
    // The course the race loaded, which a play-back of it loads again.
    kind.track = static_cast<std::int32_t>(owner_shared::settings::read(session)->u32(settings_cell::track));
    kind.game_mode = static_cast<std::int32_t>(owner_shared::game_mode(session));
    kind.players = static_cast<std::int32_t>(owner_shared::player_count(session));
    kind.cars = static_cast<std::int32_t>(owner_shared::car_count(session));
    // Counted in game mode 2 only: 6 cars with 1 player give 5. Both counts are signed here, so
    // more players than cars falls below zero and is held at 0 instead of wrapping.
    kind.arcade_cars = kind.game_mode == 2 ? std::max(kind.cars - kind.players, 0) : 0;
    auto cars = blocks_store::car_blocks_ref(session);
    // Four models and two results are read whatever the car count, since the header has a fixed
    // number of places for them.
    for (std::size_t n = 0; n < 4; ++n) kind.car_models[n] = cars->i32(n * blocks::car_size + model_word);
    for (std::size_t n = 0; n < 2; ++n)
        kind.game_over[n] = game_over_flag(cars->u32(n * blocks::car_size + state_word),
                                           cars->i32(n * blocks::car_size + result_word));
    return kind;
}

// None and an empty list are different answers, and save_replay hands either to the notes
// unchanged. The rivals keep the table's order.
std::optional<std::vector<replay_v2::Rival>> race_rivals(const physics::SplitRanking& ranking) {
    if (!ranking.driver_table_on) return std::nullopt;
    std::vector<replay_v2::Rival> rivals;
    rivals.reserve(ranking.driver_table.size());
    for (const physics::FieldDriver& driver : ranking.driver_table)
        rivals.push_back({driver.name, driver.logo, driver.stage_time});
    return rivals;
}

RecordingStart recording_start(Owners& owners, const physics::SplitRanking& ranking) {
    Session& session = *owners.session;
    RecordingStart start;
    const std::uint32_t cars = owner_shared::car_count(session);
    const std::uint32_t players = std::min<std::uint32_t>(owner_shared::player_count(session), 4);
    start.cars = cars;
    for (std::uint32_t n = 0; n < players; ++n) {
        const auto entry = names_store::name_entry(owners.players->names, n);
        // The whole fixed-size entry is copied, including a NUL and what follows it; stored_name
        // and sealed_name cut it there later.
        start.player_names.emplace_back(reinterpret_cast<const char*>(entry.data()), names_store::name_size);
    }
    {
        auto blocks = blocks_store::car_blocks_ref(session);
        // Eight is also the most cars_list will list, while start.cars keeps the unclamped count.
        for (std::uint32_t n = 0; n < std::min<std::uint32_t>(cars, 8); ++n)
            start.car_models[n] = blocks->i32(n * blocks::car_size + model_word);
    }
    // A network race names its players' cars from the session's player table.
    net::NetStore& net = *owners.network;
    if (net.race_networked.load() != 0) {
        start.networked = true;
        start.local_network_player = net::store::own_slot(net);
        const std::uint32_t humans = std::min<std::uint32_t>(net::store::human_players(net), 8);
        // Names stay in slot order, because cars_list matches name n to car n and compares that
        // same number with local_network_player.
        for (std::uint32_t n = 0; n < humans; ++n) {
            const auto name = net::copy_locked_name(net.players[n].name);
            start.network_names.emplace_back(name.begin(), name.end());
        }
    }
    // The league table as the race set-up copied it for a league race (the league switch on).
    static_assert(league_cell::size == replay_v2::league_size);
    start.rivals = race_rivals(ranking);
    start.league_present = owner_shared::settings::read(session)->u32(settings_cell::league) != 0;
    if (start.league_present) {
        const auto league = session.race.league.read();
        std::copy_n(league->data(), replay_v2::league_size, start.league.begin());
    }
    start.no_replay = session.race.no_replay != 0;
    start.season_code = session.race.season_code;
    // The first player's name is kept a second time for the header's sealed name field.
    if (!start.player_names.empty()) start.player_name = start.player_names[0];
    start.names_flags = owners.players->flags;
    {
        const auto state = session.race.state.read();
        start.settings_words = {state->u32(state_cell::race_settings_tag), state->u32(state_cell::race_settings_value)};
        start.race_choice = state->u32(state_cell::further_switch);
        // fill_header stores these six and the seven below by position, one byte each, so their
        // order here is the order in the file.
        start.six_settings = {state->u32(state_cell::players_wanted), state->u32(state_cell::split_mode_wanted),
                              state->u32(state_cell::steering),       state->u32(state_cell::direction),
                              state->u32(state_cell::league),         state->u32(state_cell::rally_number)};
        start.seven_settings = {state->u32(state_cell::lens_flare), state->u32(state_cell::reflections),
                                state->u32(state_cell::car_shadow), state->u32(state_cell::car_detail),
                                state->u32(state_cell::headlights), state->u32(state_cell::tune_choice),
                                state->u32(state_cell::arcade_start)};
    }
    {
        const auto store = blocks_store::blocks_store_ref(session);
        // Word n lies 4 * n bytes past the patch's start, so word 3 is read 12 bytes in.
        for (std::size_t n = 0; n < start.patch.size(); ++n) start.patch[n] = store->u32(physics::patch::on + 4 * n);
    }
    start.recording_path = recording_path(session);
    return start;
}

}  // namespace zelk::race::replay
