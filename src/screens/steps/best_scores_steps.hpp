// The drawing steps of the best scores pages: the best scores screen's pages (opcode 27), the
// arcade levels' best scores (65), the best class scores (87) and the best overall scores (88).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

Status draw_best_scores_step(Owners& owners);
Status draw_arcade_best_scores_step(Owners& owners);
Status draw_best_class_scores_step(Owners& owners);
Status draw_best_overall_scores_step(Owners& owners);

}  // namespace zelk::screens
