/*
 * Writes one log line for each player's car, converting the raw words of its block to readable
 * units as it formats them.
 */
#include "drive/paused_cars.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "drive/car_fields.hpp"
#include "drive/speed_readout.hpp"
#include "physics/layout.hpp"
#include "physics/race_fields.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::drive {

void log_paused_cars(Session& session) {
    // At most four cars are logged, and the loop below runs at least once: a count of 6 gives cars
    // 0 to 3, and a count of 0 still gives car 0.
    const std::uint32_t players = std::min<std::uint32_t>(race::owner_shared::player_count(session), 4);
    const float factor = session.physics_constants.at(constants::speed_factor);
    for (std::uint32_t n = 0; n < std::max(players, 1u); ++n) {
        const bool metric = car_metric_units(session, n);
        std::string line;
        {
            auto cars = race::blocks_store::car_blocks_ref(session);
            const ImageCRef<blocks::car_size> c(cars->data() + n * blocks::car_size);
            // Time is held in hundredths of a second and position in 1/65536 m: 6543 prints as
            // 65.43 s and 163840 as 2.50 m.
            line = fmt::format(
                "drive::race_loop: paused car {}: time {:.2f} s, speed {:.1f} {}, revs {:.0f}, gear {}, lines crossed "
                "{}, at x {:.2f} z {:.2f} m, facing {:.3f} {:.3f}",
                n, c.i32(physics::car::race_time) / 100.0, speed_in_units(c.f32(physics::car::abs_speed), factor, metric),
                metric ? "km/h" : "mph", c.f32(physics::car::engine_speed), c.i32(physics::car::gear),
                c.u32(physics::car::splits_passed), c.i32(car::position) / 65536.0, c.i32(car::position + 8) / 65536.0,
                -c.f32(car::orientation + 8), c.f32(car::orientation + 40));
        }
        program_log::write_line(line);
    }
}

}  // namespace zelk::drive
