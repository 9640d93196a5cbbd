// STAND-IN: see action_neighbours.hpp.
#include "menu/actions/action_neighbours.hpp"

namespace zelk::menu::pages {

Status player_page_action(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status option_step(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status slot_page_action(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status service_area_action(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status load_saved_game_action(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status axis_page_step(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status car_stream_step(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }
Status choice_car(LoopContext&, const MenuAction&, std::uint32_t) { return ok(); }

void edit_axis(Owners&, std::uint8_t) {}

}  // namespace zelk::menu::pages
