// The main menu's opening step: the game data brought into the shape the menus expect (the extra
// car, the players' names and their fitting, the backdrop, the menu sprites, the menu music
// levels as the tunes' volumes, the best-times tables laid out, the default best times and record holders). It runs at every opening; what it
// adds is added once (the extra car where a list lacks it, the tables while the store has none,
// the default best times while the store holds none, record holders where a stage table has
// none).
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t extra_car = 0xCA000021u;  // car 33

// The extra car over the end mark of each car list the menus show that lacks it; a new end mark
// follows it when the list has room for one. A list without its end is refused.
Status add_extra_car(saves::car_lists::CarLists& lists);

// The option pages' menu music and race music levels become the volumes the menu tunes and the
// race tunes play at.
void copy_music_levels(Owners& owners);

// The best-times tables laid out for the stage records, unless the store has them already.
Status lay_out_best_times(Owners& owners);

// The first error ends the step.
Result<bool> prepare_front_end(LoopContext& context);

}  // namespace zelk::menu
