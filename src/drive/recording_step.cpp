#include "drive/recording_step.hpp"

#include "drive/car_fields.hpp"
#include "drive/race_net.hpp"
#include "race/replay/recording.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/replay_v2/header.hpp"

namespace zelk::drive {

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
    PoisonGuard steps_guard(context.race.car_list_lock);
    auto staging = context.session.replay_staging.lock();
    if (staging->recording.hundredth != tape_rows - 1) return ok();
    inputs.staging = &*staging;
    inputs.steps = context.race.step_table.records;
    return race::replay::write_second(*context.replay_cell, inputs);
}

}  // namespace zelk::drive
