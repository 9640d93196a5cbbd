// The best scores when a championship ends: the marks of the last championship's entries
// cleared, each player whose stage-points total reaches the lowest score of its class's group
// entered there and each class with a new entry shown; and the ordinary championship's closing
// entry of the overall totals.
#pragma once

#include "menu/flow/flow_context.hpp"

namespace zelk::menu::standings_steps {
// Flow steps 48 and 49.
Status clear_best_marks(flow::FlowContext& flow);
Status class_best_scores(flow::FlowContext& flow);
}  // namespace zelk::menu::standings_steps

namespace zelk::players_store {
// Flow step 50: each player taking part whose overall total reaches group 4's lowest score
// entered there; the best scores' entry page when any was.
Status closing_screens(menu::flow::FlowContext& flow);
}  // namespace zelk::players_store
