// The car a won level gives, made ready for its screen: the player's car and set-up and the
// level's slot in the race's words, then the race sounds loaded and the front end's scene built
// again over the menu's backdrop, through the sound road's scene steps.
#pragma once

#include "menu/flow/flow_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::event_flow {

Status arcade_car_display(flow::FlowContext& flow);

}  // namespace zelk::menu::event_flow
