/*
 * Puts the reason a race ended into one log line. The players' causes are read from the car
 * blocks, joined into one text and handed to the same writer that takes a ready-made cause.
 */
#include "drive/race_end_cause.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "physics/layout.hpp"
#include "physics/race_fields.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

std::string stopped_car_cause(Session& session, std::uint32_t car) {
    // Guards the offset into the car blocks below; a number outside them still gets a usable word.
    if (car >= blocks::car_count) return "stopped";
    auto cars = race::blocks_store::car_blocks_ref(session);
    const ImageCRef<blocks::car_size> c(cars->data() + car * blocks::car_size);
    // The first nonzero count wins, so a car that finished and also ran out of time is logged as
    // finished.
    if (c.i32(physics::car::finish_count) != 0) return "finished";
    if (c.i32(physics::car::breakdown_count) != 0) return "broken down (retired)";
    if (c.i32(physics::car::time_up_count) != 0) return "out of time";
    return fmt::format("stopped (run state {} {})", c.i32(physics::car::car_state), c.i32(physics::car::car_state_next));
}

void log_race_end(std::string_view cause) {
    program_log::write_line(fmt::format("drive::race_loop: the race ends: {}", cause));
}

void log_players_done(Session& session, std::optional<std::uint32_t> chosen) {
    std::string causes;
    const auto add = [&](std::uint32_t car) {
        // Two players give, for example, "car 0 finished, car 1 out of time".
        causes += fmt::format("{}car {} {}", causes.empty() ? "" : ", ", car, stopped_car_cause(session, car));
    };
    if (chosen) {
        add(*chosen);
    } else {
        const std::uint32_t players = std::min<std::uint32_t>(race::owner_shared::player_count(session), blocks::car_count);
        // At least car 0 is named even when the player count is 0, and the clamp above keeps the
        // loop within the car blocks.
        for (std::uint32_t car = 0; car < std::max(players, 1u); ++car) add(car);
    }
    log_race_end(causes);
}

}  // namespace zelk::drive
