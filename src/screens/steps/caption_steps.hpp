// The caption box step of the function lists (opcode 6), drawn on the front end's own surface.
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

Status draw_highlighted_caption_step(Owners& owners);

}  // namespace zelk::screens
