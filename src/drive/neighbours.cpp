#include "drive/neighbours.hpp"

#include <fmt/format.h>

#include "drive/car_fields.hpp"
#include "logfile/game_log.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {
namespace {

std::uint32_t replay_mode(Session& session) {
    return session.replay_mode.read()->u32(sections::replay_mode::mode);
}

}  // namespace

Status watch_stuck_car(RaceContext&) {
    return ok();
}

Status goto_replay_frame(RaceContext& context, std::uint32_t second) {
    auto kept = context.race.kept_seconds.find(second);
    if (kept == context.race.kept_seconds.end()) return Error::bad_input("a replay frame past the recording");
    auto staging = context.session.replay_staging.lock();
    staging->starting_state = kept->second.starting_state;
    staging->tape_01 = kept->second.tape_01;
    staging->tape_23 = kept->second.tape_23;
    staging->side = kept->second.side;
    return ok();
}

Status staging_step(RaceContext& context) {
    if (replay_mode(context.session) != 1) return ok();
    // A race recorded into its replay file keeps its seconds there.
    if (context.replay_cell != nullptr && context.replay_cell->replay_file != 0) return ok();
    auto staging = context.session.replay_staging.lock();
    if (staging->recording.hundredth != tape_rows - 1) return ok();
    auto& kept = context.race.kept_seconds[staging->recording.second];
    kept.starting_state = staging->starting_state;
    kept.tape_01 = staging->tape_01;
    kept.tape_23 = staging->tape_23;
    kept.side = staging->side;
    return ok();
}

void replay_trace_line(RaceContext& context) {
    const std::uint32_t mode = replay_mode(context.session);
    if (mode != 1 && mode != 2) return;
    const std::int32_t clock = race::blocks_store::car_blocks_ref(context.session)->i32(car::step_clock);
    if (clock != 1 && clock % 1000 != 0) return;
    logfile::write_line(fmt::format("race::replay_trace_line: {} at step {}", mode == 1 ? "recording" : "playing", clock),
                        true, 1);
}

}  // namespace zelk::drive
