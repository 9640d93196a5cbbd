// STAND-IN until the pages whose actions these are land: each family of actions is one handler
// under the name the table gives it, which does nothing and answers Ok, and the few steps the
// loop-running actions take before their loop do nothing either. When a family lands, its handler
// here goes and the table's rows name the real one.
// - `player_page_action`: names, gearing, kept keys, captions, colours, key choice, learnt rows,
//   controls pages and axis steps of the player pages; `edit_axis` remembers no axis.
// - `option_step`: the Volume, OptionSwitch and StageCounter steps of the players store.
// - `slot_page_action`: the scores, saved-game, set-up and replay pages.
// - `service_area_action`: the service area's boxes and repairs.
// - `load_saved_game_action`, `axis_page_step`, `car_stream_step` (the car
//   carousel's and the slide show's steps) and `choice_car`.
#pragma once

#include <cstdint>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

Status player_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status option_step(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status slot_page_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status service_area_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status load_saved_game_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status axis_page_step(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status car_stream_step(LoopContext& screen, const MenuAction& action, std::uint32_t constant);
Status choice_car(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

void edit_axis(Owners& owners, std::uint8_t axis);

}  // namespace zelk::menu::pages
