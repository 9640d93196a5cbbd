/*
 * Moves data between the race and its replay cell. In one direction the cell's flags and car notes
 * become the race's width flags and car list; in the other the taped second and its step records
 * go to the replay writer. The car list, step table and staging are shared, so each is used under
 * its lock.
 */
#include "drive/recording_step.hpp"

#include <algorithm>

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"
#include "race/replay/recording.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/replay_v2/header.hpp"

namespace zelk::drive {

void take_replay_cars(RaceWords& race, const race::replay_v2::ReplayCell& cell) {
    race.four_car_flag = cell.extension;
    race.eight_car_flag = cell.state_area;
    PoisonGuard list_guard(race.car_list_lock);
    std::vector<CarListEntry> list;
    for (const race::replay_v2::CarEntry& car : cell.notes.cars) {
        CarListEntry entry;
        // The name is cut to car_list_word - 1 bytes, so it cannot run into the model word and the
        // byte before that word stays as the entry was built.
        entry.put_bytes(0, std::span(reinterpret_cast<const std::uint8_t*>(car.name.data()),
                                     std::min<std::size_t>(car.name.size(), car_list_word - 1)));
        entry.set_i32(car_list_word, car.model);
        entry.set_i32(car_list_flags, car.kind);
        list.push_back(entry);
    }
    race.car_list = std::move(list);
}

std::int32_t first_car_result(Session& session) {
    auto cars = race::blocks_store::car_blocks_ref(session);
    return race::replay_v2::result_code(cars->u32(car::out_state), cars->i32(car::out_state_2),
                                        cars->u32(car::timetake));
}

Status record_second(RaceContext& context) {
    if (context.replay_cell == nullptr) return ok();
    if (context.session.replay_mode.read()->u32(sections::replay_mode::mode) != 1) return ok();
    race::replay::SecondInputs inputs;
    inputs.networked = networked(context.net);
    inputs.local_player = local_player(context.net);
    inputs.local_players = race::owner_shared::player_count(context.session);
    inputs.split_choice = race::owner_shared::split_choice(context.session);
    inputs.result_code = first_car_result(context.session);
    PoisonGuard steps_guard(context.race.step_table.lock);
    auto staging = context.session.replay_staging.lock();
    // Rows count from 0, so only the last row completes a second; any earlier step returns ok with
    // nothing written.
    if (staging->recording.hundredth != tape_rows - 1) return ok();
    // This points into the locked staging, so both guards have to live until write_second returns.
    inputs.staging = &*staging;
    inputs.steps = context.race.step_table.records;
    return race::replay::write_second(*context.replay_cell, inputs);
}

}  // namespace zelk::drive
