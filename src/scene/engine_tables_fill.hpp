// The shared lookup tables of game arithmetic (reciprocals, roots, the random permutation and
// noise bytes, the sine and arc-tangent tables), and the current car's standing-start run that
// fills its performance curve, its times to the two target speeds and its top speed.
#pragma once

#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t table_seed = 1234567;
inline constexpr std::uint32_t performance_steps = 5000;

// Builds the tables, then runs the current car through its performance run (in the race
// record's game mode).
Status fill_engine_tables(Session& session);

// The tables alone, written into the arithmetic tables and the engine tables block.
void build_engine_tables(Session& session);

// The performance run of the current car. An error ends it with the car's fields as they are.
Status performance_run(Session& session);

// The key steering's scale: the physics record's f32 at byte 2216 times 0xA00000, as i32.
std::int32_t key_steering_scale(Session& session);

}  // namespace zelk::scene
