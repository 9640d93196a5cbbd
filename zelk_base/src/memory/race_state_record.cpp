// The front end's race settings as the game starts with them.
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::race {
namespace {

// Each player's car-parts-left bits (bit p while part p is on the car, the wheels among them):
// this start value is the project's own, as nothing else gives one. Every race copies the bits
// into its players' cars and the race's end copies them back, so a car starts an event whole, as
// the car blocks start and as a repair leaves a car; with none set it would race without its
// wheels fitted, standing on its lifted wheel probes, and slide off its start place on flat ground
// once the start's handbrake let go (car 0 starting a tyre change at once).
constexpr std::uint32_t every_part_on = 0xFFFFFFFFu;

}  // namespace

StateRecord starting_state_record() {
    StateRecord record;
    for (std::size_t player = 0; player < 4; ++player)
        record.set_u32(state_cell::parts_left + 4 * player, every_part_on);
    return record;
}

}  // namespace zelk::race
