// A championship stage's results into its records: the players' top speeds into the stage record
// where they beat its fastest (flow step 40), and the players' times into the stage's ten best
// times where they enter them (flow step 41).
#pragma once

#include "menu/flow/flow_context.hpp"

namespace zelk::players_store {
Status names_into_records(menu::flow::FlowContext& flow);
}

namespace zelk::cheats_store {
Status players_best_times(menu::flow::FlowContext& flow);
}
