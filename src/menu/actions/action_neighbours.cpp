// STAND-IN: see action_neighbours.hpp.
#include "menu/actions/action_neighbours.hpp"

#include "menu/actions/option_step.hpp"

namespace zelk::menu::pages {

// The general volume is stepped; the other volumes, the switches and the counters do nothing yet.
Status option_step(LoopContext& screen, const MenuAction& action, std::uint32_t) {
    if (action.id == ActionId::Volume && static_cast<VolumeKind>(action.field_byte(0)) == VolumeKind::General)
        return step_general_volume(screen.owners, action.up());
    return ok();
}
Status car_stream_step(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status choice_car(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }


}  // namespace zelk::menu::pages
