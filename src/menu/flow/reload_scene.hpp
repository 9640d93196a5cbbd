// Step 55: after a race that the next player's race follows at once, the front end's scene
// tables made again (the engine tables, the scene objects, the engine tables once more).
#pragma once

#include "menu/flow/flow_context.hpp"

namespace zelk::menu::flow {

// With the arcade store's next-player word 1: the three loads in turn, the first failure given
// back; otherwise nothing.
Status reload_scene_tables(FlowContext& flow);

}  // namespace zelk::menu::flow
