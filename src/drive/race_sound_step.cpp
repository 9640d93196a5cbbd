#include "drive/race_sound_step.hpp"

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "drive/shown_cars.hpp"
#include "game_data/players_store.hpp"
#include "race/views/player_cars.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::drive {

Status race_sound_step(RaceContext& context, const sound::HotKeySound& sound, Owners& owners) {
    // The shown cars first: the players' car handles the keys act on are theirs.
    ZELK_TRY(shown_cars::shown_cars(context));
    namespace shared = race::owner_shared;
    Session& session = context.session;
    // The keys step copies of the split words, which go back to their cells once they have run.
    std::uint32_t split_mode = shared::split_mode(session);
    std::uint32_t split_choice = shared::split_choice(session);
    const std::uint32_t players = shared::player_count(session);
    sound::HotKeyRace race{session, sound.shared, sound.race_music_volume, split_mode, split_choice};
    race.car_handles = {shared::view_car_1(session), shared::view_car_2(session)};
    race.players = players;
    // The chosen player's car is the race's own lookup of a player's car block. The shown cars
    // step has just written both view cars' handles, so its refusal of a handle of 0 is not
    // reached from here.
    race.chosen_car = [&session](std::uint32_t player) -> Result<std::optional<std::uint32_t>> {
        const auto block = ZELK_TRY(race::further_player_car(session, player));
        if (!block) return std::optional<std::uint32_t>{};
        return std::optional<std::uint32_t>{block->car()};
    };
    race.view_messages = view_messages;
    const input::KeyTables keys = context.input_store.key_tables.read();
    race.keys_down = keys.down;
    // The keys struck this turn: a hot key acts once a stroke, not every turn it is held.
    race.struck = [&keys, &owners](std::uint32_t kind, std::uint32_t sub) {
        return players_store::hot_key_down(owners, keys.pressed, kind, sub);
    };
    race.set_tune_volume = sound.set_tune_volume;
    // The view's time is the race's word of the current car's step clock (the current-car record).
    race.cycle_camera_view = [&session, players](std::uint32_t car) {
        const std::uint32_t race_word = session.current_car.read()->u32(car::step_clock);
        auto cars = session::car_blocks_mut(session);
        ImageRef<blocks::car_size> block(cars->data() + car * blocks::car_size);
        race::reset_car_sound_state(block, players, race_word);
        return block.u32(car::camera_view);
    };
    const Status done = sound::race_hot_keys(race);
    // The key taken this turn, in the program log: one a turn, so a second one struck in the same
    // turn is not taken and can be struck again.
    if (done.ok())
        if (const std::optional<sound::HotKey> taken = sound::struck_hot_key(race.struck))
            logfile::write_program_line(fmt::format("race::hot_keys: key {}.{} taken", taken->kind, taken->sub));
    if (split_mode != shared::split_mode(session)) shared::split_mode.set(session, split_mode);
    if (split_choice != shared::split_choice(session)) shared::split_choice.set(session, split_choice);
    return done;
}

}  // namespace zelk::drive
